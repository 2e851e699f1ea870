#include "TCheckBox.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include "TApplication.h"
#include "TForm.h"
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
    // Only the user's changes arrive here; changes by code call OnClick themselves.
    QObject::connect(box, &QCheckBox::toggled, [this] {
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
    {
        const QSignalBlocker quiet(box);
        box->setChecked(Value);
    }
    if (OnClick) OnClick(this);
}

void TCheckBox::SetStoredProperty(const String &PropName, const String &Value)
{
    if (PropName == "Caption") {
        SetCaption(Value);
    } else if (PropName == "Checked") {
        const QSignalBlocker quiet(Box(this));
        Box(this)->setChecked(Value == "true");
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
