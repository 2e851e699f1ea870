#pragma once

#include <cstddef>

#include "String.h"
#include "TCanvas.h"
#include "TColor.h"
#include "TRect.h"

struct TPlotPass;

// Watches the plot, for tools that need what is on it (a legend, a vector
// export, the view's history) without running the pass twice. Observers are
// told through the plot model, in the order they were added, and none sees
// another: each reads what it needs from the model (its last pass, and the
// plot canvas through its windows).
//
// Calls come on the main thread, right after the canvas has painted what they
// describe, in this order:
//   CanvasFilled (by a pass beginning or by Clear), PassBegins (the pass has
//   read its view and selection), AxisLine twice (the origin column, then the
//   baseline), Label, then per curve: CurveBegin, CurvePoints for each block of
//   painted points (to the observers that want them), CurveEnd; and PassEnds.
// A pass that stops early (the plot window closed, an error) makes no further
// calls but PassEnds, so the last curve may have no CurveEnd. An observer
// must not paint on the plot canvas or yield; nothing in the pass yields
// within a curve.
class TPlotObserver {
  public:
    virtual ~TPlotObserver() = default;

    // The whole canvas was filled with the brush; with a clear brush nothing
    // was painted. PassStart: by a pass, whose last pass is now empty.
    virtual void CanvasFilled(bool /*PassStart*/) {}
    // The model's last pass now holds this pass's view and selection.
    virtual void PassBegins(const TPlotPass &) {}

    // A line in pen mode pmBlack from From to To, the end pixel excluded.
    virtual void AxisLine(TPoint, TPoint) {}
    // Black text on the brush colour, its top-left pixel at TopLeft.
    virtual void Label(TPoint /*TopLeft*/, const String &) {}
    // Record counts from 0 in the store, Column is the store column. Every
    // pixel of the curve is painted in pmNotCopy with this pen colour (so it
    // shows as the inverse of its low 24 bits) and the canvas's pen style.
    // The curve is the last of the model's last pass by now, with its
    // marker, its parts and whether it is hidden (no points follow then).
    virtual void CurveBegin(int /*Record*/, int /*Column*/, TColor /*Pen*/) {}
    // A point in curve order: the first of a curve is only where the pen
    // starts, each later one ends a segment from the one before; every point
    // has a marker, the ellipse in the box Marker (corners as painted, not
    // normalised).
    virtual void CurvePoint(TPoint, const TRect & /*Marker*/) {}
    // The points of a curve come in blocks, only to observers that want
    // them: a pass pays nothing a point for the others.
    virtual bool WantsPoints() const { return false; }
    virtual void CurvePoints(const TCanvas::TMarkedPoint *Points, std::size_t Count)
    {
        for (std::size_t i = 0; i < Count; ++i)
            CurvePoint(Points[i].Point, Points[i].Marker);
    }
    virtual void CurveEnd() {}
    // The pass that filled the canvas last has returned, done or stopped
    // (a pass begun within another's yield ends before the other goes on).
    // Told while an error may be leaving the pass: it must not raise one.
    virtual void PassEnds() {}
};
