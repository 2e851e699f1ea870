// The plot pass's mapping of a sample against every coordinate truncated on
// its own, the way the pass worked it out before corners were derived.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Exception.h"
#include "TPlotMapping.h"

namespace {

struct TReference {
    TCanvas::TMarkedPoint Point;
    bool Stop;
};

TReference ReferenceMap(float x, float value, const TViewParameters &view)
{
    const float y = StoreSingle(static_cast<long double>(value) * 3.0L * 100000.0L);
    const long double dx = (static_cast<long double>(x) - view.XStart) * view.XZoom;
    const long double dy = (static_cast<long double>(y) - view.YStart) * view.YZoom;
    return {{{TruncToInt(dx + 10.0L), TruncToInt(500.0L - dy)},
             {TruncToInt(dx + 8.0L), TruncToInt(500.0L - dy + 2.0L), TruncToInt(dx + 12.0L),
              TruncToInt(500.0L - dy - 2.0L)}},
            dx > 750.0L};
}

bool Same(const TCanvas::TMarkedPoint &a, const TCanvas::TMarkedPoint &b)
{
    return a.Point.X == b.Point.X && a.Point.Y == b.Point.Y && a.Marker.Left == b.Marker.Left &&
           a.Marker.Top == b.Marker.Top && a.Marker.Right == b.Marker.Right &&
           a.Marker.Bottom == b.Marker.Bottom;
}

std::string Text(const TCanvas::TMarkedPoint &p)
{
    std::ostringstream out;
    out << "(" << p.Point.X << ", " << p.Point.Y << ") in [" << p.Marker.Left << ", " << p.Marker.Top << ", "
        << p.Marker.Right << ", " << p.Marker.Bottom << "]";
    return out.str();
}

struct TSample {
    TViewParameters View;
    float X, Value;
};

// Samples of the kinds below, each drawn at random.
class TSamples {
  public:
    explicit TSamples(unsigned seed) : random_(seed) {}

    TSample Next(int kind)
    {
        TSample s;
        switch (kind) {
        case 0: // a plot on the canvas, any view
            s.View.XStart = Real(-100, 100);
            s.View.YStart = Real(-1000, 1000);
            s.View.XZoom = Real(0.01, 20);
            s.View.YZoom = Real(0.01, 20);
            s.X = s.View.XStart + Real(-30, 800) / s.View.XZoom;
            s.Value = (s.View.YStart + Real(-100, 620) / s.View.YZoom) / 300000.0f;
            break;
        case 1: // just beside a column, row or binade edge: the sums round
        case 2: {
            s.View.XStart = Wide();
            s.View.YStart = Wide();
            const float x = Wide();
            const float y = Wide();
            // Zooms that send the sample close to the chosen pixel; the float
            // zoom leaves bits below the extended sum's last place.
            const long double column = Target() - 10.0L + Nudge();
            const long double row = 500.0L - Target() + Nudge();
            s.View.XZoom = static_cast<float>(column / (static_cast<long double>(x) - s.View.XStart));
            s.View.YZoom = static_cast<float>(row / (static_cast<long double>(y) - s.View.YStart));
            if (kind == 2) { // and at once a sample on the quarter grid
                s.View.XStart = std::floor(s.View.XStart * 4) / 4;
                s.View.XZoom = 1;
                s.View.YZoom = 1;
            }
            s.X = x;
            s.Value = y / 300000.0f;
            break;
        }
        case 3: { // whole pixels off by a hair below the last place of either sum
            const auto hair = [&] {
                return Int(0, 3) == 0 ? 0.0f : (Int(0, 1) ? -1 : 1) * std::ldexp(1.0f, -Int(20, 70));
            };
            s.View.XStart = hair();
            s.View.YStart = hair();
            s.View.XZoom = 1;
            s.View.YZoom = 1;
            s.X = static_cast<float>(Target() - 10 + Int(-2, 2) * 0.25L);
            s.Value = static_cast<float>((500 - Target() + Int(-2, 2) * 0.25L) / 300000.0L);
            break;
        }
        case 4: { // rounding in double across a pixel edge that extended precision keeps
            // A start a few ulps of the sample beside it, so that the
            // difference rounds in double, and the sums land a hair (2^-50 to
            // 2^-64) off a whole pixel near 1 to 5, where the sum's last place
            // is finer than the rounding before it.
            const auto hair = [&] { return (Int(0, 1) ? -1 : 1) * std::ldexp(1.0L, -Int(50, 64)); };
            s.View.XZoom = Real(1, 2);
            s.View.YZoom = Real(1, 2);
            const long double column = (Int(0, 1) ? -1 : 1) * Int(1, 5) - 10.0L;
            s.X = static_cast<float>(column / s.View.XZoom);
            s.View.XStart = static_cast<float>(
                (static_cast<long double>(s.X) * s.View.XZoom - column - hair()) / s.View.XZoom);
            const long double row = 500.0L - (Int(0, 1) ? -1 : 1) * Int(1, 5);
            s.Value = static_cast<float>(row / s.View.YZoom / 300000.0L);
            const float y = StoreSingle(static_cast<long double>(s.Value) * 3.0L * 100000.0L);
            s.View.YStart = static_cast<float>((static_cast<long double>(y) * s.View.YZoom - row - hair()) /
                                               s.View.YZoom);
            break;
        }
        default: // any bits, NaN and infinities included
            s.View.XStart = AnyFloat();
            s.View.YStart = AnyFloat();
            s.View.XZoom = AnyFloat();
            s.View.YZoom = AnyFloat();
            s.X = AnyFloat();
            s.Value = AnyFloat();
        }
        return s;
    }

