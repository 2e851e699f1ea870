#pragma once

#include <vector>

#include "TPlotObserver.h"

// What the last plot pass painted, kept as the pass paints it, for vector
// pictures: its two axis lines, its label and each curve's points and
// markers. A pass started inside another (during its yield) starts afresh,
// and the outer pass's later curves are added to it, just as they land on
// the canvas. The memory is a few words a point.
class TPlotRecorder : public TPlotObserver {
  public:
    struct TAxis {
        TPoint From, To;
        TPenStyle Style;
    };
    struct TCurve {
        TColor Pen;
        TPenStyle Style;
        TMarkerShape Marker = msEllipse;
        bool LinesPainted = true, MarkersPainted = true;
        std::vector<TPoint> Points;
        std::vector<TRect> Markers;
    };

    // The one recorder, watching the main window's plot pass.
    static TPlotRecorder &Instance();

    // Nothing was plotted or filled yet.
    bool Empty() const { return !filled_ && axes_.empty(); }
    const std::vector<TAxis> &Axes() const { return axes_; }
    TPoint LabelAt() const { return labelAt_; }
    const String &LabelText() const { return label_; }
    TColor LabelBackground() const { return labelBackground_; }
    bool LabelBoxed() const { return labelBoxed_; }
    const std::vector<TCurve> &Curves() const { return curves_; }

    void CanvasFilled(bool PassStart) override;
    void AxisLine(TPoint From, TPoint To) override;
    void Label(TPoint TopLeft, const String &Text) override;
    void CurveBegin(int Record, int Column, TColor Pen) override;
    bool WantsPoints() const override { return true; }
    void CurvePoints(const TCanvas::TMarkedPoint *Points, std::size_t Count) override;

  private:
    bool filled_ = false;
    std::vector<TAxis> axes_;
    TPoint labelAt_{0, 0};
    String label_;
    TColor labelBackground_ = clWhite;
    bool labelBoxed_ = true;
    std::vector<TCurve> curves_;
};
