#pragma once

#include "TControl.h"

class TBitBtn : public TControl {
  public:
    using TControl::TControl;

    String GetCaption() const;
    void SetCaption(String Value);
    TProperty<TBitBtn, String, &TBitBtn::GetCaption, &TBitBtn::SetCaption> Caption{this};

    TNotifyEvent OnClick;

    // Runs the click handler directly, enabled or not; errors reach the caller.
    void Click();

    void SetStoredProperty(const String &Name, const String &Value) override;
    void BindStoredEvent(const String &Event, const String &Handler) override;
    const char *KindName() const override { return "TBitBtn"; }
    void CreatePeer(TForm *Form) override;
};
