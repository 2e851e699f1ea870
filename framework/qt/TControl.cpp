#include "TControl.h"

#include <QWidget>

#include "Exception.h"
#include "TApplication.h"
#include "TStoredProperties.h"
#include "TWidgetPeer.h"

TControl::TControl(TComponent *AOwner) : TComponent(AOwner) {}

TControl::~TControl() = default;

void TControl::AttachPeer(TForm *Form, std::unique_ptr<TWidgetPeer> Peer)
{
    form_ = Form;
    peer_ = std::move(Peer);
}

void TControl::SetEnabled(bool Value)
{
    if (!Application->InMainThread()) {
        // Queued behind whatever the thread asked for before, so order holds.
        Application->Post([this, Value] { SetEnabled(Value); });
        return;
    }
    enabled_ = Value;
    peer_->Widget->setEnabled(Value);
}

bool TControl::GetVisible() const
{
    return !peer_->Widget->isHidden();
}

void TControl::SetVisible(bool Value)
{
    peer_->Widget->setVisible(Value);
}

int TControl::GetLeft() const
{
    return peer_->Widget->x();
}

void TControl::SetLeft(int Value)
{
    peer_->Widget->move(Value, peer_->Widget->y());
}

int TControl::GetTop() const
{
    return peer_->Widget->y();
}

void TControl::SetTop(int Value)
{
    peer_->Widget->move(peer_->Widget->x(), Value);
}

int TControl::GetWidth() const
{
    return peer_->Widget->width();
}

void TControl::SetWidth(int Value)
{
    peer_->Widget->resize(Value, peer_->Widget->height());
}

int TControl::GetHeight() const
{
    return peer_->Widget->height();
}

void TControl::SetHeight(int Value)
{
    peer_->Widget->resize(peer_->Widget->width(), Value);
}

void TControl::SetHint(String Value)
{
    hint_ = std::move(Value);
    // An empty hint shows no tooltip.
    peer_->Widget->setToolTip(ToQt(hint_));
}

void TControl::SetStoredProperty(const String &PropName, const String &Value)
{
    using P = TStoredProperties<TControl>;
    static const P properties = {
        {"Left", [](TControl &c, const P::TItem &i) { c.SetLeft(P::Int(i)); }},
        {"Top", [](TControl &c, const P::TItem &i) { c.SetTop(P::Int(i)); }},
        {"Width", [](TControl &c, const P::TItem &i) { c.SetWidth(P::Int(i)); }},
        {"Height", [](TControl &c, const P::TItem &i) { c.SetHeight(P::Int(i)); }},
        {"Enabled", [](TControl &c, const P::TItem &i) { c.SetEnabled(P::Bool(i)); }},
        {"Visible", [](TControl &c, const P::TItem &i) { c.SetVisible(P::Bool(i)); }},
        {"Hint", [](TControl &c, const P::TItem &i) { c.SetHint(i.Value); }},
        {"TabOrder",
         [](TControl &c, const P::TItem &i) { c.peer_->Widget->setProperty("tarnellTabOrder", P::Int(i)); }},
        {"ImeMode",
         [](TControl &c, const P::TItem &i) {
             if (i.Value != "imClose") throw Exception("unsupported input method mode " + i.Value);
             // Numbers only: no input method composing text in the edit.
             c.peer_->Widget->setAttribute(Qt::WA_InputMethodEnabled, false);
         }},
        {"ShowHint", P::CheckBool},
        {"ParentShowHint", P::CheckBool},
    };
    if (!properties.Apply(*this, PropName, Value)) TComponent::SetStoredProperty(PropName, Value);
}
