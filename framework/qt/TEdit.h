#pragma once

#include "TControl.h"

class TEdit : public TControl {
  public:
    using TControl::TControl;

    String GetText() const;
    void SetText(String Value);
    TProperty<TEdit, String, &TEdit::GetText, &TEdit::SetText> Text{this};

    TNotifyEvent OnChange;

    void SetStoredProperty(const String &Name, const String &Value) override;
    void BindStoredEvent(const String &Event, const String &Handler) override;
    const char *KindName() const override { return "TEdit"; }
    void CreatePeer(TForm *Form) override;
};
