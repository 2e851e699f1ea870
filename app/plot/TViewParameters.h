#pragma once

#include "TDialogView.h"

// The view of a plot as its readers work it out from the settings dialog:
// every value a 32-bit float, each zoom the effective one.
class TViewParameters {
  public:
    float XZoom = 0;
    float YZoom = 0;
    float XStart = 0;
    float XEnd = 0;
    float YStart = 0;
    float YEnd = 0;

    // Converts the dialog's texts as they stand, in the order X start, X end,
    // Y start, Y end, X zoom, Y zoom. With an axis's end in force and greater
    // than its start the zoom is Span / (end - start) and its text is not read.
    // A bad text or an overflow raises; values converted before it are kept.
    void Read(const TDialogView &Dialog, long double XSpan, long double YSpan);
};
