#pragma once

#include <memory>

#include "TBitmap.h"
#include "TCanvas.h"
#include "TControl.h"
#include "TOverlay.h"

// An image control that owns a bitmap and shows it stretched to its client
// area. The bitmap is made at the first canvas request, at the control's size
// then, and never resized or replaced afterwards.
class TImage : public TControl {
  public:
    using TControl::TControl;
    ~TImage() override;

    TCanvas *GetCanvas();
    TPointerProperty<TImage, TCanvas, &TImage::GetCanvas> Canvas{this};
    // The picture, or null before the first canvas request.
    const TBitmap *Picture() const { return bitmap_.get(); }
    // The display has shown the picture; the next painting reports a change again.
    void PictureShown()
    {
        if (canvas_) canvas_->ChangeHandled();
    }

    // Drawn over the shown picture each time the display paints it; the
    // picture itself, and so every reader of it, never sees it.
    std::function<TOverlay()> OnOverlay;
    // Repaints the shown picture with a fresh overlay.
    void OverlayChanged();
    // For tools over the picture; the stored mouse events are not affected.
    TPointerEvent OnPointer;
    TWheelEvent OnWheel;

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    void SetStoredProperty(const String &Name, const String &Value) override;
    void BindStoredEvent(const String &Event, const String &Handler) override;
    const char *KindName() const override { return "TImage"; }
    void CreatePeer(TForm *Form) override;

  private:
    std::unique_ptr<TBitmap> bitmap_;
    std::unique_ptr<TCanvas> canvas_;
};
