// Fit all on linear axes against the straightforward walk of every sample in
// extended precision: the same view, bit for bit, whatever the store holds.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "FloatRules.h"
#include "TPlotFit.h"
#include "TPlotGeometry.h"

namespace {

using G = TPlotGeometry;

// A store of Records records of Rows rows of Columns numbers.
struct TTable {
    int Records, Rows, Columns;
    std::vector<float> Numbers;
    std::vector<float *> RowPointers;
    std::vector<float **> RecordPointers;

    TTable(int records, int rows, int columns)
        : Records(records), Rows(rows), Columns(columns), Numbers(std::size_t(records) * rows * columns)
    {
        for (int r = 0; r < records; ++r)
            for (int j = 0; j < rows; ++j)
                RowPointers.push_back(&Numbers[(std::size_t(r) * rows + j) * columns]);
        for (int r = 0; r < records; ++r)
            RecordPointers.push_back(&RowPointers[std::size_t(r) * rows]);
    }
    float &At(int r, int j, int k) { return Numbers[(std::size_t(r) * Rows + j) * Columns + k]; }
    TPlotWindows::TStore Store() { return {Records, Rows, Columns, RecordPointers.data(), 1}; }
};

// As the pass's own placing decides, one sample after the other.
bool Reference(const TPlotSelection &Selection, const TPlotWindows::TStore &Store, long double &X0,
               long double &X1, long double &Y0, long double &Y1)
{
    long double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    const auto counts = [&] { return TPlotSelection::TCounts{Store.Records, Store.Columns}; };
    Selection.ForEachCurve(counts, [&](int r, int c) {
        for (int row = 0; row < Store.Rows; ++row) {
            const long double x = Store.Samples[r][row][0], y = Store.Samples[r][row][c] * 3.0L * 100000.0L;
            if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(y) >= FloatOverflowThreshold) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        return TPlotSelection::sNext;
    });
    if (x0 > x1) return false;
    const auto widen = [](long double &Low, long double &High, long double Unit) {
        if (Low < High) return;
        const long double half = Low == 0 ? Unit : std::fabs(Low) / 20;
        Low -= half, High += half;
    };
    widen(x0, x1, 1);
    widen(y0, y1, 300000.0L);
    const long double mx = (x1 - x0) * 4 / 742, my = (y1 - y0) * 4 / 492;
    X0 = x0 - mx, X1 = x1 + mx, Y0 = y0 - my, Y1 = y1 + my;
    return true;
}

// Values where the placing's tests turn: the largest a scaled value can be,
// and the floats beside it; zeros of both signs; the non-finite ones.
std::vector<float> Edges()
{
    float limit = static_cast<float>(FloatOverflowThreshold / G::ValueScale);
    return {0.0f,
            -0.0f,
            1e-3f,
            -2e-3f,
            limit,
            std::nextafter(limit, 0.0f),
            std::nextafter(limit, INFINITY),
            -limit,
            std::nextafter(-limit, 0.0f),
            FLT_MAX,
            -FLT_MAX,
            FLT_MIN,
            INFINITY,
            -INFINITY,
            std::numeric_limits<float>::quiet_NaN()};
}

TEST(PlotFit, LinearAxesFitAsEverySampleWalkedInExtendedPrecision)
{
    std::mt19937 random(7);
    const std::vector<float> edges = Edges();
    const struct {
        const char *Name;
        int Records, Rows, Columns;
        int EdgeShare; // one sample in this many from the edge values
        TPlotSelection Selection;
    } cases[] = {
        {"ordinary values", 3, 200, 4, 0, {1, 3, 1, 3}},
        {"edges now and then", 4, 300, 5, 7, {1, 4, 1, 4}},
        {"edges everywhere", 2, 100, 3, 1, {1, 2, 1, 2}},
        {"one column of one record", 5, 50, 4, 3, {2, 2, 3, 3}},
        {"selection past the store", 2, 40, 3, 5, {1, 9, 1, 9}},
        {"selection before the store", 2, 40, 3, 5, {-3, 1, -2, 1}},
        {"one row", 1, 1, 2, 0, {1, 1, 1, 1}},
        {"nothing placeable", 1, 20, 2, 1, {1, 1, 1, 1}},
        // Enough samples that they are split by records among threads.
        {"large, split among threads", 9, 120000, 3, 5, {1, 2, 1, 9}},
        {"large, zeros of both signs", 5, 300000, 2, 1, {1, 1, 1, 5}},
    };
    for (const auto &c : cases) {
        TTable table(c.Records, c.Rows, c.Columns);
        std::uniform_real_distribution<float> abscissa(-500, 1500), value(-0.01f, 0.01f);
        for (int r = 0; r < c.Records; ++r)
            for (int j = 0; j < c.Rows; ++j)
                for (int k = 0; k < c.Columns; ++k) {
                    float v = k == 0 ? abscissa(random) : value(random);
                    if (c.EdgeShare > 0 && random() % c.EdgeShare == 0) v = edges[random() % edges.size()];
                    if (std::string(c.Name) == "nothing placeable" && k > 0) v = INFINITY;
                    if (std::string(c.Name) == "large, zeros of both signs") v = random() % 2 ? 0.0f : -0.0f;
                    table.At(r, j, k) = v;
                }
        const TPlotWindows::TStore store = table.Store();
        long double want[4] = {}, got[4] = {};
        const bool wanted = Reference(c.Selection, store, want[0], want[1], want[2], want[3]);
        const bool fitted = TPlotFit::Range(c.Selection, store, {}, got[0], got[1], got[2], got[3]);
        ASSERT_EQ(fitted, wanted) << c.Name;
        if (!wanted) continue;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::memcmp(&got[i], &want[i], 10), 0)
                << c.Name << ": bound " << i << " is " << double(got[i]) << ", walked " << double(want[i]);
    }
}

} // namespace
