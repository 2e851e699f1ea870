#include "TLabel.h"

#include <QLabel>

#include "TForm.h"
#include "TWidgetPeer.h"

namespace {
QLabel *Label(const TLabel *Control)
{
    return static_cast<QLabel *>(Control->Peer()->Widget.data());
}
} // namespace

void TLabel::CreatePeer(TForm *Form)
{
    auto *label = new QLabel(Form->Peer()->Widget);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AttachPeer(Form, std::make_unique<TWidgetPeer>(label, false));
}

String TLabel::GetCaption() const
{
    return FromQt(Label(this)->text());
}

void TLabel::SetCaption(String Value)
{
    Label(this)->setText(ToQt(Value));
}

void TLabel::SetStoredProperty(const String &PropName, const String &Value)
{
    if (PropName == "Caption")
        SetCaption(Value);
    else
        TControl::SetStoredProperty(PropName, Value);
}
