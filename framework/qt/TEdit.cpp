#include "TEdit.h"

#include <QLineEdit>

#include "TApplication.h"
#include "TForm.h"
#include "TWidgetPeer.h"

namespace {
QLineEdit *LineEdit(const TEdit *Control)
{
    return static_cast<QLineEdit *>(Control->Peer()->Widget.data());
}
} // namespace

void TEdit::CreatePeer(TForm *Form)
{
    auto *edit = new QLineEdit(Form->Peer()->Widget);
    // Every change of the text, by the user or by code, reports OnChange.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] {
        if (OnChange) Application->Deliver([this] { OnChange(this); });
    });
    AttachPeer(Form, std::make_unique<TWidgetPeer>(edit, false));
}

String TEdit::GetText() const
{
    return FromQt(LineEdit(this)->text());
}

void TEdit::SetText(String Value)
{
    LineEdit(this)->setText(ToQt(Value));
}

void TEdit::SetStoredProperty(const String &PropName, const String &Value)
{
    if (PropName == "Text")
        SetText(Value);
    else
        TControl::SetStoredProperty(PropName, Value);
}

void TEdit::BindStoredEvent(const String &Event, const String &Handler)
{
    if (Event == "OnChange")
        OnChange = ParentForm()->HandlerFor<TNotifyEvent>(Handler, Event, Name);
    else
        TControl::BindStoredEvent(Event, Handler);
}
