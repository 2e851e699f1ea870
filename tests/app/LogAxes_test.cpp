// Log axes: the pass's log mapping and the geometry's inverse against exact
// arithmetic, the marks of a log axis, and the samples a log axis leaves out
// of the picture and of the fit.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <set>
#include <vector>

#include "Exception.h"
#include "TLogMapping.h"
#include "TLogTicks.h"
#include "TLogView.h"
#include "TPlotFit.h"
#include "TPlotGeometry.h"

namespace {

using G = TPlotGeometry;

TViewParameters View(float XStart, float XZoom, float YStart, float YZoom)
{
    TViewParameters view;
    view.XStart = XStart, view.XZoom = XZoom, view.YStart = YStart, view.YZoom = YZoom;
    return view;
}

String Joined(const std::vector<String> &Labels)
{
    String text;
    for (const String &label : Labels)
        text += (text.empty() ? "" : " ") + label;
    return text;
}

// A store of one record: rows of (abscissa, value).
struct TStoreRows {
    std::vector<std::vector<float>> Rows;
    std::vector<float *> Pointers;
    float **Record = nullptr;
    TPlotWindows::TStore Store()
    {
        Pointers.clear();
        for (auto &row : Rows)
            Pointers.push_back(row.data());
        Record = Pointers.data();
        return {1, int(Rows.size()), 2, &Record, 1};
    }
};

} // namespace

// Decades and whole pixels: log10 of powers of ten is exact, so each case is
// exact arithmetic, truncated toward zero.
TEST(LogMapping, PlacesDecadesAtWholePixelsPerDecade)
{
    struct TCase {
        bool LogX, LogY;
        float XStart, XZoom, YStart, YZoom; // Y start in scaled units
        float Abscissa, Value;
        int Column, Row;
    };
    const float s = float(G::ValueScale);
    const TCase cases[] = {
        // log X, 100 pixels a decade from 1: 10 is one decade on, 0.01 two back.
        {true, false, 1, 100, 0, 1, 10, 0, 110, 500},
        {true, false, 1, 100, 0, 1, 1000, 0, 310, 500},
        {true, false, 1, 100, 0, 1, 0.01f, 0, -190, 500},
        {true, false, 10, 250, 0, 1, 100000, 0, 1010, 500},
        // log Y: scaled values a decade above and two below the start (the
        // scaled float is a power of ten to 1 part in 10^7; the zoom keeps
        // the rows half a pixel from an edge), and the start's own value.
        {false, true, 0, 1, 1e3f, 100.25f, 0, 1e4f / s, 10, 399},
        {false, true, 0, 1, 1e3f, 100.25f, 0, 1e1f / s, 10, 700},
        {false, true, 0, 1, float(1e3f / s * G::ValueScale), 100, 0, 1e3f / s, 10, 500},
        // both, and a fraction of a pixel truncated toward zero.
        {true, true, 1, 100, 1, 50.25f, 100, 1e2f / s, 210, 399},
        {true, false, 1, 100, 0, 1, 2, 0, 40, 500},     // 10 + 30.10.. -> 40
        {true, false, 1, 100, 0, 1, 0.5f, 0, -20, 500}, // 10 - 30.10.. -> -20.1 -> -20
    };
    for (const TCase &c : cases) {
        const TLogMapping mapping(View(c.XStart, c.XZoom, c.YStart, c.YZoom), {c.LogX, c.LogY});
        TCanvas::TMarkedPoint point{};
        bool placed = false;
        mapping.Map(c.Abscissa, c.Value, point, placed);
        ASSERT_TRUE(placed) << c.Abscissa << " " << c.Value;
        EXPECT_EQ(point.Point.X, c.Column)
            << "x " << c.Abscissa << " start " << c.XStart << " zoom " << c.XZoom;
        EXPECT_EQ(point.Point.Y, c.Row)
            << "value " << c.Value << " start " << c.YStart << " zoom " << c.YZoom;
        // The marker's box reaches as far on every side, truncated from the unrounded place.
        const long double column =
            G::Column(View(c.XStart, c.XZoom, c.YStart, c.YZoom), {c.LogX, c.LogY}, c.Abscissa);
        EXPECT_EQ(point.Marker.Left, int(column - G::MarkerReach)) << c.Abscissa;
        EXPECT_EQ(point.Marker.Right, int(column + G::MarkerReach)) << c.Abscissa;
    }
}

