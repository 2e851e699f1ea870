#include "TPlotNavigation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "FloatRules.h"
#include "NumberText.h"
#include "TPlotFit.h"
#include "TPlotGeometry.h"
#include "TPlotModel.h"
#include "TPlotOverlay.h"

namespace {

using G = TPlotGeometry;

constexpr long double Largest = FLT_MAX;

// The range lo..hi as the dialog will hold it: inside the 32-bit float range,
// and wide enough that its floats differ and the zoom they give is finite.
bool FitsSingle(long double &Low, long double &High, long double Span)
{
    if (!std::isfinite(Low) || !std::isfinite(High) || !(Low < High)) return false;
    const long double width = std::min(High - Low, 2 * Largest);
    if (High > Largest) High = Largest, Low = High - width;
    if (Low < -Largest) Low = -Largest, High = std::min(Low + width, Largest);
    const float low = static_cast<float>(Low), high = static_cast<float>(High);
    if (!(low < high)) return false;
    return Span / (static_cast<long double>(high) - low) < Largest;
}

// The same on a log axis: above 0, with a finite zoom over its decades.
bool FitsSingleLog(long double &Low, long double &High, long double Span)
{
    if (!std::isfinite(Low) || !std::isfinite(High) || !(Low < High) || !(High > 0)) return false;
    Low = std::max<long double>(Low, FLT_TRUE_MIN), High = std::min(High, Largest);
    const float low = static_cast<float>(Low), high = static_cast<float>(High);
    if (!(low > 0) || !(low < high)) return false;
    return Span / G::LogOffset(high, low) < Largest;
}

TPlotModel &Model()
{
    return TPlotModel::Instance();
}

// Where navigation works on an axis: the value, or its decade on a log axis.
long double ToAxis(long double Value, bool Log)
{
    return Log ? std::log10(Value) : Value;
}

long double FromAxis(long double Coordinate, bool Log)
{
    return Log ? std::pow(G::Decade, Coordinate) : Coordinate;
}

} // namespace

TPlotNavigation::TPlotNavigation()
{
    Model().AddObserver(this);
    Model().Windows().SetWheelHandler([this](int X, int Y, int Steps) { Wheel(X, Y, Steps); });
}

void TPlotNavigation::PassBegins(const TPlotPass &)
{
    // The view the pass read from the dialog just now.
    history_.Plotted(Model().View());
}

bool TPlotNavigation::Show(long double X0, long double X1, long double Y0, long double Y1)
{
    const TAxisScales scales = Model().Scales();
    const auto fits = [](long double &Low, long double &High, long double Span, bool Log) {
        return Log ? FitsSingleLog(Low, High, Span) : FitsSingle(Low, High, Span);
    };
    if (!fits(X0, X1, G::XSpan, scales.LogX) || !fits(Y0, Y1, G::YSpan, scales.LogY)) return false;
    // As a confirmed zoom does, but at full precision.
    TDialogView view = Model().View();
    view.XEnd = view.YEnd = true;
    view.Text(TDialogView::tXStart) = FloatToStr(X0);
    view.Text(TDialogView::tXEnd) = FloatToStr(X1);
    view.Text(TDialogView::tYStart) = FloatToStr(Y0);
    view.Text(TDialogView::tYEnd) = FloatToStr(Y1);
    Model().Show(view);
    return true;
}

void TPlotNavigation::FitAll()
{
    const TPlotSelection selection = Model().Selection();
    long double x0, x1, y0, y1;
    if (TPlotFit::Range(selection, Model().Windows().Store(), Model().Scales(), x0, x1, y0, y1))
        Show(x0, x1, y0, y1);
}

void TPlotNavigation::Step(bool Back)
{
    const TDialogView *view = Back ? history_.Back() : history_.Forward();
    if (view) Model().Show(*view);
}

void TPlotNavigation::Pan(int Dx, int Dy, bool Half)
{
    const TPlotPass &pass = Model().LastPass();
    if (!pass.Plotted) return;
    if (pass.Scales != Model().Scales()) return;
    const bool logX = pass.Scales.LogX, logY = pass.Scales.LogY;
    long double x0 = ToAxis(G::X(pass.View, pass.Scales, G::Left), logX);
    long double x1 = ToAxis(G::X(pass.View, pass.Scales, G::Right), logX);
    long double y0 = ToAxis(G::ScaledY(pass.View, pass.Scales, G::Bottom), logY);
    long double y1 = ToAxis(G::ScaledY(pass.View, pass.Scales, G::Top), logY);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    const long double part = Half ? 0.5L : 0.1L;
    const long double dx = (x1 - x0) * part * Dx, dy = (y1 - y0) * part * Dy;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    // At the edge of the float range the view stops there.
    const auto shift = [](long double &Low, long double &High, long double By) {
        if (High + By > Largest) By = Largest - High;
        if (Low + By < -Largest) By = -Largest - Low;
        Low += By, High += By;
    };
    if (!logX)
        shift(x0, x1, dx);
    else
        x0 += dx, x1 += dx;
    if (!logY)
        shift(y0, y1, dy);
    else
        y0 += dy, y1 += dy;
    Show(FromAxis(x0, logX), FromAxis(x1, logX), FromAxis(y0, logY), FromAxis(y1, logY));
}

void TPlotNavigation::ZoomAtCentre(long double Factor)
{
    Zoom(Factor, (G::Left + G::Right) / 2.0L, (G::Top + G::Bottom) / 2.0L);
}

void TPlotNavigation::Zoom(long double Factor, long double Column, long double Row)
{
    const TPlotPass &pass = Model().LastPass();
    if (!pass.Plotted) return;
    if (pass.Scales != Model().Scales()) return;
    const TViewParameters view = pass.View;
    const TAxisScales scales = pass.Scales;
    const bool logX = scales.LogX, logY = scales.LogY;
    long double x0 = ToAxis(G::X(view, scales, G::Left), logX),
                x1 = ToAxis(G::X(view, scales, G::Right), logX);
    long double y0 = ToAxis(G::ScaledY(view, scales, G::Bottom), logY);
    long double y1 = ToAxis(G::ScaledY(view, scales, G::Top), logY);
    const long double cx = ToAxis(G::X(view, scales, Column), logX);
    const long double cy = ToAxis(G::ScaledY(view, scales, Row), logY);
    x0 = cx - (cx - x0) / Factor, x1 = cx + (x1 - cx) / Factor;
    y0 = cy - (cy - y0) / Factor, y1 = cy + (y1 - cy) / Factor;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // Zooming out past the float range keeps what still fits.
    if (!logX) x0 = std::max(x0, -Largest), x1 = std::min(x1, Largest);
    if (!logY) y0 = std::max(y0, -Largest), y1 = std::min(y1, Largest);
    Show(FromAxis(x0, logX), FromAxis(x1, logX), FromAxis(y0, logY), FromAxis(y1, logY));
}

void TPlotNavigation::Wheel(int X, int Y, int Steps)
{
    long double column, row;
    if (!Model().LastPass().Plotted || !TPlotOverlay::CanvasPoint(X, Y, column, row)) return;
    Zoom(std::pow(1.25L, std::clamp(Steps, -100, 100)), column, row);
}
