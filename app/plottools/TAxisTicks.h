#pragma once

#include <vector>

#include "String.h"

// The marks along one axis of the plot: values at a "nice" step (1, 2 or 5
// times a power of ten), 4 to 10 of them over the visible range, each with
// a label of the fewest digits that tell it from its neighbours; very large
// or small values in exponent form (1.5E-7).
struct TAxisTicks {
    long double Step = 0;
    std::vector<long double> Values;
    std::vector<String> Labels;

    // The ticks inside Low..High (either order). A range of one value gives
    // one tick at it; a range that is not finite, or too narrow for its
    // offset to be told apart in extended precision, gives none.
    static TAxisTicks Choose(long double Low, long double High);
    // A value in the same label style at a given step's power of ten.
    static String Label(long double Value, int StepExponent, bool Exponent);
};
