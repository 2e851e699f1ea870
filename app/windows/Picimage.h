#pragma once

#include "TForm.h"
#include "TImage.h"
#include "TRect.h"
#include "TViewParameters.h"

// The plot window: its image owns the plot canvas; pressing reads out data
// coordinates and dragging a rectangle zooms to it.
class TForm2 : public TForm {
  public:
    TImage *Image1 = nullptr;

    void Image1MouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image1MouseMove(TObject *Sender, TShiftState Shift, int X, int Y);
    void Image1MouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    explicit TForm2(TComponent *Owner);

    static constexpr const char *StoredLayoutName = "Picimage.form";
    static const char *StoredLayout();
};

extern TForm2 *Form2;

// The drag state of the one plot window.
extern bool Dragging;
extern TPoint DragStart;
extern TPoint DragLast;
extern TViewParameters PressView;
