#include "TPlotRecorder.h"

#include "TCanvas.h"
#include "TPlotModel.h"

namespace {

const TCanvas &PlotCanvas()
{
    return *TPlotModel::Instance().Windows().Canvas();
}

} // namespace

TPlotRecorder &TPlotRecorder::Instance()
{
    static TPlotRecorder *recorder = [] {
        auto *made = new TPlotRecorder;
        TPlotModel::Instance().AddObserver(made);
        return made;
    }();
    return *recorder;
}

void TPlotRecorder::CanvasFilled(bool)
{
    // A clear brush leaves the canvas, and so the picture, as it was.
    if (PlotCanvas().Brush->Style == bsClear) return;
    filled_ = true;
    axes_.clear();
    curves_.clear();
    label_.clear();
}

void TPlotRecorder::AxisLine(TPoint From, TPoint To)
{
    axes_.push_back({From, To, PlotCanvas().Pen->Style});
}

void TPlotRecorder::Label(TPoint TopLeft, const String &Text)
{
    labelAt_ = TopLeft;
    label_ = Text;
    labelBackground_ = PlotCanvas().Brush->Color;
    labelBoxed_ = PlotCanvas().Brush->Style != bsClear;
}

void TPlotRecorder::CurveBegin(int, int, TColor Pen)
{
    const TPlotPass::TCurve &curve = TPlotModel::Instance().LastPass().Curves.back();
    // The style the pass paints it in: the canvas's, or the look's own.
    curves_.push_back(
        {Pen, curve.Style, curve.Marker, curve.Parts != cpMarkers, curve.Parts != cpLines, {}, {}});
}

void TPlotRecorder::CurvePoints(const TCanvas::TMarkedPoint *Points, std::size_t Count)
{
    if (curves_.empty()) return;
    TCurve &curve = curves_.back();
    for (std::size_t i = 0; i < Count; ++i) {
        curve.Points.push_back(Points[i].Point);
        curve.Markers.push_back(Points[i].Marker);
    }
}
