#pragma once

#include "TControl.h"

// A bar that fills from Min to Max as Position goes; no text of its own.
class TProgressBar : public TControl {
  public:
    using TControl::TControl;

    int GetPosition() const { return position_; }
    void SetPosition(int Value);
    int GetMax() const { return max_; }
    void SetMax(int Value);
    TProperty<TProgressBar, int, &TProgressBar::GetPosition, &TProgressBar::SetPosition> Position{this};
    TProperty<TProgressBar, int, &TProgressBar::GetMax, &TProgressBar::SetMax> Max{this};

    void SetStoredProperty(const String &Name, const String &Value) override;
    const char *KindName() const override { return "TProgressBar"; }
    void CreatePeer(TForm *Form) override;

  private:
    int position_ = 0, max_ = 100;
};
