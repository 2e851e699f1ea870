#pragma once

#include "TAxisTicks.h"

// The marks along a log axis: at 1, 2 and 5 in each decade where 3 to 10 of
// them fit; else at decades (every 2nd, 5th, 10th... decade over a wide
// range); over less than a decade at the whole multiples of its power of ten
// or, narrower still, as on a linear axis. Labels in the file's units: plain
// from 0.01 to 5000, else mantissa and exponent (1e-3, 2e-3, 5e12).
struct TLogTicks {
    // The ticks inside Low..High (either order); none unless both are above
    // 0 and finite.
    static TAxisTicks Choose(long double Low, long double High);
    // The label of M x 10^K, M from 1 to 9.
    static String Label(int Mantissa, int Exponent);
};
