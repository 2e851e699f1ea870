#pragma once

#include "TAxisScales.h"
#include "TPlotSelection.h"
#include "TPlotWindows.h"

// The view that shows every sample a pass of Selection would place, with
// four pixels to spare on every side so the outermost markers show whole.
struct TPlotFit {
    // X0..X1 and Y0..Y1 (Y in the dialog's scaled units) under Scales: a log
    // axis leaves out what it has no place for and spares its pixels in
    // decades. False when no sample would be placed.
    static bool Range(const TPlotSelection &Selection, const TPlotWindows::TStore &Store, TAxisScales Scales,
                      long double &X0, long double &X1, long double &Y0, long double &Y1);
};
