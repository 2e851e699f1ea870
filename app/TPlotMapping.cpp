#include "TPlotMapping.h"

#include <cstdint>

// The vectors never cross a function boundary that is not inlined.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

using TDoubles = double __attribute__((vector_size(32)));
using TFloats = float __attribute__((vector_size(16)));
using TMask = std::int64_t __attribute__((vector_size(32)));
using TInts = std::int32_t __attribute__((vector_size(16)));

constexpr int Lanes = 4;

[[gnu::always_inline]] inline TDoubles Abs(TDoubles v)
{
    return reinterpret_cast<TDoubles>(reinterpret_cast<TMask>(v) & INT64_MAX);
}

// Zero where the mask is clear, so that every lane converts safely.
[[gnu::always_inline]] inline TDoubles Keep(TMask mask, TDoubles v)
{
    return reinterpret_cast<TDoubles>(reinterpret_cast<TMask>(v) & mask);
}

// Knuth's two-sum: the rounding error of s = a + b, exact in round-to-nearest.
[[gnu::always_inline]] inline TDoubles SumError(TDoubles a, TDoubles b, TDoubles s)
{
    const TDoubles bb = s - a;
    const TDoubles aa = s - bb;
    return (a - aa) + (b - bb);
}

// A factor with at most 29 significant bits times a float is exact.
[[gnu::always_inline]] inline TMask ShortSignificand(TDoubles v)
{
    return (reinterpret_cast<TMask>(v) & 0xFFFFFF) == 0;
}

// True where no integer lies within Bound of v, |v| < 2^30.
[[gnu::always_inline]] inline TMask Apart(TDoubles v, TDoubles bound)
{
    constexpr double round = 0x1.8p52; // adding and removing it rounds to an integer
    const TDoubles nearest = (v + round) - round;
    return (Abs(v - nearest) > bound) & (Abs(v) < 0x1p30);
}

struct TViewLanes {
    TDoubles XStart, XZoom, YStart, YZoom;
};

struct TLanes {
    TInts X, Row;
    TMask Fast, Stop;
    // Where x was settled by the bound, not by exact arithmetic.
    TMask XApart;
};

// Which lanes the double arithmetic settles, and their column, row and stop.
[[gnu::always_inline]] inline TLanes MapLanes(TFloats abscissa, TFloats value, TDoubles xStart,
                                              TDoubles xZoom, TDoubles yStart, TDoubles yZoom)
{
    constexpr double ulps = 0x1p-51; // 4u
    const TDoubles a = __builtin_convertvector(abscissa, TDoubles);
    const TDoubles scaled = __builtin_convertvector(value, TDoubles) * 300000.0;
    const TMask inRange = Abs(scaled) < static_cast<double>(FloatOverflowThreshold);
    const TDoubles y =
        __builtin_convertvector(__builtin_convertvector(Keep(inRange, scaled), TFloats), TDoubles);

    const TDoubles d = a - xStart;
    const TMask dExact = SumError(a, -xStart, d) == 0;
    const TDoubles p = d * xZoom;
    const TMask pExact = dExact & ShortSignificand(d);
    const TDoubles q = p + 10.0;
    const TDoubles ten = {10.0, 10.0, 10.0, 10.0};
    const TMask qExact = pExact & (SumError(p, ten, q) == 0);
    const TMask xApart = Apart(q, (Abs(p) + Abs(q)) * ulps);
    const TMask xFast = xApart | (qExact & (Abs(q) < 0x1p30));
    const TMask stopFast = (Abs(p - 750.0) > Abs(p) * ulps) | pExact;

    // Rows on whole pixels are rare, so exactness is not looked for here.
    const TDoubles f = (y - yStart) * yZoom;
    const TDoubles s = 500.0 - f;
    const TMask rowFast = Apart(s, (Abs(f) + Abs(s)) * ulps);

    const TMask fast = inRange & xFast & stopFast & rowFast;
    return {__builtin_convertvector(Keep(fast, q), TInts), __builtin_convertvector(Keep(fast, s), TInts),
            fast, p > 750.0, xApart};
}

