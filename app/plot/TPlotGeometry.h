#pragma once

#include <cmath>
#include <functional>

#include "TAxisScales.h"
#include "TViewParameters.h"

// The plot's geometry, the one place that names it: the canvas, where the
// view's starts sit, the value scale, the marker's box, and the mapping
// between canvas pixels and the file's units in both directions.
//
// An abscissa x goes to column OriginColumn + (x - X start) x X zoom; a
// value v is scaled to y = v x ValueScale, which goes to row BaselineRow -
// (y - Y start) x Y zoom. So Y start, Y end and Y zoom are in scaled units.
struct TPlotGeometry {
    // The bitmap the pass and Clear paint on.
    static constexpr int CanvasWidth = 800, CanvasHeight = 600;
    // The column of X start and the row of Y start.
    static constexpr int OriginColumn = 10, BaselineRow = 500;
    // The pixels an axis's range from start to end fills when its end is in force.
    static constexpr int XSpan = 750, YSpan = 500;
    // The plot area those spans give: columns Left to Right, rows Bottom up to Top.
    static constexpr int Left = OriginColumn, Right = OriginColumn + XSpan;
    static constexpr int Bottom = BaselineRow, Top = BaselineRow - YSpan;
    // Where the pass's label "X:" and the X start begin.
    static constexpr int LabelLeft = 10, LabelTop = 10;
    // The scale of a value, as the pass multiplies it: first by 3, then by 100000.
    static constexpr long double ValueScaleFactor = 3.0L, ValueScaleUnit = 100000.0L;
    static constexpr long double ValueScale = ValueScaleFactor * ValueScaleUnit;
    // A marker's box reaches this far from its point on every side.
    static constexpr int MarkerReach = 2;

    // A value as the pass scales it, in extended precision, not yet rounded.
    static long double Scaled(long double Value) { return Value * ValueScaleFactor * ValueScaleUnit; }

    // The inverse mapping, in extended precision and not rounded: the
    // abscissa of a column, the scaled value of a row, and the file's value
    // of a row. Divide is how the zoom divides: plainly (a zero zoom gives an
    // infinity) or by the floating-point rules that raise.
    template <class TDivide = std::divides<long double>>
    static long double X(const TViewParameters &View, long double Column, TDivide Divide = {})
    {
        return Divide(Column - OriginColumn, static_cast<long double>(View.XZoom)) + View.XStart;
    }
    template <class TDivide = std::divides<long double>>
    static long double ScaledY(const TViewParameters &View, long double Row, TDivide Divide = {})
    {
        return Divide(BaselineRow - Row, static_cast<long double>(View.YZoom)) + View.YStart;
    }
    static long double Y(const TViewParameters &View, long double Row)
    {
        return ScaledY(View, Row) / ValueScale;
    }

    // The forward mapping, not truncated: where the pass puts an abscissa and
    // a file's value.
    static long double Column(const TViewParameters &View, long double X)
    {
        return OriginColumn + (X - View.XStart) * View.XZoom;
    }
    static long double Row(const TViewParameters &View, long double Y)
    {
        return BaselineRow - (Y * ValueScale - View.YStart) * View.YZoom;
    }

    // The same under Scales: on a log axis log10 of the value, and of the
    // start, take the value's and the start's places, so the zoom is pixels
    // per decade. Values are in the same units as on a linear axis (Y start
    // and the scaled Y in scaled units); a log axis has no place for a value
    // that is not above 0 (NaN, or minus infinity for 0).
    static constexpr long double Decade = 10.0L;
    static long double X(const TViewParameters &View, TAxisScales Scales, long double Column)
    {
        if (!Scales.LogX) return X(View, Column);
        return std::pow(Decade, (Column - OriginColumn) / View.XZoom +
                                    std::log10(static_cast<long double>(View.XStart)));
    }
    static long double ScaledY(const TViewParameters &View, TAxisScales Scales, long double Row)
    {
        if (!Scales.LogY) return ScaledY(View, Row);
        return std::pow(Decade,
                        (BaselineRow - Row) / View.YZoom + std::log10(static_cast<long double>(View.YStart)));
    }
    static long double Y(const TViewParameters &View, TAxisScales Scales, long double Row)
    {
        return ScaledY(View, Scales, Row) / ValueScale;
    }
    static long double Column(const TViewParameters &View, TAxisScales Scales, long double X)
    {
        if (!Scales.LogX) return Column(View, X);
        return OriginColumn + LogOffset(X, View.XStart) * View.XZoom;
    }
    static long double Row(const TViewParameters &View, TAxisScales Scales, long double Y)
    {
        if (!Scales.LogY) return Row(View, Y);
        return BaselineRow - LogOffset(Y * ValueScale, View.YStart) * View.YZoom;
    }
    // How many decades Value lies above Start.
    static long double LogOffset(long double Value, float Start)
    {
        return std::log10(Value) - std::log10(static_cast<long double>(Start));
    }
};
