#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FloatRules.h"
#include "TCanvas.h"
#include "TPlotGeometry.h"
#include "TViewParameters.h"

// Where the plot pass puts a sample (Abscissa, Value) under a view: the value
// scaled and rounded to a float, then the point's column and row and its
// marker's box, each truncated toward zero from extended precision, as
// TPlotGeometry describes them. Most points take a faster road to the same
// integers: the corners derived from the point, and blocks mapped four at a
// time in double precision where that provably truncates the same. Why that
// holds is in docs/plot-mapping.md.
class TPlotMapping {
  public:
    explicit TPlotMapping(const TViewParameters &View)
        : xStart_(View.XStart), xZoom_(View.XZoom), yStart_(View.YStart), yZoom_(View.YZoom)
    {
    }

    // Fills Out; true when the point is past the right-hand limit (dx > XSpan)
    // that ends its curve after it. A value beyond the float range once
    // scaled raises EOverflow.
    bool Map(float Abscissa, float Value, TCanvas::TMarkedPoint &Out) const
    {
        const float y = StoreSingle(G::Scaled(Value));
        const long double dx = (static_cast<long double>(Abscissa) - xStart_) * xZoom_;
        const long double dy = (static_cast<long double>(y) - yStart_) * yZoom_;
        // Near the canvas no coordinate can leave the 32-bit range, so the
        // range checks of the general truncation are needed only far from it.
        if (std::fabs(dx) + std::fabs(dy) < 1e9L) [[likely]] {
            const int x = static_cast<int>(dx + G::OriginColumn);
            const int row = static_cast<int>(G::BaselineRow - dy);
            if (x >= 4 && SameHighestBit(x - 3, x + 3) && row >= 2 && SameHighestBit(row, row + 2)) [[likely]]
                Out = {{x, row}, {x - reach, row + reach, x + reach, row - reach}};
            else
                Out = General(dx, dy, [](long double v) { return static_cast<int>(v); });
        } else {
            Out = General(dx, dy, TruncToInt);
        }
        return dx > G::XSpan;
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
    using G = TPlotGeometry;
    static constexpr int reach = G::MarkerReach;
    float xStart_, xZoom_, yStart_, yZoom_;
    mutable std::size_t onePointMaps_ = 0;

    // For 0 < a <= b.
    static bool SameHighestBit(int a, int b) { return (a ^ b) < a; }

    template <class TTruncate>
    static TCanvas::TMarkedPoint General(long double dx, long double dy, TTruncate truncate)
    {
        const long double column = dx + G::OriginColumn, row = G::BaselineRow - dy;
        return {{truncate(column), truncate(row)},
                {truncate(dx + (G::OriginColumn - reach)), truncate(row + reach),
                 truncate(dx + (G::OriginColumn + reach)), truncate(row - reach)}};
    }
};