// The geometry's inverse on a log axis gives back the value of a column or
// row, and with the axes linear it is the linear mapping itself.
TEST(LogMapping, InverseGivesTheValueBack)
{
    struct TCase {
        float Start, Zoom;
        long double Pixel, Value; // a column, and the abscissa there
    };
    const TCase cases[] = {
        {1, 100, 10, 1},
        {1, 100, 110, 10},
        {1, 100, 310, 1000},
        {1, 100, -190, 0.01L},
        {1e-20f, 25, 10 + 25 * 40, 1e20L},
        {5, 200, 10 + 100, 5 * std::sqrt(10.0L)},
    };
    for (const TCase &c : cases) {
        const TViewParameters view = View(c.Start, c.Zoom, c.Start, c.Zoom);
        const TAxisScales log{true, true};
        const long double x = G::X(view, log, c.Pixel);
        EXPECT_NEAR(double(x / c.Value), 1.0, 1e-6) << "column " << c.Pixel << " start " << c.Start;
        EXPECT_NEAR(double(G::Column(view, log, x)), double(c.Pixel), 1e-6) << c.Pixel;
        // A row as many pixels above the baseline holds the same scaled value.
        const long double y = G::ScaledY(view, log, G::BaselineRow - (c.Pixel - G::OriginColumn));
        EXPECT_NEAR(double(y / c.Value), 1.0, 1e-6) << "row for " << c.Pixel;
    }
    const TViewParameters view = View(-3, 2.5f, 7, 0.5f);
    for (const long double pixel : {-100.0L, 0.0L, 333.5L, 900.0L}) {
        EXPECT_EQ(G::X(view, TAxisScales{}, pixel), G::X(view, pixel)) << pixel;
        EXPECT_EQ(G::ScaledY(view, TAxisScales{}, pixel), G::ScaledY(view, pixel)) << pixel;
        EXPECT_EQ(G::Column(view, TAxisScales{}, pixel), G::Column(view, pixel)) << pixel;
        EXPECT_EQ(G::Row(view, TAxisScales{}, pixel), G::Row(view, pixel)) << pixel;
    }
}

// Zero, negative and NaN samples have no place on a log axis: left out and
// counted, the line going on between its neighbours; on a linear axis of the
// same view the sample is placed.
TEST(LogMapping, LeavesOutAndCountsWhatALogAxisCannotPlace)
{
    const float nan = std::nanf("");
    struct TCase {
        bool LogX, LogY;
        std::vector<std::vector<float>> Rows;
        std::size_t Written, LeftOut;
    };
    const float v = float(1 / G::ValueScale);
    const std::vector<TCase> cases = {
        {true, false, {{1, 0}, {0, 0}, {-2, 0}, {nan, 0}, {10, 0}}, 2, 3},
        {false, true, {{0, v}, {1, 0}, {2, -v}, {3, nan}, {4, 10 * v}}, 2, 3},
        {true, true, {{0, v}, {1, 0}, {2, v}}, 1, 2},
        {true, true, {{1, v}, {2, v}}, 2, 0},
        {true, true, {{0, 0}, {-1, -1}}, 0, 2},
    };
    for (const TCase &c : cases) {
        std::vector<const float *> rows;
        for (const auto &row : c.Rows)
            rows.push_back(row.data());
        std::vector<TCanvas::TMarkedPoint> out(rows.size());
        std::size_t read = 0, written = 0, leftOut = 0;
        const TLogMapping mapping(View(1, 10, 1, 10), {c.LogX, c.LogY});
        const bool stop = mapping.Map(rows.data(), 1, rows.size(), out.data(), read, written, leftOut);
        EXPECT_FALSE(stop);
        EXPECT_EQ(read, rows.size());
        EXPECT_EQ(written, c.Written) << "log x " << c.LogX << " log y " << c.LogY << " rows " << rows.size();
        EXPECT_EQ(leftOut, c.LeftOut) << "log x " << c.LogX << " log y " << c.LogY << " rows " << rows.size();
    }
}

