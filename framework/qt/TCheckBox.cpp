#include "TCheckBox.h"

#include <QCheckBox>

#include "TApplication.h"
#include "TForm.h"
#include "TFormLayout.h"
#include "TWidgetPeer.h"

namespace {
QCheckBox *Box(const TCheckBox *Control)
{
    return static_cast<QCheckBox *>(Control->Peer()->Widget.data());
}
} // namespace

void TCheckBox::CreatePeer(TForm *Form)
{
    auto *box = new QCheckBox(Form->Peer()->Widget);
    // Only the user's clicks emit clicked, and each changes the state; changes
    // by code run OnClick in SetChecked.
    QObject::connect(box, &QCheckBox::clicked, box, [this] {
        if (OnClick) Application->Deliver([this] { OnClick(this); });
    });
    AttachPeer(Form, std::make_unique<TWidgetPeer>(box, false));
}

String TCheckBox::GetCaption() const
{
    return FromQt(Box(this)->text());
}

void TCheckBox::SetCaption(String Value)
{
    Box(this)->setText(ToQt(Value));
}

bool TCheckBox::GetChecked() const
{
    return Box(this)->isChecked();
}

void TCheckBox::SetChecked(bool Value)
{
    QCheckBox *box = Box(this);
    if (box->isChecked() == Value) return;
    box->setChecked(Value);
    if (OnClick) OnClick(this);
}

void TCheckBox::SetStoredProperty(const String &PropName, const String &Value)
{
    if (PropName == "Caption") {
        SetCaption(Value);
    } else if (PropName == "Checked") {
        // The layout's state, before the program runs: no click.
        Box(this)->setChecked(TFormLayout::BoolValue("", TFormLayout::TItem{PropName, Value, 0}));
    } else {
        TControl::SetStoredProperty(PropName, Value);
    }
}

void TCheckBox::BindStoredEvent(const String &Event, const String &Handler)
{
    if (Event == "OnClick")
        OnClick = ParentForm()->HandlerFor<TNotifyEvent>(Handler, Event, Name);
    else
        TControl::BindStoredEvent(Event, Handler);
}
