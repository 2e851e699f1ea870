#include "TControl.h"

#include <QWidget>

#include "Exception.h"
#include "TApplication.h"
#include "TFormLayout.h"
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
    const TFormLayout::TItem item{PropName, Value, 0};
    if (PropName == "Left")
        SetLeft(TFormLayout::IntValue("", item));
    else if (PropName == "Top")
        SetTop(TFormLayout::IntValue("", item));
    else if (PropName == "Width")
        SetWidth(TFormLayout::IntValue("", item));
    else if (PropName == "Height")
        SetHeight(TFormLayout::IntValue("", item));
    else if (PropName == "Enabled")
        SetEnabled(TFormLayout::BoolValue("", item));
    else if (PropName == "Visible")
        SetVisible(TFormLayout::BoolValue("", item));
    else if (PropName == "Hint")
        SetHint(Value);
    else if (PropName == "TabOrder")
        peer_->Widget->setProperty("tarnellTabOrder", TFormLayout::IntValue("", item));
    else if (PropName == "ImeMode") {
        if (Value != "imClose") throw Exception("unsupported input method mode " + Value);
        // Numbers only: no input method composing text in the edit.
        peer_->Widget->setAttribute(Qt::WA_InputMethodEnabled, false);
    } else if (PropName == "ShowHint" || PropName == "ParentShowHint")
        TFormLayout::BoolValue("", item);
    else
        TComponent::SetStoredProperty(PropName, Value);
}
