#include "TBitBtn.h"

#include <QPushButton>

#include "TApplication.h"
#include "TForm.h"
#include "TWidgetPeer.h"

namespace {
QPushButton *Button(const TBitBtn *Control)
{
    return static_cast<QPushButton *>(Control->Peer()->Widget.data());
}
} // namespace

void TBitBtn::CreatePeer(TForm *Form)
{
    auto *button = new QPushButton(Form->Peer()->Widget);
    // Text only; never the window's default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        if (OnClick) Application->Deliver([this] { OnClick(this); });
    });
    AttachPeer(Form, std::make_unique<TWidgetPeer>(button, false));
}

String TBitBtn::GetCaption() const
{
    return FromQt(Button(this)->text());
}

void TBitBtn::SetCaption(String Value)
{
    Button(this)->setText(ToQt(Value));
}

void TBitBtn::Click()
{
    if (OnClick) OnClick(this);
}

void TBitBtn::SetStoredProperty(const String &PropName, const String &Value)
{
    if (PropName == "Caption")
        SetCaption(Value);
    else
        TControl::SetStoredProperty(PropName, Value);
}

void TBitBtn::BindStoredEvent(const String &Event, const String &Handler)
{
    if (Event == "OnClick")
        OnClick = ParentForm()->HandlerFor<TNotifyEvent>(Handler, Event, Name);
    else
        TControl::BindStoredEvent(Event, Handler);
}
