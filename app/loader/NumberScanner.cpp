#include "NumberScanner.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace Loader {

namespace {

locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

// "%d": white space, an optional sign, at least one digit; a value beyond 32
// bits saturates.
bool ScanInt(const char *p, int &value, const char **stop)
{
    while (IsSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (stop) *stop = p;
    if (!IsDigit(*p)) return false;
    std::int64_t magnitude = 0;
    const std::int64_t limit = negative ? -std::int64_t(INT_MIN) : INT_MAX;
    for (; IsDigit(*p); ++p)
        magnitude = std::min(magnitude * 10 + (*p - '0'), limit);
    value = int(negative ? -magnitude : magnitude);
    if (stop) *stop = p;
    return true;
}

// Any number text of the grammar, exactly as strtof rounds it.
float ConvertSlowly(const char *begin, const char *end)
{
    const char *digits = *begin == '+' ? begin + 1 : begin; // from_chars takes no '+'
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(digits, end, value);
    if (ec == std::errc() && ptr == end) return value;
    // Out of range (or anything unexpected): strtof gives the infinity or the
    // correctly rounded subnormal; the copy keeps it from reading on.
    const std::string text(begin, end);
    return strtof_l(text.c_str(), nullptr, CLocale());
}

namespace {

// The end of a run of digits from `p`, long ones by the table.
inline const char *SkipDigits(const char *p, RunIndex &runs)
{
    for (int i = 0; i < 32; ++i, ++p)
        if (!IsDigit(*p)) return p;
    return runs.Skip<DigitRun>(p);
}

// Enough significant digits that no point halfway between two floats, nor the
// edge of their range, lies between the digits kept and the exact value: those
// points have at most 113 significant digits. A further '1' stands for any
// nonzero digit beyond them.
constexpr std::int64_t KeptDigits = 128;
// Beyond these the value is infinite or zero whatever the digits.
constexpr std::int64_t ExponentBound = 99999;
constexpr std::int64_t ExplicitExponentBound = 1000000000000000; // 1e15

// The digits of a number text, located.
struct NumberParts {
    bool Negative;
    const char *IntegerBegin, *IntegerEnd;
    const char *FractionBegin, *FractionEnd; // both at IntegerEnd when there is no fraction
    const char *ExponentBegin, *ExponentEnd; // both null when there is no exponent
    bool NegativeExponent;
};

// A number text of any length as strtof rounds it, in time independent of the
// length of its runs of digits and zeros: its leading zeros skipped, its
// significant digits cut to KeptDigits with a sticky digit for the rest, and
// its exponent saturated far outside the float range.
[[gnu::noinline]] float ConvertLong(const NumberParts &n, RunIndex &runs)
{
    const std::int64_t integerCount = n.IntegerEnd - n.IntegerBegin;
    const char *digit = runs.Skip<ZeroRun>(n.IntegerBegin); // stops at the end of the digits at the latest
    bool inInteger = digit < n.IntegerEnd;
    std::int64_t leadingZeros = digit - n.IntegerBegin;
    if (!inInteger) {
        digit = n.FractionBegin < n.FractionEnd ? runs.Skip<ZeroRun>(n.FractionBegin) : n.FractionEnd;
        if (digit >= n.FractionEnd) return n.Negative ? -0.0f : 0.0f; // whatever the exponent
        leadingZeros = integerCount + (digit - n.FractionBegin);
    }
    std::int64_t exponent = 0;
    if (n.ExponentBegin) {
        const char *e = runs.Skip<ZeroRun>(n.ExponentBegin);
        if (n.ExponentEnd - e > 15) {
            exponent = ExplicitExponentBound;
        } else {
            for (; e < n.ExponentEnd; ++e)
                exponent = exponent * 10 + (*e - '0');
        }
        if (n.NegativeExponent) exponent = -exponent;
    }
    // The value is 0.<significant digits> x 10^exponent, so at least
    // 10^(exponent - 1) and below 10^exponent.
    exponent =
        std::clamp<std::int64_t>(integerCount - leadingZeros + exponent, -ExponentBound, ExponentBound);
    // At least 1e39 is beyond the largest float and its rounding margin;
    // below 1e-46 is less than half the smallest subnormal. Digit runs that a
    // damaged file makes into one number mostly end up here.
    if (exponent > 39)
        return n.Negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    if (exponent < -45) return n.Negative ? -0.0f : 0.0f;
    // 0.<significant digits>e<exponent>
    char text[KeptDigits + 40];
    int length = 0;
    if (n.Negative) text[length++] = '-';
    text[length++] = '0';
    text[length++] = '.';
    std::int64_t kept = 0;
    while (kept < KeptDigits) {
        if (inInteger && digit == n.IntegerEnd) {
            inInteger = false;
            digit = n.FractionBegin;
        }
        if (!inInteger && digit == n.FractionEnd) break;
        text[length++] = *digit++;
        ++kept;
    }
    if (kept == KeptDigits) {
        bool more = false;
        if (inInteger) {
            more = runs.Skip<ZeroRun>(digit) < n.IntegerEnd;
            digit = n.FractionBegin;
        }
        if (!more && digit < n.FractionEnd) more = runs.Skip<ZeroRun>(digit) < n.FractionEnd;
        if (more) text[length++] = '1';
    }
    text[length++] = 'e';
    const auto [end, ec] = std::to_chars(text + length, text + sizeof text - 1, exponent);
    (void)ec; // the buffer holds any bounded exponent
    *end = '\0';
    return strtof_l(text, nullptr, CLocale());
}

// Beyond this length a number text is converted by ConvertLong.
constexpr std::ptrdiff_t ShortText = 64;

} // namespace

const char *ScanFloatPlainly(const char *p, float &value, RunIndex &runs)
{
    const char *const begin = p;
    NumberParts n{};
    n.Negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    n.IntegerBegin = p;
    p = n.IntegerEnd = n.FractionBegin = n.FractionEnd = SkipDigits(p, runs);
    if (*p == '.' && (n.IntegerEnd > n.IntegerBegin || IsDigit(p[1]))) {
        n.FractionBegin = ++p;
        p = n.FractionEnd = SkipDigits(p, runs);
    }
    const std::int64_t integerDigits = n.IntegerEnd - n.IntegerBegin;
    const std::int64_t fractionDigits = n.FractionEnd - n.FractionBegin;
    if (integerDigits + fractionDigits == 0) return nullptr;
    if ((*p | 0x20) == 'e') {
        const char *q = p + 1;
        n.NegativeExponent = *q == '-';
        if (*q == '+' || *q == '-') ++q;
        if (IsDigit(*q)) {
            n.ExponentBegin = q;
            p = n.ExponentEnd = SkipDigits(q, runs);
        }
    }
    if (p - begin > ShortText) {
        value = ConvertLong(n, runs);
        return p;
    }
    std::uint64_t mantissa = 0; // wraps for long texts, which are converted slowly
    for (const char *d = n.IntegerBegin; d < n.IntegerEnd; ++d)
        mantissa = mantissa * 10 + unsigned(*d - '0');
    for (const char *d = n.FractionBegin; d < n.FractionEnd; ++d)
        mantissa = mantissa * 10 + unsigned(*d - '0');
    std::int64_t exponent = 0;
    for (const char *e = n.ExponentBegin; e && e < n.ExponentEnd; ++e)
        if (exponent < 1000000) exponent = exponent * 10 + (*e - '0');
    if (n.NegativeExponent) exponent = -exponent;
    if (integerDigits + fractionDigits > 19 ||
        !ConvertQuickly(mantissa, exponent - fractionDigits, n.Negative, value))
        value = ConvertSlowly(begin, p);
    return p;
}

#if defined(TARNELL_WIDE_SCAN)

namespace {

constexpr std::uint64_t Scales[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

} // namespace

// A number from its first character on (see ScanFloatPlainly), any shape:
// the digits before and after the point are found from one 16-byte load and
// converted eight at a time; long digit runs go the plain way.
const char *ScanNumberGenerally(const char *p, const char *q, unsigned digits, bool negative, float &value,
                                RunIndex &runs)
{
    const unsigned integerDigits = unsigned(__builtin_ctz(~digits));
    const bool point = q[integerDigits] == '.';
    const unsigned fractionDigits = point ? unsigned(__builtin_ctz(~(digits >> (integerDigits + 1)))) : 0;
    if (integerDigits > 8 || fractionDigits > 8 || integerDigits + fractionDigits > 14)
        return ScanFloatPlainly(p, value, runs);
    if (integerDigits + fractionDigits == 0) return nullptr;
    std::uint64_t mantissa;
    if (integerDigits + fractionDigits <= 8) {
        // One word of all the digits: those after the point moved down over it.
        const std::uint64_t below = integerDigits == 8 ? ~0ULL : (1ULL << (8 * integerDigits)) - 1;
        mantissa = Digits((Load8(q) & below) | (Load8(q + 1) & ~below), integerDigits + fractionDigits);
    } else {
        mantissa = Digits(Load8(q), integerDigits) * Scales[fractionDigits] +
                   Digits(Load8(q + integerDigits + 1), fractionDigits);
    }
    const char *end = q + integerDigits + (point ? 1 + fractionDigits : 0);
    int exponent = 0;
    if ((*end | 0x20) == 'e') {
        const char *e = end + 1;
        const bool negativeExponent = *e == '-';
        e += (*e == '-') | (*e == '+');
        if (IsDigit(*e)) {
            const char *const exponentBegin = e;
            do {
                if (exponent < 1000000) exponent = exponent * 10 + (*e - '0');
                if (e - exponentBegin > 16) return ScanFloatPlainly(p, value, runs); // a long run of digits
            } while (IsDigit(*++e));
            if (negativeExponent) exponent = -exponent;
            end = e;
        }
    }
    if (!ConvertQuickly(mantissa, std::int64_t(exponent) - fractionDigits, negative, value))
        value = ConvertSlowly(p, end);
    return end;
}

#endif

} // namespace Loader
