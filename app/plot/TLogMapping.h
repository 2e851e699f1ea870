#pragma once

#include <cstddef>

#include "TAxisScales.h"
#include "TCanvas.h"
#include "TPlotGeometry.h"
#include "TViewParameters.h"

// Where the plot pass puts a sample when an axis is logarithmic: as
// TPlotMapping does, with log10 of the abscissa or of the scaled value (and
// of the axis's start) on a log axis, each coordinate truncated toward zero
// from extended precision. A sample that has no place on a log axis (0,
// negative or NaN there) is left out: not painted, the line going on from
// the sample before it to the one after. The view's start on a log axis
// must be above 0. One point at a time: the fast roads of the linear mapping
// do not hold for a logarithm.
class TLogMapping {
  public:
    TLogMapping(const TViewParameters &View, TAxisScales Scales);

    // Fills Out and sets Placed, or clears Placed for a sample left out;
    // true when the point is past the right-hand limit that ends its curve
    // after it. A value beyond the float range once scaled raises EOverflow,
    // as on a linear axis.
    bool Map(float Abscissa, float Value, TCanvas::TMarkedPoint &Out, bool &Placed) const;

    // Rows[i][0], Rows[i][Column] for i from 0 to Count - 1, in order, up to
    // and including the first placed point past the right-hand limit; true
    // when it stopped there. Read counts the rows gone through, Written the
    // points written to Out, LeftOut the samples left out; all three hold
    // also when a sample raises (the row that raised not counted).
    bool Map(const float *const *Rows, int Column, std::size_t Count, TCanvas::TMarkedPoint *Out,
             std::size_t &Read, std::size_t &Written, std::size_t &LeftOut) const;

  private:
    using G = TPlotGeometry;
    TAxisScales scales_;
    long double xStart_, xZoom_, yStart_, yZoom_;
};
