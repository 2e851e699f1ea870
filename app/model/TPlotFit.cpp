#include "TPlotFit.h"

#include <algorithm>
#include <cmath>

#include "FloatRules.h"
#include "TPlotGeometry.h"

namespace {

using G = TPlotGeometry;

// A log axis's coordinate: the decade of a value above 0; false for any other.
bool ToDecades(long double &Value)
{
    // As the pass stores a scaled value, so that what it cannot place is not fitted.
    const float stored = static_cast<float>(Value);
    if (!(stored > 0)) return false;
    Value = std::log10(static_cast<long double>(stored));
    return true;
}

} // namespace

bool TPlotFit::Range(const TPlotSelection &Selection, const TPlotWindows::TStore &Store, TAxisScales Scales,
                     long double &X0, long double &X1, long double &Y0, long double &Y1)
{
    long double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    const auto counts = [&] { return TPlotSelection::TCounts{Store.Records, Store.Columns}; };
    Selection.ForEachCurve(counts, [&](int r, int c) {
        for (int row = 0; row < Store.Rows; ++row) {
            const float *sample = Store.Samples[r][row];
            long double x = sample[0], y = G::Scaled(sample[c]);
            // Samples the pass could not place are left out.
            if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(y) >= FloatOverflowThreshold) continue;
            if (Scales.LogX && !ToDecades(x)) continue;
            if (Scales.LogY && !ToDecades(y)) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        return TPlotSelection::sNext;
    });
    if (x0 > x1) return false;
    // One value is widened around itself; on a log axis by half a decade.
    const auto widen = [](long double &Low, long double &High, long double Unit, bool Log) {
        if (Low < High) return;
        const long double half = Log ? 0.5L : Low == 0 ? Unit : std::fabs(Low) / 20;
        Low -= half, High += half;
    };
    widen(x0, x1, 1, Scales.LogX);
    widen(y0, y1, G::ValueScale, Scales.LogY);
    constexpr int spare = 4;
    const long double mx = (x1 - x0) * spare / (G::XSpan - 2 * spare);
    const long double my = (y1 - y0) * spare / (G::YSpan - 2 * spare);
    X0 = x0 - mx, X1 = x1 + mx, Y0 = y0 - my, Y1 = y1 + my;
    if (Scales.LogX) X0 = std::pow(G::Decade, X0), X1 = std::pow(G::Decade, X1);
    if (Scales.LogY) Y0 = std::pow(G::Decade, Y0), Y1 = std::pow(G::Decade, Y1);
    return true;
}
