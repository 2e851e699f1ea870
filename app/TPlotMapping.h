#pragma once

#include <cmath>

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

  private:
    float xStart_, xZoom_, yStart_, yZoom_;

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