  private:
    std::mt19937_64 random_;

    float Real(double lo, double hi)
    {
        return static_cast<float>(std::uniform_real_distribution<>(lo, hi)(random_));
    }
    int Int(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(random_); }
    // Any magnitude from 2^-30 to 2^30, either sign.
    float Wide() { return (Int(0, 1) ? -1.0f : 1.0f) * std::ldexp(Real(1, 2), Int(-30, 30)); }
    float AnyFloat() { return std::bit_cast<float>(static_cast<std::uint32_t>(random_())); }
    // A pixel near zero or near a power of two, where the derivation stops.
    long double Target()
    {
        const int edge = Int(0, 11) == 0 ? 0 : 1 << Int(1, 11);
        return (Int(0, 1) ? edge : -edge) + Int(-5, 5);
    }
    // Nothing, half a pixel, or a hair off a whole or half pixel.
    long double Nudge()
    {
        const long double base = Int(0, 1) ? 0.5L : 0.0L;
        switch (Int(0, 3)) {
        case 0:
            return base;
        case 1:
            return base + std::uniform_real_distribution<long double>(0, 1)(random_);
        default:
            return base + (Int(0, 1) ? -1 : 1) * std::ldexp(1.0L, -Int(20, 70));
        }
    }
};

TEST(PlotMapping, EveryCoordinateAsIfTruncatedOnItsOwn)
{
    const char *const kinds[] = {
        "on the canvas",           "beside an edge",          "beside an edge, quarter grid",
        "a hair off whole pixels", "rounding across an edge", "any bits"};
    TSamples samples(20261224);
    for (int kind = 0; kind < int(std::size(kinds)); ++kind) {
        SCOPED_TRACE(kinds[kind]);
        // Where a corner is not the point's coordinate plus or minus 2: the
        // cases a wrong shortcut would get wrong.
        int unlike = 0;
        for (int i = 0; i < 400000; ++i) {
            const TSample s = samples.Next(kind);
            TReference expected{};
            bool overflows = false;
            try {
                expected = ReferenceMap(s.X, s.Value, s.View);
            } catch (const EOverflow &) {
                overflows = true;
            }
            const TPlotMapping mapping(s.View);
            TCanvas::TMarkedPoint got{};
            if (overflows) {
                EXPECT_THROW(mapping.Map(s.X, s.Value, got), EOverflow);
                continue;
            }
            const bool stop = mapping.Map(s.X, s.Value, got);
            const TCanvas::TMarkedPoint &e = expected.Point;
            const long long x = e.Point.X, y = e.Point.Y; // saturated coordinates too
            unlike += e.Marker.Left != x - 2 || e.Marker.Right != x + 2 || e.Marker.Top != y + 2 ||
                      e.Marker.Bottom != y - 2;
            ASSERT_TRUE(Same(got, e)) << Text(got) << " for " << Text(e) << ": " << std::hexfloat << "x "
                                      << s.X << ", value " << s.Value << ", view x " << s.View.XStart << " * "
                                      << s.View.XZoom << ", y " << s.View.YStart << " * " << s.View.YZoom;
            ASSERT_EQ(stop, expected.Stop);
        }
        if (kind < 5) {
            EXPECT_GT(unlike, 100) << "too few samples where the corners cannot be derived";
        }
    }
}

// A block beside a sample: its neighbours a few ulps away on either axis,
// with now and then a point at the right-hand limit, one that does not scale
// or one that is not a number.
std::vector<std::vector<float>> BlockAround(const TSample &s, std::mt19937_64 &random)
{
    const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(random); };
    const auto ulps = [&](float v, int n) {
        for (; n > 0; --n)
            v = std::nextafter(v, INFINITY);
        for (; n < 0; ++n)
            v = std::nextafter(v, -INFINITY);
        return v;
    };
    std::vector<std::vector<float>> rows(std::size_t(in(1, 11)));
    for (std::vector<float> &row : rows) {
        float x = ulps(s.X, in(-3, 3)), value = ulps(s.Value, in(-3, 3));
        switch (in(0, 15)) {
        case 0: // the limit, dx = 750 give or take a few ulps
            x = ulps(static_cast<float>(s.View.XStart + 750.0L / s.View.XZoom), in(-2, 2));
            break;
        case 1:
            value = in(0, 1) ? 2e33f : -3e38f;
            break;
        case 4: // at the edge of the float range once scaled
            value = (in(0, 1) ? 1 : -1) * ulps(static_cast<float>(FLT_MAX / 300000.0L), in(-3, 3));
            break;
        case 2:
            value = in(0, 1) ? NAN : INFINITY;
            break;
        case 3:
            x = in(0, 1) ? NAN : -INFINITY;
            break;
        }
        row = {x, -1.0f, value};
    }
    return rows;
}

