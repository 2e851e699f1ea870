#pragma once

#include <optional>

#include "String.h"

// The view a plot pass used, read back from the caption it gave the plot
// window (each value there has all the digits of its 32-bit float), with the
// pass's mapping between canvas pixels and the file's own units: x is the
// abscissa, y the value as the file holds it (a canvas row's scaled value
// divided by 300000).
struct TPlotView {
    float XStart = 0, YStart = 0, XZoom = 1, YZoom = 1;

    static constexpr long double Scale = 300000.0L;
    // The plot area: columns 10 to 760, rows 500 (Y start) up to 0.
    static constexpr int Left = 10, Right = 760, Bottom = 500, Top = 0;

    // Null for a caption no plot pass wrote.
    static std::optional<TPlotView> FromCaption(const String &Caption);

    long double X(long double Column) const { return (Column - Left) / XZoom + XStart; }
    long double ScaledY(long double Row) const { return (Bottom - Row) / YZoom + YStart; }
    long double Y(long double Row) const { return ScaledY(Row) / Scale; }
    long double Column(long double X) const { return Left + (X - XStart) * XZoom; }
    long double Row(long double Y) const { return Bottom - (Y * Scale - YStart) * YZoom; }

    // A read-out number: at most 7 significant digits, exponent form (1.5E-7)
    // far from 1.
    static String Number(long double Value);
};
