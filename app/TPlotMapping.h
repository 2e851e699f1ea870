#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FloatRules.h"
#include "TCanvas.h"
#include "TViewParameters.h"

// Where the plot pass puts a sample (Abscissa, Value) under a view: the value
// is scaled, y = Value x 3.0 x 100000.0 rounded to a float, then
//   column trunc(dx + 10) and row trunc(500 - dy), the marker's box from
//   (trunc(dx + 8), trunc(500 - dy + 2)) to (trunc(dx + 12), trunc(500 - dy - 2)),
// with dx = (Abscissa - X start) x X zoom and dy = (y - Y start) x Y zoom in
// extended precision, each truncation toward zero.
//
// Each truncation of an extended value goes through memory, and six of them
// were a third of a plot pass, so the marker's corners are derived from the
// point wherever that gives the same integers:
// when dx + 8, dx + 10 and dx + 12 lie in one binade [2^e, 2^(e+1)), rounding
// each sum to that binade's grid moves with the sum (2 is an even number of
// grid steps), so trunc(dx + 8) and trunc(dx + 12) are the column minus and
// plus 2. That holds when column - 3 >= 1 and column + 3 have the same
// highest bit. On the rows, s = 500 - dy is rounded once and s - 2, s + 2 are
// then exact while they stay below the next power of two above s: for
// row >= 2, trunc(s - 2) is row - 2 always and trunc(s + 2) is row + 2 when
// row and row + 2 have the same highest bit. Every other point takes the
// general path.
//
// A block of points is mapped in double precision first, four at a time,
// and a point keeps that result only where it provably truncates the same.
// With u = 2^-53, D = Abscissa - X start, P = D x X zoom, Q = P + 10 exact,
// d, p, q the doubles: d = D(1 + e1), p = d X zoom (1 + e2), q = (p + 10)(1 +
// e3) with |e| <= u (no double can underflow or overflow here: floats'
// differences and products lie in [2^-298, 2^257]), so |q - Q| <= 2u|P| +
// u|p + 10| (+ u^2 terms) <= (2u + u^2)(1 + 3u)|p| + u(1 + u)|q|; extended
// precision has the same with 2^-64 for u. When |q| < 2^30 lies farther than
// 4u (|p| + |q|) from every integer (twice the sum of both bounds), no integer
// separates q from the extended value, and the truncations agree; the same
// for s = 500 - f with f = (y - Y start) x Y zoom, and for p against 750 with
// 4u|p|. When no step of dx rounded in double (error-free sums, and a
// difference with at most 29 significant bits times the float zoom), none
// did in extended precision either, and the results agree even on a whole
// pixel, as on a grid of abscissas. y itself is exact in double (24 + 19
// bits) and rounds once to float either way. Where x is settled by the
// bound, the unrounded extended sum p' + 10 lies more than half of it from
// every integer, and so do p' + 8 and p' + 12, whose own rounding (2^-64 of
// at most twice |p| + |q| >= 10) cannot reach one: their truncations are
// x - 2 and x + 2 whenever x <= -2 or x >= 2 keeps them on x's side of 0. The
// same for rows (|f| + |s| >= 500). Every other point, and every
// value that does not scale into the float range, takes the one-point path.
class TPlotMapping {
  public:
    explicit TPlotMapping(const TViewParameters &View)
        : xStart_(View.XStart), xZoom_(View.XZoom), yStart_(View.YStart), yZoom_(View.YZoom)
    {
    }

    // Fills Out; true when the point is past the right-hand limit (dx > 750)
    // that ends its curve after it. A value beyond the float range once
    // scaled raises EOverflow.
    bool Map(float Abscissa, float Value, TCanvas::TMarkedPoint &Out) const
    {
        const float y = StoreSingle(static_cast<long double>(Value) * 3.0L * 100000.0L);
        const long double dx = (static_cast<long double>(Abscissa) - xStart_) * xZoom_;
        const long double dy = (static_cast<long double>(y) - yStart_) * yZoom_;
        // Near the canvas no coordinate can leave the 32-bit range, so the
        // range checks of the general truncation are needed only far from it.
        if (std::fabs(dx) + std::fabs(dy) < 1e9L) [[likely]] {
            const int x = static_cast<int>(dx + 10.0L);
            const int row = static_cast<int>(500.0L - dy);
            if (x >= 4 && SameHighestBit(x - 3, x + 3) && row >= 2 && SameHighestBit(row, row + 2)) [[likely]]
                Out = {{x, row}, {x - 2, row + 2, x + 2, row - 2}};
            else
                Out = General(dx, dy, [](long double v) { return static_cast<int>(v); });
        } else {
            Out = General(dx, dy, TruncToInt);
        }
        return dx > 750.0L;
    }

    // Maps Rows[i][0], Rows[i][Column] for i from 0 to Count - 1 into Out, as
    // Map one point after the other, up to and including the first point past
    // the right-hand limit; true when it stopped there. Mapped counts the
    // points written, also when a sample raises EOverflow.
    bool Map(const float *const *Rows, int Column, std::size_t Count, TCanvas::TMarkedPoint *Out,
             std::size_t &Mapped) const;

    // The same with a chosen way: point after point in extended precision
    // (the pass's choice without AVX2: SSE2's narrower vectors and 64-bit
    // masks made the block mapping twice as slow as that), or the block
    // mapping on SSE2 or AVX2 (only where the processor has it, else SSE2).
    enum class TUnit { OnePoint, Sse2, Avx2 };
    bool Map(TUnit Unit, const float *const *Rows, int Column, std::size_t Count, TCanvas::TMarkedPoint *Out,
             std::size_t &Mapped) const;
    static bool HasAvx2();
    // Whether Other maps every sample as this does.
    bool SameView(const TPlotMapping &Other) const
    {
        return std::bit_cast<std::uint32_t>(xStart_) == std::bit_cast<std::uint32_t>(Other.xStart_) &&
               std::bit_cast<std::uint32_t>(xZoom_) == std::bit_cast<std::uint32_t>(Other.xZoom_) &&
               std::bit_cast<std::uint32_t>(yStart_) == std::bit_cast<std::uint32_t>(Other.yStart_) &&
               std::bit_cast<std::uint32_t>(yZoom_) == std::bit_cast<std::uint32_t>(Other.yZoom_);
    }
    // How many points of the blocks mapped so far took the one-point path.
    std::size_t OnePointMaps() const { return onePointMaps_; }

  private:
    float xStart_, xZoom_, yStart_, yZoom_;
    mutable std::size_t onePointMaps_ = 0;

    // For 0 < a <= b.
    static bool SameHighestBit(int a, int b) { return (a ^ b) < a; }

    template <class TTruncate>
    static TCanvas::TMarkedPoint General(long double dx, long double dy, TTruncate truncate)
    {
        return {{truncate(dx + 10.0L), truncate(500.0L - dy)},
                {truncate(dx + 8.0L), truncate(500.0L - dy + 2.0L), truncate(dx + 12.0L),
                 truncate(500.0L - dy - 2.0L)}};
    }
};
