#pragma once

#include "String.h"
#include "TColor.h"
#include "TRect.h"

// Watches a plot pass paint, for tools that need what is on the plot (a
// legend, a vector export) without running the pass twice. The pass calls it
// only while TForm1::PlotObserver is set; a pass without one pays nothing.
//
// Calls come on the main thread, right after the canvas has painted what they
// describe, in this order:
//   CanvasFilled (the pass's blanking of the canvas), AxisLine twice (the origin column, then the baseline),
//   Label, then per curve: CurveBegin, CurvePoint for each painted point, CurveEnd.
// A pass that stops early (the plot window closed, an error) makes no further
// calls, so the last curve may have no CurveEnd. The observer must not paint
// on the plot canvas or yield; nothing in the pass yields within a curve.
class TPlotObserver {
  public:
    virtual ~TPlotObserver() = default;

    // The whole canvas was filled with the brush, by a pass beginning or by
    // Clear; with a clear brush nothing was painted.
    virtual void CanvasFilled() {}

    // A line in pen mode pmBlack from From to To, the end pixel excluded.
    virtual void AxisLine(TPoint, TPoint) {}
    // Black text on the brush colour, its top-left pixel at TopLeft.
    virtual void Label(TPoint /*TopLeft*/, const String &) {}
    // Record counts from 0 in the store, Column is the store column. Every
    // pixel of the curve is painted in pmNotCopy with this pen colour (so it
    // shows as the inverse of its low 24 bits) and the canvas's pen style.
    virtual void CurveBegin(int /*Record*/, int /*Column*/, TColor /*Pen*/) {}
    // The pen colour of the next curve, before it is set: Random is the pass's
    // own pick, drawn from the generator whatever this returns.
    virtual TColor CurveColor(TColor Random) { return Random; }
    // A point in curve order: the first of a curve is only where the pen
    // starts, each later one ends a segment from the one before; every point
    // has a marker, the ellipse in the box Marker (corners as painted, not
    // normalised).
    virtual void CurvePoint(TPoint, const TRect & /*Marker*/) {}
    virtual void CurveEnd() {}
};
