#include "FloatRules.h"

#include "Exception.h"

#include <cmath>

float StoreSingleOutOfRange(long double value)
{
    // Compare before converting: a finite value beyond the float range has no defined conversion.
    if (std::isfinite(value) && std::fabs(value) >= FloatOverflowThreshold) throw EOverflow();
    return static_cast<float>(value);
}

long double Divide(long double a, long double b)
{
    if (std::isnan(a) || std::isnan(b)) return a / b;
    if (b == 0) {
        if (a == 0) throw EInvalidOp();
        throw EZeroDivide();
    }
    if (std::isinf(a) && std::isinf(b)) throw EInvalidOp();
    const long double quotient = a / b;
    if (std::isinf(quotient) && std::isfinite(a)) throw EOverflow();
    return quotient;
}