// Where the corners derive from the point (see the header): in any case
// where x >= 4 and x - 3, x + 3 have the same highest bit; where x is apart
// from the pixel edges, wherever the corners lie on the same side of 0 as x.
// Rows are always apart.
[[gnu::always_inline]] inline TInts Derivable(TInts x, TInts row, TInts xApart)
{
    const TInts below = x - 3;
    const TInts xBinade = (x >= 4) & ((below ^ (x + 3)) < below);
    return (xBinade | (xApart & ((x >= 2) | (x <= -2)))) & ((row >= 2) | (row <= -2));
}

constexpr std::size_t Chunk = 256;

static_assert(sizeof(TCanvas::TMarkedPoint) == 6 * sizeof(std::int32_t));

// Four points with derived corners: each the pair (x, row), then (x - 2,
// row + 2) and (x + 2, row - 2).
[[gnu::always_inline]] inline void WriteFour(const std::int32_t *x, const std::int32_t *row,
                                             TCanvas::TMarkedPoint *out)
{
    TInts xs, rows;
    __builtin_memcpy(&xs, x, sizeof xs);
    __builtin_memcpy(&rows, row, sizeof rows);
    const TInts low = {-2, 2, -2, 2}, high = {2, -2, 2, -2};
    char *const bytes = reinterpret_cast<char *>(out);
    for (int half = 0; half < 2; ++half) {
        const TInts pairs = half == 0 ? __builtin_shufflevector(xs, rows, 0, 4, 1, 5)
                                      : __builtin_shufflevector(xs, rows, 2, 6, 3, 7);
        const TInts lows = pairs + low, highs = pairs + high;
        for (int k = 0; k < 2; ++k) {
            char *const point = bytes + (2 * half + k) * sizeof(TCanvas::TMarkedPoint);
            __builtin_memcpy(point, reinterpret_cast<const char *>(&pairs) + 8 * k, 8);
            __builtin_memcpy(point + 8, reinterpret_cast<const char *>(&lows) + 8 * k, 8);
            __builtin_memcpy(point + 16, reinterpret_cast<const char *>(&highs) + 8 * k, 8);
        }
    }
}

[[gnu::always_inline]] inline bool MapBlock(const TPlotMapping &mapping, const TViewLanes &view,
                                            const float *const *rows, int column, std::size_t count,
                                            TCanvas::TMarkedPoint *out, std::size_t &mapped,
                                            std::size_t &onePoint)
{
    std::size_t done = 0;
    mapped = 0;
    // Each chunk in two loops: the lanes without a branch, then the points in
    // order, which stop at the limit and raise where the one-point path does.
    alignas(32) std::int32_t xs[Chunk], rowsOf[Chunk], fast[Chunk], stops[Chunk];
    for (std::size_t begin = 0; begin < count; begin += Chunk) {
        const std::size_t points = count - begin < Chunk ? count - begin : Chunk;
        for (std::size_t first = 0; first < points; first += Lanes) {
            // The last lanes repeat the chunk's last point.
            const std::size_t last = points - 1;
            const float *const r0 = rows[begin + first];
            const float *const r1 = rows[begin + (first + 1 < last ? first + 1 : last)];
            const float *const r2 = rows[begin + (first + 2 < last ? first + 2 : last)];
            const float *const r3 = rows[begin + (first + 3 < last ? first + 3 : last)];
            const TLanes lanes = MapLanes(TFloats{r0[0], r1[0], r2[0], r3[0]},
                                          TFloats{r0[column], r1[column], r2[column], r3[column]},
                                          view.XStart, view.XZoom, view.YStart, view.YZoom);
            const TInts ok = __builtin_convertvector(lanes.Fast, TInts) &
                             Derivable(lanes.X, lanes.Row, __builtin_convertvector(lanes.XApart, TInts));
            const TInts stop = __builtin_convertvector(lanes.Stop, TInts);
            __builtin_memcpy(xs + first, &lanes.X, sizeof lanes.X);
            __builtin_memcpy(rowsOf + first, &lanes.Row, sizeof lanes.Row);
            __builtin_memcpy(fast + first, &ok, sizeof ok);
            __builtin_memcpy(stops + first, &stop, sizeof stop);
        }
        for (std::size_t i = 0; i < points; ++i) {
            if (i + Lanes <= points) {
                TInts ok, stop;
                __builtin_memcpy(&ok, fast + i, sizeof ok);
                __builtin_memcpy(&stop, stops + i, sizeof stop);
                if ((ok[0] & ok[1] & ok[2] & ok[3]) != 0 && (stop[0] | stop[1] | stop[2] | stop[3]) == 0) {
                    WriteFour(xs + i, rowsOf + i, out + begin + i);
                    i += Lanes - 1;
                    done += Lanes;
                    continue;
                }
            }
            TCanvas::TMarkedPoint &point = out[begin + i];
            bool stop;
            if (fast[i]) [[likely]] {
                const int x = xs[i], row = rowsOf[i];
                point = {{x, row}, {x - 2, row + 2, x + 2, row - 2}};
                stop = stops[i] != 0;
            } else {
                const float *const r = rows[begin + i];
                mapped = done; // if it raises
                stop = mapping.Map(r[0], r[column], point);
                ++onePoint;
            }
            ++done;
            if (stop) {
                mapped = done;
                return true;
            }
        }
        mapped = done;
    }
    return false;
}

} // namespace

