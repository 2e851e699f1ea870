// The plot pass over 1 and 10 million points (100 and 1000 records of ten
// curves of 1000 points, all on the canvas) on the offscreen platform, beside
// the raster work alone for the same points: one segment and one 4 x 4
// marker each, painted by LineTo and Ellipse one call at a time (the
// yardstick) and by MarkedPolyline (what the pass paints with). Each runs
// five times; the summary at the end gives the ratios of the medians and of
// the fastest runs, and of passes and MarkedPolyline batches run in pairs
// (on a shared host, runs seconds apart can differ by half). The pass maps
// each next curve on a helper thread, so it also tells how the mapping fares
// with a second thread busy beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "FloatRules.h"
#include "Picimage.h"
#include "Picu.h"
#include "Picu2.h"
#include "TApplication.h"
#include "TBenchStore.h"
#include "TDialogViewAccess.h"
#include "TPlotFit.h"
#include "TPlotGeometry.h"
#include "TPlotMapping.h"
#include "TRunTimes.h"

namespace {

constexpr int Records = 1000;
constexpr int Rows = 1000;
constexpr int Columns = 11; // ten curves a record
// Records repeat every Period, so 10 M points are ten rounds of the same 1 M.
constexpr int Period = 100;
constexpr int Curves = Period * (Columns - 1);

float Sample(int r, int j, int k)
{
    if (k == 0) return static_cast<float>(j) * 0.75f;
    const int phase = r % Period;
    return static_cast<float>(0.001 * (1.0 + std::sin(j * 0.02 + phase * 0.1 + k) * std::exp(-j * 0.002)));
}

void StartProgram()
{
    static bool started = false;
    if (started) return;
    started = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    SampleTable table = SampleTable::Build(Records, Rows, Columns);
    for (int r = 0; r < Records; ++r)
        for (int j = 0; j < Rows; ++j)
            for (int k = 0; k < Columns; ++k)
                table.Samples[r][j][k] = Sample(r, j, k);
    TBenchStore::Install(std::move(table));
}

// The points of one period of records as the pass maps them, curve by curve.
const std::vector<TCanvas::TMarkedPoint> &Points()
{
    static std::vector<TCanvas::TMarkedPoint> points;
    if (!points.empty()) return points;
    StartProgram();
    TViewParameters view;
    view.Read(TDialogViewAccess::Get(), TPlotGeometry::XSpan, TPlotGeometry::YSpan);
    const TPlotMapping mapping(view);
    points.resize(std::size_t(Curves) * Rows);
    std::size_t i = 0;
    for (int r = 0; r < Period; ++r)
        for (int k = 1; k < Columns; ++k)
            for (int j = 0; j < Rows; ++j)
                mapping.Map(Sample(r, j, 0), Sample(r, j, k), points[i++]);
    return points;
}

std::int64_t PointsOf(const benchmark::State &state)
{
    return state.range(0) * (Columns - 1) * Rows;
}

void BM_PlotPass(benchmark::State &state)
{
    StartProgram();
    Form1->Edit5->Text = String(std::to_string(state.range(0)));
    for (auto _ : state)
        Form1->BitBtn2->Click();
    state.SetItemsProcessed(state.iterations() * PointsOf(state));
}

// Fit all (Home) over the points of a pass, beside the walk of every sample
// in extended precision that fit all was before: the same view, in floats.
TPlotWindows::TStore PassStore()
{
    return {Form1->RecordCount, Form1->RowCount, Form1->ColumnCount, Form1->Samples,
            Form1->StoreGeneration()};
}

void BM_FitAll(benchmark::State &state)
{
    StartProgram();
    const TPlotSelection selection{1, Columns - 1, 1, int(state.range(0))};
    long double x0, x1, y0, y1;
    for (auto _ : state) {
        TPlotFit::Range(selection, PassStore(), {}, x0, x1, y0, y1);
        benchmark::DoNotOptimize(y1);
    }
    state.SetItemsProcessed(state.iterations() * PointsOf(state));
}

void BM_FitWalkedInExtendedPrecision(benchmark::State &state)
{
    StartProgram();
    const TPlotSelection selection{1, Columns - 1, 1, int(state.range(0))};
    const TPlotWindows::TStore store = PassStore();
    for (auto _ : state) {
        long double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        const auto counts = [&] { return TPlotSelection::TCounts{store.Records, store.Columns}; };
        selection.ForEachCurve(counts, [&](int r, int c) {
            for (int row = 0; row < store.Rows; ++row) {
                const float *sample = store.Samples[r][row];
                const long double x = sample[0], y = TPlotGeometry::Scaled(sample[c]);
                if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(y) >= FloatOverflowThreshold)
                    continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
            return TPlotSelection::sNext;
        });
        benchmark::DoNotOptimize(x0 + x1 + y0 + y1);
    }
    state.SetItemsProcessed(state.iterations() * PointsOf(state));
}

// A canvas of the plot canvas's size, in the pass's pen mode.
struct TRaster {
    TBitmap Bitmap;
    TCanvas Canvas;
    TRaster()
        : Bitmap(Form2->Image1->Canvas->Bitmap().Width(), Form2->Image1->Canvas->Bitmap().Height()),
          Canvas(Bitmap)
    {
        Canvas.Pen->Mode = pmNotCopy;
    }
};

void BM_RasterAlone(benchmark::State &state)
{
    const std::vector<TCanvas::TMarkedPoint> &points = Points();
    TRaster raster;
    TCanvas &canvas = raster.Canvas;
    for (auto _ : state) {
        for (int round = 0; round < state.range(0) / Period; ++round)
            for (std::size_t curve = 0; curve < std::size_t(Curves); ++curve)
                for (std::size_t j = 0; j < std::size_t(Rows); ++j) {
                    const TCanvas::TMarkedPoint &p = points[curve * Rows + j];
                    if (j == 0)
                        canvas.MoveTo(p.Point.X, p.Point.Y);
                    else
                        canvas.LineTo(p.Point.X, p.Point.Y);
                    canvas.Ellipse(p.Marker.Left, p.Marker.Top, p.Marker.Right, p.Marker.Bottom);
                }
        benchmark::DoNotOptimize(raster.Bitmap.Bits());
    }
    state.SetItemsProcessed(state.iterations() * PointsOf(state));
}

// The pass's pixels of Records records as the pass paints them, a curve at a time.
void PaintBatch(TRaster &raster, std::int64_t records)
{
    const std::vector<TCanvas::TMarkedPoint> &points = Points();
    TCanvas &canvas = raster.Canvas;
    for (std::int64_t round = 0; round < records / Period; ++round)
        for (std::size_t curve = 0; curve < std::size_t(Curves); ++curve) {
            const TCanvas::TMarkedPoint &first = points[curve * Rows];
            canvas.MoveTo(first.Point.X, first.Point.Y);
            canvas.Ellipse(first.Marker.Left, first.Marker.Top, first.Marker.Right, first.Marker.Bottom);
            canvas.MarkedPolyline(&first + 1, Rows - 1);
        }
    benchmark::DoNotOptimize(raster.Bitmap.Bits());
}

void BM_RasterBatch(benchmark::State &state)
{
    Points();
    TRaster raster;
    for (auto _ : state)
        PaintBatch(raster, state.range(0));
    state.SetItemsProcessed(state.iterations() * PointsOf(state));
}

// pass / raster batch of each pair of the benchmark below, by records.
std::map<std::int64_t, std::vector<double>> pairRatios;

// A pass and the raster batch of its points, in pairs: on a shared host whose
// speed drifts from second to second, both of a pair meet the same.
void BM_PassAndBatch(benchmark::State &state)
{
    Points();
    Form1->Edit5->Text = String(std::to_string(state.range(0)));
    TRaster raster;
    std::vector<double> &ratios = pairRatios[state.range(0)];
    const auto seconds = [](auto work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const auto pass = [&] { return seconds([] { Form1->BitBtn2->Click(); }); };
    const auto batch = [&] { return seconds([&] { PaintBatch(raster, state.range(0)); }); };
    bool passFirst = true;
    for (auto _ : state) {
        // Each first every other time, so that neither gains by the cache the other leaves.
        double passTime, batchTime;
        if (passFirst) {
            passTime = pass();
            batchTime = batch();
        } else {
            batchTime = batch();
            passTime = pass();
        }
        ratios.push_back(passTime / batchTime);
        passFirst = !passFirst;
    }
    state.SetItemsProcessed(state.iterations() * PointsOf(state));
}

// The mapping alone, from the store, for the same points, on the vector unit
// the pass chooses (or on SSE2, which every x86-64 processor has).
void MapAlone(benchmark::State &state, bool sse2)
{
    StartProgram();
    TViewParameters view;
    view.Read(TDialogViewAccess::Get(), TPlotGeometry::XSpan, TPlotGeometry::YSpan);
    const TPlotMapping mapping(view);
    std::vector<TCanvas::TMarkedPoint> block(Rows);
    for (auto _ : state) {
        for (int r = 0; r < state.range(0); ++r)
            for (int k = 1; k < Columns; ++k) {
                std::size_t mapped = 0;
                if (sse2)
                    mapping.Map(TPlotMapping::TUnit::Sse2, Form1->Samples[r], k, Rows, block.data(), mapped);
                else
                    mapping.Map(Form1->Samples[r], k, Rows, block.data(), mapped);
                benchmark::DoNotOptimize(block.data());
            }
    }
    state.SetItemsProcessed(state.iterations() * PointsOf(state));
    state.counters["one-point share"] =
        double(mapping.OnePointMaps()) / double(state.iterations() * PointsOf(state));
}

void BM_MappingAlone(benchmark::State &state)
{
    MapAlone(state, false);
}

// The same while another thread maps beside it: near the time alone when the
// machine gives the pass's helper a core of its own, as the pass's figure
// assumes; on a host that shares cores between its guests it may not.
void BM_MappingBesideAnother(benchmark::State &state)
{
    std::atomic<bool> stop{false};
    std::thread other([&] {
        TViewParameters view;
        view.Read(TDialogViewAccess::Get(), TPlotGeometry::XSpan, TPlotGeometry::YSpan);
        const TPlotMapping mapping(view);
        std::vector<TCanvas::TMarkedPoint> block(Rows);
        while (!stop.load(std::memory_order_relaxed))
            for (int r = 0; r < Period; ++r) {
                std::size_t mapped = 0;
                mapping.Map(Form1->Samples[r], 1, Rows, block.data(), mapped);
                benchmark::DoNotOptimize(block.data());
            }
    });
    MapAlone(state, false);
    stop = true;
    other.join();
}

void BM_MappingAloneSse2(benchmark::State &state)
{
    MapAlone(state, true);
}

// What a pass of 1 M points spends yielding: one message processing per curve.
void BM_YieldsOfAPass(benchmark::State &state)
{
    StartProgram();
    Form2->Visible = true;
    for (auto _ : state)
        for (int curve = 0; curve < Curves; ++curve)
            Application->ProcessMessages();
}

void Sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(Period)->Arg(Records)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
}
BENCHMARK(BM_PlotPass)->Apply(Sizes);
BENCHMARK(BM_RasterAlone)->Apply(Sizes);
BENCHMARK(BM_RasterBatch)->Apply(Sizes);
BENCHMARK(BM_PassAndBatch)->Apply(Sizes);
BENCHMARK(BM_MappingAlone)->Apply(Sizes);
BENCHMARK(BM_FitAll)->Apply(Sizes);
BENCHMARK(BM_FitWalkedInExtendedPrecision)->Apply(Sizes);
BENCHMARK(BM_MappingBesideAnother)->Arg(Period)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_MappingAloneSse2)->Arg(Period)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_YieldsOfAPass)->Unit(benchmark::kMillisecond);

