// The helper's prepared points, with the rest mapped the way the pass maps
// it, against the curve mapped point after point on one thread: the same
// points, the same end, the same failure, however far the helper came.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "Exception.h"
#include "TCurveMapper.h"

namespace {

TViewParameters View(float xZoom)
{
    TViewParameters view;
    view.XZoom = xZoom;
    view.YZoom = 1;
    return view;
}

// Rows of (abscissa, value): abscissas 0, 0.5, 1, ..., values on a wave; a
// row at `past` lies beyond the right-hand limit, one at `huge` fails to scale.
struct TRows {
    std::vector<std::vector<float>> Data;
    std::vector<const float *> Pointers;
    TRows(std::size_t count, std::size_t past, std::size_t huge)
    {
        for (std::size_t i = 0; i < count; ++i)
            Data.push_back({0.5f * float(i), i == huge ? 3e38f : 1e-4f * float(i % 97)});
        if (past < count) Data[past][0] = 2000;
        for (const std::vector<float> &row : Data)
            Pointers.push_back(row.data());
    }
};

struct TOutcome {
    std::vector<TCanvas::TMarkedPoint> Points;
    bool Stop = false;
    bool Failed = false;
};

bool operator==(const TOutcome &a, const TOutcome &b)
{
    return a.Stop == b.Stop && a.Failed == b.Failed && a.Points.size() == b.Points.size() &&
           (a.Points.empty() || std::memcmp(a.Points.data(), b.Points.data(),
                                            a.Points.size() * sizeof(TCanvas::TMarkedPoint)) == 0);
}

TOutcome OnOneThread(const TPlotMapping &mapping, const TRows &rows, std::size_t count)
{
    TOutcome outcome;
    outcome.Points.resize(count);
    std::size_t mapped = 0;
    try {
        outcome.Stop = mapping.Map(TPlotMapping::TUnit::OnePoint, rows.Pointers.data(), 1, count,
                                   outcome.Points.data(), mapped);
    } catch (const EOverflow &) {
        outcome.Failed = true;
    }
    outcome.Points.resize(mapped);
    return outcome;
}

// What was prepared, then the rest mapped here.
TOutcome Completed(const TCurveMapper::TPrepared *prepared, const TPlotMapping &mapping, const TRows &rows,
                   std::size_t count)
{
    TOutcome outcome;
    std::size_t row = 0;
    if (prepared) {
        outcome.Points.assign(prepared->Points, prepared->Points + prepared->Mapped);
        if (prepared->Failure) {
            try {
                std::rethrow_exception(prepared->Failure);
            } catch (const EOverflow &) {
                outcome.Failed = true;
            }
            return outcome;
        }
        outcome.Stop = prepared->Stop;
        row = prepared->Mapped;
    }
    if (outcome.Stop || row == count) return outcome;
    std::vector<TCanvas::TMarkedPoint> rest(count - row);
    std::size_t mapped = 0;
    try {
        outcome.Stop = mapping.Map(rows.Pointers.data() + row, 1, count - row, rest.data(), mapped);
    } catch (const EOverflow &) {
        outcome.Failed = true;
    }
    outcome.Points.insert(outcome.Points.end(), rest.begin(), rest.begin() + std::ptrdiff_t(mapped));
    return outcome;
}

TCurveMapper::TCurve CurveOf(const TRows &rows, std::size_t count, std::uint64_t store = 1)
{
    return {store, rows.Pointers.data(), 1, count};
}

// Prepared, finished at once or after the helper has had time, and taken.
const TCurveMapper::TPrepared *PrepareAndTake(TCurveMapper &mapper, const TCurveMapper::TCurve &curve,
                                              const TPlotMapping &mapping, bool wait)
{
    mapper.Prepare(curve, mapping);
    if (wait) std::this_thread::sleep_for(std::chrono::microseconds(200));
    mapper.Finish();
    return mapper.Take(curve, mapping);
}

TEST(CurveMapper, PreparedAndRestAreTheCurveMappedOnOneThread)
{
    constexpr std::size_t None = ~std::size_t(0);
    struct TCase {
        std::size_t Count, Past, Huge;
    } cases[] = {{1, None, None},     {2, None, None},      {1000, None, None},   {1000, 0, None},
                 {1000, 255, None},   {1000, 256, None},    {1000, 999, None},    {1000, None, 0},
                 {1000, None, 300},   {1000, None, 999},    {1000, 700, 300},     {1000, 300, 700},
                 {70000, None, None}, {70000, None, 66000}, {70000, 66000, None}, {0, None, None},
                 {65536, None, None}, {65537, None, 65536}};
    TCurveMapper mapper(true);
    ASSERT_TRUE(mapper.HasHelper());
    const TPlotMapping mapping(View(1));
    std::uint64_t store = 0;
    for (const TCase &c : cases) {
        // A store of its own each: the rows may be where the last case's were.
        ++store;
        const TRows rows(c.Count, c.Past, c.Huge);
        const TOutcome expected = OnOneThread(mapping, rows, c.Count);
        bool prepared = false;
        // Forty rounds, and on a busy machine more until the helper has had
        // its time to prepare one: the prepared path must be seen too.
        for (int round = 0; round < 40 || (!prepared && round < 4000); ++round) {
            const TCurveMapper::TPrepared *taken =
                PrepareAndTake(mapper, CurveOf(rows, c.Count, store), mapping, round % 2 == 1);
            prepared |= taken != nullptr;
            EXPECT_TRUE(Completed(taken, mapping, rows, c.Count) == expected)
                << c.Count << " rows, past the limit at " << c.Past << ", failing at " << c.Huge << ", round "
                << round;
        }
        EXPECT_TRUE(prepared) << "never prepared: " << c.Count << " rows";
    }
}

TEST(CurveMapper, PointsAreTakenOnlyForTheirOwnCurve)
{
    TCurveMapper mapper(true);
    const TRows rows(1000, ~std::size_t(0), ~std::size_t(0)), other(1000, ~std::size_t(0), ~std::size_t(0));
    const TPlotMapping mapping(View(1)), zoomed(View(2));
    const TCurveMapper::TCurve curve = CurveOf(rows, 1000);
    // Until the helper took the job in time.
    const TCurveMapper::TPrepared *taken = nullptr;
    for (int round = 0; round < 1000 && !taken; ++round)
        taken = PrepareAndTake(mapper, curve, mapping, true);
    ASSERT_NE(taken, nullptr);
    const struct {
        const char *What;
        TCurveMapper::TCurve Curve;
        const TPlotMapping &Mapping;
    } misses[] = {
        {"another store", CurveOf(rows, 1000, 2), mapping},
        {"other rows", CurveOf(other, 1000), mapping},
        {"another column", {1, rows.Pointers.data(), 0, 1000}, mapping},
        {"another count", CurveOf(rows, 999), mapping},
        {"another view", curve, zoomed},
    };
    for (const auto &miss : misses)
        EXPECT_EQ(mapper.Take(miss.Curve, miss.Mapping), nullptr) << miss.What;
    EXPECT_NE(mapper.Take(curve, mapping), nullptr);
}

TEST(CurveMapper, TheNextPreparationLeavesTheTakenPointsAlone)
{
    TCurveMapper mapper(true);
    const TPlotMapping mapping(View(1));
    const TRows first(1000, ~std::size_t(0), ~std::size_t(0)), second(1000, 500, ~std::size_t(0));
    const TOutcome expected = OnOneThread(mapping, first, 1000);
    for (int round = 0; round < 200; ++round) {
        mapper.Prepare(CurveOf(first, 1000), mapping);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        mapper.Finish();
        const TCurveMapper::TPrepared *taken = mapper.Take(CurveOf(first, 1000), mapping);
        if (!taken) continue;
        const TOutcome before = Completed(taken, mapping, first, 1000);
        // While the first is painted, the second is prepared, twice over.
        for (int again = 0; again < 2; ++again) {
            mapper.Prepare(CurveOf(second, 1000), mapping);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            mapper.Finish();
        }
        EXPECT_TRUE(before == expected);
        EXPECT_TRUE(Completed(taken, mapping, first, 1000) == before) << "round " << round;
        mapper.Take(CurveOf(second, 1000), mapping);
    }
}

TEST(CurveMapper, WithoutAHelperNothingIsPrepared)
{
    TCurveMapper mapper(false);
    EXPECT_FALSE(mapper.HasHelper());
    const TPlotMapping mapping(View(1));
    const TRows rows(1000, ~std::size_t(0), ~std::size_t(0));
    EXPECT_EQ(PrepareAndTake(mapper, CurveOf(rows, 1000), mapping, true), nullptr);
}

} // namespace