#if defined(__x86_64__) || defined(__i386__)
#define TARNELL_AVX2 [[gnu::target("avx2")]]
#else
#define TARNELL_AVX2
#endif

bool TPlotMapping::HasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

namespace {

bool MapWithSse2(const TPlotMapping &mapping, const TViewLanes &view, const float *const *rows, int column,
                 std::size_t count, TCanvas::TMarkedPoint *out, std::size_t &mapped, std::size_t &onePoint)
{
    return MapBlock(mapping, view, rows, column, count, out, mapped, onePoint);
}

TARNELL_AVX2 bool MapWithAvx2(const TPlotMapping &mapping, const TViewLanes &view, const float *const *rows,
                              int column, std::size_t count, TCanvas::TMarkedPoint *out, std::size_t &mapped,
                              std::size_t &onePoint)
{
    return MapBlock(mapping, view, rows, column, count, out, mapped, onePoint);
}

} // namespace

bool TPlotMapping::Map(TUnit Unit, const float *const *Rows, int Column, std::size_t Count,
                       TCanvas::TMarkedPoint *Out, std::size_t &Mapped) const
{
    if (Unit == TUnit::OnePoint) {
        for (Mapped = 0; Mapped < Count;) {
            const bool stop = Map(Rows[Mapped][0], Rows[Mapped][Column], Out[Mapped]);
            ++Mapped;
            if (stop) return true;
        }
        return false;
    }
    const auto all = [](float v) {
        const double d = v;
        return TDoubles{d, d, d, d};
    };
    const TViewLanes view{all(xStart_), all(xZoom_), all(yStart_), all(yZoom_)};
    std::size_t onePoint = 0;
    const bool stop = Unit == TUnit::Avx2 && HasAvx2()
                          ? MapWithAvx2(*this, view, Rows, Column, Count, Out, Mapped, onePoint)
                          : MapWithSse2(*this, view, Rows, Column, Count, Out, Mapped, onePoint);
    onePointMaps_ += onePoint;
    return stop;
}

bool TPlotMapping::Map(const float *const *Rows, int Column, std::size_t Count, TCanvas::TMarkedPoint *Out,
                       std::size_t &Mapped) const
{
    return Map(HasAvx2() ? TUnit::Avx2 : TUnit::OnePoint, Rows, Column, Count, Out, Mapped);
}
