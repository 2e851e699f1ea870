#pragma once

#include "TControl.h"

class TCheckBox : public TControl {
  public:
    using TControl::TControl;

    String GetCaption() const;
    void SetCaption(String Value);
    TProperty<TCheckBox, String, &TCheckBox::GetCaption, &TCheckBox::SetCaption> Caption{this};

    bool GetChecked() const;
    // A change of state runs OnClick (errors reach the caller); setting the
    // state the box already has runs nothing.
    void SetChecked(bool Value);
    TProperty<TCheckBox, bool, &TCheckBox::GetChecked, &TCheckBox::SetChecked> Checked{this};

    TNotifyEvent OnClick;

    void SetStoredProperty(const String &Name, const String &Value) override;
    void BindStoredEvent(const String &Event, const String &Handler) override;
    const char *KindName() const override { return "TCheckBox"; }
    void CreatePeer(TForm *Form) override;
};
