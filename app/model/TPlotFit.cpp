#include "TPlotFit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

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

// The smallest float whose scaled value the pass cannot store: a value v is
// placed when |v| is below it (scaling is monotone, so the test on v is the
// test on its scaled value).
float FirstUnplaceable()
{
    float v = static_cast<float>(FloatOverflowThreshold / G::ValueScale);
    while (std::fabs(G::Scaled(v)) >= FloatOverflowThreshold)
        v = std::nextafter(v, 0.0f);
    while (std::fabs(G::Scaled(v)) < FloatOverflowThreshold)
        v = std::nextafter(v, INFINITY);
    return v;
}

// The bounds of the samples a pass would place, on linear axes: in floats,
// since the abscissa is one and the scaled value is a monotone function of
// the value, so the scaled bounds are the bounds' scaled values. No branch a
// sample, so the compiler keeps the running bounds in registers.
struct TBounds {
    float X0 = INFINITY, X1 = -INFINITY, V0 = INFINITY, V1 = -INFINITY;

    // As though Later's samples had come after this one's: among equal
    // values the first one seen stays, as in a walk of them all.
    void Then(const TBounds &Later)
    {
        X0 = Later.X0 < X0 ? Later.X0 : X0, X1 = Later.X1 > X1 ? Later.X1 : X1;
        V0 = Later.V0 < V0 ? Later.V0 : V0, V1 = Later.V1 > V1 ? Later.V1 : V1;
    }
};

TBounds BoundsOf(const TPlotSelection &Selection, const TPlotWindows::TStore &Store)
{
    static const float limit = FirstUnplaceable();
    TBounds b;
    const auto counts = [&] { return TPlotSelection::TCounts{Store.Records, Store.Columns}; };
    Selection.ForEachCurve(counts, [&](int r, int c) {
        const float *const *rows = Store.Samples[r];
        for (int row = 0; row < Store.Rows; ++row) {
            const float x = rows[row][0], v = rows[row][c];
            // NaN fails every comparison, so it is never placed.
            const bool placed = std::fabs(x) <= FLT_MAX && std::fabs(v) < limit;
            b.X0 = placed && x < b.X0 ? x : b.X0, b.X1 = placed && x > b.X1 ? x : b.X1;
            b.V0 = placed && v < b.V0 ? v : b.V0, b.V1 = placed && v > b.V1 ? v : b.V1;
        }
        return TPlotSelection::sNext;
    });
    return b;
}

// The bounds of the samples a pass would place, on linear axes: in floats,
// since the abscissa is one and the scaled value is an exact, so monotone,
// function of the value (a float times 3 times 100000 needs 43 bits), so the
// scaled bounds are the bounds' scaled values. Large selections are split by
// records among threads, each walking its records in order.
void LinearBounds(const TPlotSelection &Selection, const TPlotWindows::TStore &Store, long double &X0,
                  long double &X1, long double &Y0, long double &Y1)
{
    const int first = Selection.FirstRecordIndex(), end = std::min(Selection.LastRecord, Store.Records);
    const std::int64_t samples = std::int64_t(std::max(end - first, 0)) * std::max(Store.Rows, 0) *
                                 std::max(Selection.LastColumn - Selection.FirstColumnIndex() + 1, 0);
    constexpr std::int64_t SamplesAThread = 1 << 18;
    const unsigned threads = unsigned(std::clamp<std::int64_t>(
        samples / SamplesAThread, 1,
        std::min<std::int64_t>(std::max(1u, std::thread::hardware_concurrency()), 8)));
    TBounds b;
    if (threads <= 1 || end - first < int(threads)) {
        b = BoundsOf(Selection, Store);
    } else {
        std::vector<TBounds> parts(threads);
        std::vector<std::thread> helpers;
        const auto part = [&](unsigned k) {
            TPlotSelection slice = Selection;
            slice.FirstRecord = first + int(std::int64_t(end - first) * k / threads) + 1;
            slice.LastRecord = first + int(std::int64_t(end - first) * (k + 1) / threads);
            parts[k] = BoundsOf(slice, Store);
        };
        try {
            for (unsigned k = 1; k < threads; ++k)
                helpers.emplace_back(part, k);
        } catch (const std::system_error &) {
            // Fewer threads to be had: the parts not started are walked here.
        }
        part(0);
        for (unsigned k = unsigned(helpers.size()) + 1; k < threads; ++k)
            part(k);
        for (std::thread &helper : helpers)
            helper.join();
        b = parts[0];
        for (unsigned k = 1; k < threads; ++k)
            b.Then(parts[k]);
    }
    X0 = b.X0, X1 = b.X1;
    Y0 = b.X0 > b.X1 ? INFINITY : G::Scaled(b.V0), Y1 = b.X0 > b.X1 ? -INFINITY : G::Scaled(b.V1);
}

} // namespace

bool TPlotFit::Range(const TPlotSelection &Selection, const TPlotWindows::TStore &Store, TAxisScales Scales,
                     long double &X0, long double &X1, long double &Y0, long double &Y1)
{
    long double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    const auto counts = [&] { return TPlotSelection::TCounts{Store.Records, Store.Columns}; };
    if (Scales.Linear())
        LinearBounds(Selection, Store, x0, x1, y0, y1);
    else
        Selection.ForEachCurve(counts, [&](int r, int c) {
            for (int row = 0; row < Store.Rows; ++row) {
                const float *sample = Store.Samples[r][row];
                long double x = sample[0], y = G::Scaled(sample[c]);
                // Samples the pass could not place are left out.
                if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(y) >= FloatOverflowThreshold)
                    continue;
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
