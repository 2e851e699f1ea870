#pragma once

#include "TAxisScales.h"
#include "TDialogView.h"
#include "TPlotSelection.h"
#include "TPlotWindows.h"
#include "TViewParameters.h"

// The view of a pass with a log axis, from the view read as for linear axes
// (so its texts raise as they always do). On a log axis the zoom that an end
// in force gives is the span over the decades from start to end. A start
// that is not above 0, which no log axis can begin at (the dialog's first
// texts are 0), stands for that axis fitted as Home fits it; with nothing to
// fit, one decade from 1 (in the file's units).
struct TLogView {
    static void Apply(TViewParameters &View, const TDialogView &Dialog, TAxisScales Scales,
                      const TPlotSelection &Selection, const TPlotWindows::TStore &Store);
};