// The right-hand limit ends a curve after its first placed point past it;
// a value that overflows once scaled raises as on a linear axis, with the
// rows before it counted.
TEST(LogMapping, StopsPastTheRightAndRaisesOnOverflow)
{
    const std::vector<std::vector<float>> rows = {{1, 1}, {0, 1}, {1e9f, 1}, {1e10f, 1}};
    std::vector<const float *> pointers;
    for (const auto &row : rows)
        pointers.push_back(row.data());
    std::vector<TCanvas::TMarkedPoint> out(4);
    std::size_t read = 0, written = 0, leftOut = 0;
    const TLogMapping mapping(View(1, 100, 1, 1), {true, false});
    EXPECT_TRUE(mapping.Map(pointers.data(), 1, 4, out.data(), read, written, leftOut));
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(leftOut, 1u);

    const std::vector<std::vector<float>> big = {{1, 1}, {2, 0}, {3, FLT_MAX}};
    std::vector<const float *> bigRows;
    for (const auto &row : big)
        bigRows.push_back(row.data());
    const TLogMapping logY(View(0, 1, 1, 1), {false, true});
    EXPECT_THROW(logY.Map(bigRows.data(), 1, 3, out.data(), read, written, leftOut), EOverflow);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(written, 1u);
    EXPECT_EQ(leftOut, 1u);
}

