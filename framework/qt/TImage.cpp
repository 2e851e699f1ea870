#include "TImage.h"

#include "Exception.h"
#include "TApplication.h"
#include "TForm.h"
#include "TFormWindow.h"
#include "TImageWidget.h"
#include "TStoredProperties.h"
#include "TWidgetPeer.h"

TImage::~TImage() = default;

void TImage::CreatePeer(TForm *Form)
{
    QWidget *window = Form->Peer()->Widget;
    auto *widget = new TImageWidget(this, window);
    AttachPeer(Form, std::make_unique<TWidgetPeer>(widget, false));
}

TCanvas *TImage::GetCanvas()
{
    if (!canvas_) {
        bitmap_ = std::make_unique<TBitmap>(std::max(GetWidth(), 1), std::max(GetHeight(), 1));
        canvas_ = std::make_unique<TCanvas>(*bitmap_);
        auto *widget = static_cast<TImageWidget *>(Peer()->Widget.data());
        canvas_->OnChange = [widget] { widget->MarkDirty(); };
        widget->MarkDirty();
    }
    return canvas_.get();
}

void TImage::SetStoredProperty(const String &PropName, const String &Value)
{
    using P = TStoredProperties<TImage>;
    static const P properties = {
        {"Align",
         [](TImage &c, const P::TItem &i) {
             if (i.Value != "alClient") throw Exception("unsupported alignment " + i.Value);
             static_cast<TFormWindow *>(c.ParentForm()->Peer()->Widget.data())->ClientFill = c.Peer()->Widget;
         }},
        {"Stretch",
         [](TImage &, const P::TItem &i) {
             // The picture is always shown stretched to the control.
             if (!P::Bool(i)) throw Exception("an image must stretch its picture");
         }},
        // No visible effect while the control fills its window and stretches.
        {"Center", P::CheckBool},
        {"AutoSize", P::CheckBool},
        {"IncrementalDisplay", P::CheckBool},
    };
    if (!properties.Apply(*this, PropName, Value)) TControl::SetStoredProperty(PropName, Value);
}

void TImage::BindStoredEvent(const String &Event, const String &Handler)
{
    if (Event == "OnMouseDown")
        OnMouseDown = ParentForm()->HandlerFor<TMouseEvent>(Handler, Event, Name);
    else if (Event == "OnMouseUp")
        OnMouseUp = ParentForm()->HandlerFor<TMouseEvent>(Handler, Event, Name);
    else if (Event == "OnMouseMove")
        OnMouseMove = ParentForm()->HandlerFor<TMouseMoveEvent>(Handler, Event, Name);
    else
        TControl::BindStoredEvent(Event, Handler);
}

void TImage::OverlayChanged()
{
    Peer()->Widget->update();
}
