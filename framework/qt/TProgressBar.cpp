#include "TProgressBar.h"

#include <QProgressBar>

#include "TForm.h"
#include "TStoredProperties.h"
#include "TWidgetPeer.h"

namespace {
QProgressBar *Bar(const TProgressBar *Control)
{
    return static_cast<QProgressBar *>(Control->Peer()->Widget.data());
}
} // namespace

void TProgressBar::CreatePeer(TForm *Form)
{
    auto *bar = new QProgressBar(Form->Peer()->Widget);
    bar->setTextVisible(false);
    bar->setRange(0, max_);
    bar->setValue(position_);
    AttachPeer(Form, std::make_unique<TWidgetPeer>(bar, false));
}

void TProgressBar::SetPosition(int Value)
{
    position_ = Value;
    Bar(this)->setValue(Value);
}

void TProgressBar::SetMax(int Value)
{
    max_ = Value;
    Bar(this)->setMaximum(Value);
}

void TProgressBar::SetStoredProperty(const String &PropName, const String &Value)
{
    using P = TStoredProperties<TProgressBar>;
    static const P properties = {
        {"Max", [](TProgressBar &b, const P::TItem &i) { b.SetMax(P::Int(i)); }},
        {"Position", [](TProgressBar &b, const P::TItem &i) { b.SetPosition(P::Int(i)); }},
    };
    if (!properties.Apply(*this, PropName, Value)) TControl::SetStoredProperty(PropName, Value);
}