TEST(LogTicks, LabelsForRanges)
{
    struct TCase {
        long double Low, High;
        const char *Labels;
    };
    const TCase cases[] = {
        // 1, 2 and 5 of each decade where they fit.
        {1, 1000, "1 2 5 10 20 50 100 200 500 1000"},
        {1e-3L, 1e-1L, "1e-3 2e-3 5e-3 0.01 0.02 0.05 0.1"},
        {0.015L, 0.9L, "0.02 0.05 0.1 0.2 0.5"},
        {3e5L, 7e6L, "5e5 1e6 2e6 5e6"},
        // decades, then every 2nd, 5th, 10th decade.
        {1, 1e8L, "1 10 100 1000 1e4 1e5 1e6 1e7 1e8"},
        {1e-12L, 1e6L, "1e-12 1e-10 1e-8 1e-6 1e-4 0.01 1 100 1e4 1e6"},
        {1e-30L, 1e30L, "1e-30 1e-20 1e-10 1 1e10 1e20 1e30"},
        {1e-45L, 3e38L, "1e-40 1e-30 1e-20 1e-10 1 1e10 1e20 1e30"},
        // one decade, and less.
        {1, 10, "1 2 5 10"},
        {10, 1, "1 2 5 10"},
        {2, 9, "2 3 4 5 6 7 8 9"},
        {300, 800, "300 400 500 600 700 800"},
        {2.1L, 2.9L, "2.2 2.4 2.6 2.8"},
        // none where a log axis has no place.
        {0, 10, ""},
        {-5, 10, ""},
        {1, INFINITY, ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Joined(TLogTicks::Choose(c.Low, c.High).Labels), c.Labels) << c.Low << " to " << c.High;
}

// Over ranges of every size, marks stay inside, at most ten, in order and
// told apart by their labels.
TEST(LogTicks, RulesHoldOverAllRanges)
{
    for (int low = -45; low <= 38; low += 3)
        for (const long double width : {0.05L, 0.3L, 0.9L, 1.0L, 2.5L, 7.0L, 20.0L, 83.0L}) {
            const long double a = std::pow(10.0L, low + 0.37L), b = a * std::pow(10.0L, width);
            const TAxisTicks ticks = TLogTicks::Choose(a, b);
            EXPECT_LE(ticks.Values.size(), 10u) << a << " " << b;
            EXPECT_GE(ticks.Values.size(), width >= 0.3L ? 2u : 0u) << a << " " << b;
            EXPECT_EQ(std::set<String>(ticks.Labels.begin(), ticks.Labels.end()).size(), ticks.Labels.size())
                << a << " " << b;
            for (std::size_t i = 0; i < ticks.Values.size(); ++i) {
                EXPECT_TRUE(ticks.Values[i] >= a && ticks.Values[i] <= b) << a << " " << b;
                if (i > 0) {
                    EXPECT_LT(ticks.Values[i - 1], ticks.Values[i]) << a << " " << b;
                }
            }
        }
}

// Fit leaves out what a log axis cannot place and spares its four pixels in
// decades; a log axis whose start is not above 0 is fitted so by the pass.
TEST(LogFit, FitsOnlyWhatALogAxisPlaces)
{
    const float s = float(1 / G::ValueScale);
    TStoreRows rows;
    rows.Rows = {{0, 5 * s}, {1, 0}, {10, 100 * s}, {100, -3 * s}, {1000, 1000 * s}};
    const TPlotWindows::TStore store = rows.Store();
    TPlotSelection selection;
    long double x0, x1, y0, y1;
    ASSERT_TRUE(TPlotFit::Range(selection, store, {true, true}, x0, x1, y0, y1));
    // x from 10 to 1000, y (scaled) from 100 to 1000: log ranges of 2 and 1 decades.
    const long double mx = 2.0L * 4 / (G::XSpan - 8), my = 1.0L * 4 / (G::YSpan - 8);
    EXPECT_NEAR(double(std::log10(x0)), 1 - double(mx), 1e-9);
    EXPECT_NEAR(double(std::log10(x1)), 3 + double(mx), 1e-9);
    EXPECT_NEAR(double(std::log10(y0)), 2 - double(my), 1e-6);
    EXPECT_NEAR(double(std::log10(y1)), 3 + double(my), 1e-6);
    // Linear: every sample, as Home always fitted.
    ASSERT_TRUE(TPlotFit::Range(selection, store, {}, x0, x1, y0, y1));
    EXPECT_LT(x0, 0);
    EXPECT_LT(y0, -3);
    // Nothing above 0 on a log axis: nothing to fit.
    TStoreRows none;
    none.Rows = {{1, 0}, {2, -1}};
    EXPECT_FALSE(TPlotFit::Range(selection, none.Store(), {false, true}, x0, x1, y0, y1));

    // The pass's view: a start of 0 on the log axis takes the fit, its zoom
    // the span over its decades; a positive start and an end in force keep
    // them; the linear axis is left as read.
    TDialogView dialog;
    dialog.XEnd = true;
    TViewParameters view = View(0, 1, 0, 1);
    TLogView::Apply(view, dialog, {false, true}, selection, store);
    EXPECT_EQ(view.XStart, 0);
    EXPECT_EQ(view.XZoom, 1);
    // Log Y alone keeps the sample at x = 0: y from 5 to 1000.
    const double decades = 3 - std::log10(5.0), margin = decades * 4 / (G::YSpan - 8);
    EXPECT_NEAR(std::log10(view.YStart), std::log10(5.0) - margin, 1e-6);
    EXPECT_NEAR(view.YZoom, G::YSpan / (decades + 2 * margin), 1e-3);
    view = View(1, 7, 0, 1);
    view.XEnd = 1000;
    TLogView::Apply(view, dialog, {true, false}, selection, store);
    EXPECT_EQ(view.XStart, 1);
    EXPECT_EQ(view.XZoom, float(G::XSpan / 3.0L));
    dialog.XEnd = false;
    view = View(1, 7, 0, 1);
    view.XEnd = 1000;
    TLogView::Apply(view, dialog, {true, false}, selection, store);
    EXPECT_EQ(view.XZoom, 7) << "a zoom typed in pixels per decade";
}
