// The plot pass paints one short segment and one 4 x 4 marker per sample, in
// pmNotCopy with a white brush. These benchmarks measure such pairs on the
// 800 x 600 plot bitmap; items_per_second counts pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "TCanvas.h"

namespace {

constexpr int Width = 800;
constexpr int Height = 600;

// A random walk of steps 1 to 3 pixels long (along the longer axis), kept
// inside the bitmap.
std::vector<TPoint> Walk(std::size_t count)
{
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> length(1, 3);
    std::uniform_int_distribution<int> other(-3, 3);
    std::uniform_int_distribution<int> coin(0, 3);
    std::vector<TPoint> points;
    points.reserve(count);
    TPoint p{Width / 2, Height / 2};
    while (points.size() < count) {
        const int major = length(random) * (coin(random) & 1 ? 1 : -1);
        const int minor = std::clamp(other(random), -std::abs(major), std::abs(major));
        TPoint next = coin(random) & 2 ? TPoint{p.X + major, p.Y + minor} : TPoint{p.X + minor, p.Y + major};
        if (next.X < 0 || next.X >= Width || next.Y < 0 || next.Y >= Height) continue;
        p = next;
        points.push_back(p);
    }
    return points;
}

void SegmentsWithMarkers(benchmark::State &state, TPenStyle style)
{
    const std::vector<TPoint> points = Walk(1 << 16);
    TBitmap bitmap(Width, Height);
    TCanvas canvas(bitmap);
    long changes = 0;
    canvas.OnChange = [&changes] { ++changes; }; // the display marks itself dirty here
    canvas.Brush->Color = clWhite;
    canvas.Pen->Color = TColor(0x5A3C1E);
    canvas.Pen->Mode = pmNotCopy;
    canvas.Pen->Style = style;
    canvas.MoveTo(points[0].X, points[0].Y);
    std::size_t i = 1;
    for (auto _ : state) {
        const TPoint p = points[i];
        canvas.LineTo(p.X, p.Y);
        canvas.Ellipse(p.X - 2, p.Y + 2, p.X + 2, p.Y - 2);
        if (++i == points.size()) {
            i = 1;
            canvas.MoveTo(points[0].X, points[0].Y);
        }
    }
    benchmark::DoNotOptimize(changes);
    benchmark::DoNotOptimize(bitmap.Bits()[Width * 300 + 400]);
    state.SetItemsProcessed(state.iterations());
}

void BM_SegmentAndMarker(benchmark::State &state)
{
    SegmentsWithMarkers(state, psSolid);
}
void BM_SegmentAndMarkerDotted(benchmark::State &state)
{
    SegmentsWithMarkers(state, psDot);
}

// A diagonal across the bitmap, from edge to edge, and the same line
// continued two billion pixels beyond both edges: clipped arithmetically, the
// long one should cost about as much as the short one.
void LineAcross(benchmark::State &state, int reach)
{
    TBitmap bitmap(Width, Height);
    TCanvas canvas(bitmap);
    canvas.Pen->Mode = pmNot;
    for (auto _ : state) {
        canvas.MoveTo(100 - reach, -reach);
        canvas.LineTo(700 + reach, 600 + reach);
    }
    benchmark::DoNotOptimize(bitmap.Bits()[0]);
    state.SetItemsProcessed(state.iterations());
}

void BM_LineAcross(benchmark::State &state)
{
    LineAcross(state, 0);
}
void BM_HugeLineAcross(benchmark::State &state)
{
    LineAcross(state, 2000000000);
}

} // namespace

BENCHMARK(BM_SegmentAndMarker);
BENCHMARK(BM_SegmentAndMarkerDotted);
BENCHMARK(BM_LineAcross);
BENCHMARK(BM_HugeLineAcross);

BENCHMARK_MAIN();
