#include "TPlotNavigation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "FloatRules.h"
#include "NumberText.h"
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

TPlotModel &Model()
{
    return TPlotModel::Instance();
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
    if (!FitsSingle(X0, X1, G::XSpan) || !FitsSingle(Y0, Y1, G::YSpan)) return false;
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
    const TPlotWindows::TStore store = Model().Windows().Store();
    long double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    const auto counts = [&] { return TPlotSelection::TCounts{store.Records, store.Columns}; };
    selection.ForEachCurve(counts, [&](int r, int c) {
        for (int row = 0; row < store.Rows; ++row) {
            const float *sample = store.Samples[r][row];
            const long double x = sample[0], y = G::Scaled(sample[c]);
            // Samples the pass could not place are left out.
            if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(y) >= FloatOverflowThreshold) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        return TPlotSelection::sNext;
    });
    if (x0 > x1) return;
    // One value is widened around itself.
    const auto widen = [](long double &Low, long double &High, long double Unit) {
        if (Low < High) return;
        const long double half = Low == 0 ? Unit : std::fabs(Low) / 20;
        Low -= half, High += half;
    };
    widen(x0, x1, 1);
    widen(y0, y1, G::ValueScale);
    // Four pixels to spare on every side, so the outermost markers show whole.
    constexpr int spare = 4;
    const long double mx = (x1 - x0) * spare / (G::XSpan - 2 * spare);
    const long double my = (y1 - y0) * spare / (G::YSpan - 2 * spare);
    Show(x0 - mx, x1 + mx, y0 - my, y1 + my);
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
    long double x0 = G::X(pass.View, G::Left), x1 = G::X(pass.View, G::Right);
    long double y0 = G::ScaledY(pass.View, G::Bottom), y1 = G::ScaledY(pass.View, G::Top);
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
    shift(x0, x1, dx);
    shift(y0, y1, dy);
    Show(x0, x1, y0, y1);
}

void TPlotNavigation::ZoomAtCentre(long double Factor)
{
    Zoom(Factor, (G::Left + G::Right) / 2.0L, (G::Top + G::Bottom) / 2.0L);
}

void TPlotNavigation::Zoom(long double Factor, long double Column, long double Row)
{
    const TPlotPass &pass = Model().LastPass();
    if (!pass.Plotted) return;
    const TViewParameters view = pass.View;
    long double x0 = G::X(view, G::Left), x1 = G::X(view, G::Right);
    long double y0 = G::ScaledY(view, G::Bottom), y1 = G::ScaledY(view, G::Top);
    const long double cx = G::X(view, Column), cy = G::ScaledY(view, Row);
    x0 = cx - (cx - x0) / Factor, x1 = cx + (x1 - cx) / Factor;
    y0 = cy - (cy - y0) / Factor, y1 = cy + (y1 - cy) / Factor;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // Zooming out past the float range keeps what still fits.
    x0 = std::max(x0, -Largest), x1 = std::min(x1, Largest);
    y0 = std::max(y0, -Largest), y1 = std::min(y1, Largest);
    Show(x0, x1, y0, y1);
}

void TPlotNavigation::Wheel(int X, int Y, int Steps)
{
    long double column, row;
    if (!Model().LastPass().Plotted || !TPlotOverlay::CanvasPoint(X, Y, column, row)) return;
    Zoom(std::pow(1.25L, std::clamp(Steps, -100, 100)), column, row);
}