TEST(PlotMapping, BlocksAsOnePointAfterTheOther)
{
    using TUnit = TPlotMapping::TUnit;
    std::vector<TUnit> units{TUnit::OnePoint, TUnit::Sse2};
    if (TPlotMapping::HasAvx2()) units.push_back(TUnit::Avx2);
    for (const TUnit unit : units) {
        SCOPED_TRACE(unit == TUnit::Avx2 ? "avx2" : unit == TUnit::Sse2 ? "sse2" : "one point");
        TSamples samples(424242);
        std::mt19937_64 random(7);
        std::size_t onePoint = 0, points = 0;
        for (int kind = 0; kind < 6; ++kind)
            for (int i = 0; i < 60000; ++i) {
                const TSample s = samples.Next(kind);
                const std::vector<std::vector<float>> rows = BlockAround(s, random);
                std::vector<const float *> pointers;
                for (const std::vector<float> &row : rows)
                    pointers.push_back(row.data());
                // The reference, point after point, up to the limit or a failure.
                std::vector<TReference> expected;
                bool overflows = false;
                for (const std::vector<float> &row : rows) {
                    try {
                        expected.push_back(ReferenceMap(row[0], row[2], s.View));
                    } catch (const EOverflow &) {
                        overflows = true;
                        break;
                    }
                    if (expected.back().Stop) break;
                }
                const TPlotMapping mapping(s.View);
                std::vector<TCanvas::TMarkedPoint> got(rows.size());
                std::size_t mapped = 99;
                bool stop = false, raised = false;
                try {
                    stop = mapping.Map(unit, pointers.data(), 2, rows.size(), got.data(), mapped);
                } catch (const EOverflow &) {
                    raised = true;
                }
                ASSERT_EQ(raised, overflows) << "kind " << kind << ", sample " << i;
                ASSERT_EQ(mapped, expected.size()) << "kind " << kind << ", sample " << i;
                if (!raised) {
                    ASSERT_EQ(stop, !expected.empty() && expected.back().Stop);
                }
                for (std::size_t j = 0; j < mapped; ++j)
                    ASSERT_TRUE(Same(got[j], expected[j].Point))
                        << Text(got[j]) << " for " << Text(expected[j].Point) << ": " << std::hexfloat << "x "
                        << rows[j][0] << ", value " << rows[j][2] << ", view x " << s.View.XStart << " * "
                        << s.View.XZoom << ", y " << s.View.YStart << " * " << s.View.YZoom;
                points += mapped;
                onePoint = mapping.OnePointMaps() + onePoint;
            }
        // The blocks sit beside edges on purpose, so both paths must have run.
        if (unit != TUnit::OnePoint) {
            EXPECT_GT(onePoint, points / 50);
            EXPECT_LT(onePoint, points);
        }
    }
}

} // namespace