class TSummary : public TRunTimes {
  public:
    void Print() const
    {
        std::printf("\nms per pass (median / fastest of the runs) and ratios:\n");
        for (const char *size : {"100", "1000"}) {
            const double pass = Median("BM_PlotPass", size), alone = Median("BM_RasterAlone", size),
                         batch = Median("BM_RasterBatch", size);
            std::printf("%5s records: pass %.1f / %.1f, raster alone %.1f / %.1f, raster batch %.1f / %.1f, "
                        "mapping alone %.1f / %.1f\n",
                        size, pass, Fastest("BM_PlotPass", size), alone, Fastest("BM_RasterAlone", size),
                        batch, Fastest("BM_RasterBatch", size), Median("BM_MappingAlone", size),
                        Fastest("BM_MappingAlone", size));
            std::printf("  pass / raster alone: median %.2f, fastest %.2f; pass / raster batch: median %.2f, "
                        "fastest %.2f\n",
                        pass / alone, Fastest("BM_PlotPass", size) / Fastest("BM_RasterAlone", size),
                        pass / batch, Fastest("BM_PlotPass", size) / Fastest("BM_RasterBatch", size));
        }
        for (const auto &[records, ratios] : pairRatios)
            std::printf(
                "%5lld records, a pass and a raster batch in pairs: pass / raster batch, median of %zu "
                "pairs %.2f, quartiles %.2f and %.2f\n",
                static_cast<long long>(records), ratios.size(), Quantile(ratios, 0.5), Quantile(ratios, 0.25),
                Quantile(ratios, 0.75));
        std::printf(
            "mapping 1 M points beside another thread: %.2f x the time alone (near 1: the helper had a core "
            "of its own)\n",
            Median("BM_MappingBesideAnother", "100") / Median("BM_MappingAlone", "100"));
        for (const auto &[size, points] : {std::pair{"100", "1 M"}, std::pair{"1000", "10 M"}}) {
            const double fit = Median("BM_FitAll", size), pass = Median("BM_PlotPass", size);
            std::printf(
                "fit all over %s points: %.1f ms, %.3f of a pass (goal: at most 0.1); the walk of every "
                "sample in extended precision, as it was: %.1f ms\n",
                points, fit, fit / pass, Median("BM_FitWalkedInExtendedPrecision", size));
        }
        std::printf("10 M / 1 M points, pass: median %.2f, fastest %.2f (linear: 10)\n",
                    Median("BM_PlotPass", "1000") / Median("BM_PlotPass", "100"),
                    Fastest("BM_PlotPass", "1000") / Fastest("BM_PlotPass", "100"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    return TRunTimes::Main<TSummary>(argc, argv);
}
