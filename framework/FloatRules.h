#pragma once

#include <climits>
#include <cmath>

// The program's floating-point model: view values are kept as 32-bit floats, and arithmetic between them
// is done in long double (80-bit extended precision on x86-64). The operations that unmasked hardware
// exceptions would stop are made explicit here, so callers get the framework's errors instead of silent
// infinities and NaNs.

// Rounds to float. A finite value whose rounded magnitude is beyond FLT_MAX raises EOverflow; values too
// small become subnormal or zero silently; infinities and NaN (which only come from data) pass unchanged.
inline float StoreSingle(long double value);

// a / b in long double. b == 0 raises EZeroDivide for any a != 0 (infinite a included) and EInvalidOp for
// a == 0; inf / inf raises EInvalidOp; finite operands whose quotient is beyond the long double range raise
// EOverflow. A NaN operand gives NaN without an error.
long double Divide(long double a, long double b);

// Truncation toward zero to a 32-bit integer. Values outside the range saturate to INT_MIN / INT_MAX and
// NaN gives 0, so no input is undefined behaviour. Inline: it runs once per plotted pixel.
inline int TruncToInt(long double value)
{
    // Everything in (INT_MIN - 1, INT_MAX + 1) truncates into range; NaN fails both comparisons.
    if (value > -2147483649.0L && value < 2147483648.0L) [[likely]]
        return static_cast<int>(value);
    if (value > 0) return INT_MAX;
    if (value < 0) return INT_MIN;
    return 0;
}

// Values past this round to infinity: round-to-nearest sends everything from FLT_MAX + half an ulp upwards
// there; the halfway point itself ties to the even neighbour, 2^128, because FLT_MAX has an odd significand.
constexpr long double FloatOverflowThreshold = 0x1p128L - 0x1p103L;

// The rare paths of StoreSingle: overflow, infinities and NaN.
float StoreSingleOutOfRange(long double value);

inline float StoreSingle(long double value)
{
    if (std::fabs(value) < FloatOverflowThreshold) [[likely]]
        return static_cast<float>(value);
    return StoreSingleOutOfRange(value);
}
