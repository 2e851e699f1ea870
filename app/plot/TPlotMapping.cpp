#include "TPlotMapping.h"

#include <algorithm>
#include <cstdint>

// The vectors never cross a function boundary that is not inlined.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

using G = TPlotGeometry;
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
    // Exact in double: a float's 24 bits times the scale's 19.
    const TDoubles scaled = __builtin_convertvector(value, TDoubles) * double(G::ValueScale);
    const TMask inRange = Abs(scaled) < static_cast<double>(FloatOverflowThreshold);
    const TDoubles y =
        __builtin_convertvector(__builtin_convertvector(Keep(inRange, scaled), TFloats), TDoubles);

    const TDoubles d = a - xStart;
    const TMask dExact = SumError(a, -xStart, d) == 0;
    const TDoubles p = d * xZoom;
    const TMask pExact = dExact & ShortSignificand(d);
    constexpr double origin = G::OriginColumn;
    const TDoubles q = p + origin;
    const TDoubles originLanes = {origin, origin, origin, origin};
    const TMask qExact = pExact & (SumError(p, originLanes, q) == 0);
    const TMask xApart = Apart(q, (Abs(p) + Abs(q)) * ulps);
    const TMask xFast = xApart | (qExact & (Abs(q) < 0x1p30));
    const TMask stopFast = (Abs(p - double(G::XSpan)) > Abs(p) * ulps) | pExact;

    // Rows on whole pixels are rare, so exactness is not looked for here.
    const TDoubles f = (y - yStart) * yZoom;
    const TDoubles s = double(G::BaselineRow) - f;
    const TMask rowFast = Apart(s, (Abs(f) + Abs(s)) * ulps);

    const TMask fast = inRange & xFast & stopFast & rowFast;
    return {__builtin_convertvector(Keep(fast, q), TInts), __builtin_convertvector(Keep(fast, s), TInts),
            fast, p > double(G::XSpan), xApart};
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

static_assert(sizeof(TCanvas::TMarkedPoint) == 6 * sizeof(std::int32_t));

using TEightInts = std::int32_t __attribute__((vector_size(32)));

// Four points with derived corners, three whole vectors: each point the pair
// (x, row), then (x - m, row + m) and (x + m, row - m), m the marker's reach.
[[gnu::always_inline]] inline void WriteFour(TInts x, TInts row, TCanvas::TMarkedPoint *out)
{
    constexpr int m = G::MarkerReach;
    const TEightInts both = __builtin_shufflevector(x, row, 0, 1, 2, 3, 4, 5, 6, 7);
    const TEightInts first =
        __builtin_shufflevector(both, both, 0, 4, 0, 4, 0, 4, 1, 5) + TEightInts{0, 0, -m, m, m, -m, 0, 0};
    const TEightInts second =
        __builtin_shufflevector(both, both, 1, 5, 1, 5, 2, 6, 2, 6) + TEightInts{-m, m, m, -m, 0, 0, -m, m};
    const TEightInts third =
        __builtin_shufflevector(both, both, 2, 6, 3, 7, 3, 7, 3, 7) + TEightInts{m, -m, 0, 0, -m, m, m, -m};
    char *const bytes = reinterpret_cast<char *>(out);
    __builtin_memcpy(bytes, &first, sizeof first);
    __builtin_memcpy(bytes + 32, &second, sizeof second);
    __builtin_memcpy(bytes + 64, &third, sizeof third);
}

[[gnu::always_inline]] inline bool MapBlock(const TPlotMapping &mapping, const TViewLanes &view,
                                            const float *const *rows, int column, std::size_t count,
                                            TCanvas::TMarkedPoint *out, std::size_t &mapped,
                                            std::size_t &onePoint)
{
    // Four points at a time, written as derived; a group with a point the
    // double arithmetic does not settle, or one past the limit, is then
    // gone through in order, where the one-point path stops and raises.
    TCanvas::TMarkedPoint tail[Lanes];
    for (std::size_t first = 0; first < count; first += Lanes) {
        // The last lanes repeat the last point, and go to the tail.
        const std::size_t last = count - 1;
        const float *const r0 = rows[first];
        const float *const r1 = rows[first + 1 < last ? first + 1 : last];
        const float *const r2 = rows[first + 2 < last ? first + 2 : last];
        const float *const r3 = rows[first + 3 < last ? first + 3 : last];
        const TLanes lanes = MapLanes(TFloats{r0[0], r1[0], r2[0], r3[0]},
                                      TFloats{r0[column], r1[column], r2[column], r3[column]}, view.XStart,
                                      view.XZoom, view.YStart, view.YZoom);
        const TInts ok = __builtin_convertvector(lanes.Fast, TInts) &
                         Derivable(lanes.X, lanes.Row, __builtin_convertvector(lanes.XApart, TInts));
        const TInts special = ~ok | __builtin_convertvector(lanes.Stop, TInts);
        const bool whole = first + Lanes <= count;
        TCanvas::TMarkedPoint *const group = whole ? out + first : tail;
        WriteFour(lanes.X, lanes.Row, group);
        const std::size_t points = whole ? Lanes : count - first;
        if ((special[0] | special[1] | special[2] | special[3]) != 0) [[unlikely]] {
            for (std::size_t i = 0; i < points; ++i) {
                bool stop = lanes.Stop[i] != 0;
                if (ok[i] == 0) {
                    const float *const r = rows[first + i];
                    mapped = first + i; // if it raises
                    if (!whole) std::copy(tail, tail + i, out + first);
                    stop = mapping.Map(r[0], r[column], group[i]);
                    ++onePoint;
                }
                if (stop) {
                    mapped = first + i + 1;
                    if (!whole) std::copy(tail, tail + i + 1, out + first);
                    return true;
                }
            }
        }
        if (!whole) std::copy(tail, tail + points, out + first);
    }
    mapped = count;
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
