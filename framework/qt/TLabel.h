#pragma once

#include "TControl.h"

class TLabel : public TControl {
  public:
    using TControl::TControl;

    String GetCaption() const;
    void SetCaption(String Value);
    TProperty<TLabel, String, &TLabel::GetCaption, &TLabel::SetCaption> Caption{this};

    void SetStoredProperty(const String &Name, const String &Value) override;
    const char *KindName() const override { return "TLabel"; }
    void CreatePeer(TForm *Form) override;
};
