#pragma once

#include "RunIndex.h"

#include <cstdint>
#include <cstring>

// The number texts of the data files as a stream reader's "%d", "%f" and "%e"
// take them, converted to exactly the float strtof gives.
//
// Every text handed to these scanners is followed by at least `Slack` zero
// bytes, which no rule accepts, so they stop at its end without bounds checks;
// a NUL inside the text stops them in the same way, just as the end of a
// stream would. Runs of digits and blanks longer than a first look are jumped
// over by the text's run table, so no text costs more than its length.
namespace Loader {

#if defined(TARNELL_WIDE_SCAN)
// Readable zero bytes after the text: the wide loads may run past its end.
constexpr std::int64_t Slack = 256;
#else
constexpr std::int64_t Slack = 1;
#endif

// "%d": white space, an optional sign, at least one digit; a value beyond 32
// bits saturates. `stop`, when given, is set to the first byte that decided
// the end: the one after the digits, or the one where no digit came.
bool ScanInt(const char *p, int &value, const char **stop = nullptr);

// Any number text of the grammar, exactly as strtof rounds it.
float ConvertSlowly(const char *begin, const char *end);

// Exact in single precision, so that one multiplication or division by them
// rounds correctly.
inline constexpr float SinglePowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                              1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Powers of ten from 1e-22 to 1e22 as doubles: exact from 1 up, correctly
// rounded below.
inline constexpr double DoublePowersOfTen[] = {
    1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8,
    1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,  1e7,
    1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21, 1e22};

// mantissa x 10^scale rounded to float, when that can be had quickly.
// Up to 2^24 with a scale of at most 10 either way, both factors are exact
// floats and one float operation rounds correctly. Otherwise, in double
// precision the product is within two units of its last place of the exact
// value and far inside the float range, so rounding it to float gives the
// correctly rounded result unless it lies that close to a point halfway
// between two floats; those few, and everything outside these ranges, are
// left to the slow conversion (false).
inline bool ConvertQuickly(std::uint64_t mantissa, std::int64_t scale, bool negative, float &value)
{
    float magnitude;
    if (mantissa <= (std::uint64_t(1) << 24) && scale >= -10 && scale <= 10) {
        const float m = float(std::int32_t(mantissa));
        magnitude = scale < 0 ? m / SinglePowersOfTen[-scale] : m * SinglePowersOfTen[scale];
    } else if (mantissa == 0) {
        magnitude = 0.0f; // whatever the exponent
    } else {
        if (mantissa >= (std::uint64_t(1) << 53) || scale < -22 || scale > 22) return false;
        const double product = double(std::int64_t(mantissa)) * DoublePowersOfTen[scale + 22];
        std::uint64_t bits;
        std::memcpy(&bits, &product, sizeof bits);
        // The 29 bits that rounding to float drops; halfway is 1 << 28.
        const std::uint32_t dropped = std::uint32_t(bits) & ((1u << 29) - 1);
        if (dropped - ((1u << 28) - 4) <= 8) return false;
        magnitude = float(product);
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// One number as "%f" and "%e" read it, from its first character on (white
// space already skipped): the longest text of the form
// [sign] digits [. [digits]] | [sign] . digits, followed by an exponent
// e|E [sign] digits if that is complete. No inf, nan or hex forms. Returns the
// end of the number, or nullptr when there is none. Byte by byte; the portable
// path and the wide one's fallback for long texts.
const char *ScanFloatPlainly(const char *p, float &value, RunIndex &runs);

#if defined(TARNELL_WIDE_SCAN)

inline std::uint64_t SpaceBits(const char *p)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= std::uint64_t(SpaceMask(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i))))
                << (16 * i);
    return bits;
}

inline const char *SkipSpace(const char *p, RunIndex &runs)
{
    for (int i = 0; i < 4; ++i, p += 16) {
        const unsigned other = ~SpaceMask(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))) & 0xFFFFu;
        if (other) return p + __builtin_ctz(other);
    }
    return runs.Skip<SpaceRun>(p);
}

inline std::uint64_t Load8(const char *p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The value of the first `count` (0 to 8) digits in `word`, eight at a time:
// shifted so that the digits fill the word's top bytes, below them zeros as
// leading digits, then combined pairwise.
inline std::uint64_t Digits(std::uint64_t word, unsigned count)
{
    word = count ? word << (64 - 8 * count) : 0;
    word = ((word & 0x0F0F0F0F0F0F0F0FULL) * 2561) >> 8;
    word = ((word & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
    return ((word & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;
}

// A number from its first character on (see ScanFloatPlainly), any shape:
// the digits before and after the point are found from one 16-byte load and
// converted eight at a time; long digit runs go the plain way.
const char *ScanNumberGenerally(const char *p, const char *q, unsigned digits, bool negative, float &value,
                                RunIndex &runs);

// A number from its first character on. The two layouts of the file's own
// numbers are taken right here; everything else has a call of its own.
[[gnu::always_inline]] inline const char *ScanNumber(const char *p, float &value, RunIndex &runs)
{
    const bool negative = *p == '-';
    const char *const q = p + ((*p == '-') | (*p == '+'));
    const unsigned digits = DigitMask(_mm_loadu_si128(reinterpret_cast<const __m128i *>(q)));
    // Digits at 0, 2-5 and 8-9, none at 10; '.', 'e' or 'E' and a sign between.
    if ((digits & 0x7FF) == 0x33D && q[1] == '.' &&
        ((q[6] | 0x20) == 'e') & ((q[7] == '-') | (q[7] == '+'))) {
        std::uint64_t word;
        std::memcpy(&word, q, sizeof word);
        // The six bytes d.dddd read as the digits d0dddd (the point masked to
        // a zero digit), less the first digit's excess.
        std::uint64_t six = (word & 0x00000F0F0F0F000FULL) << 16;
        six = ((six * 2561) >> 8) & 0x00FF00FF00FF00FFULL;
        six = ((six * 6553601) >> 16) & 0x0000FFFF0000FFFFULL;
        const std::uint64_t mantissa = ((six * 42949672960001ULL) >> 32) - std::uint64_t(q[0] - '0') * 90000;
        const int exponent = (q[8] - '0') * 10 + (q[9] - '0');
        if (!ConvertQuickly(mantissa, (q[7] == '-' ? -exponent : exponent) - 4, negative, value))
            value = ConvertSlowly(p, q + 10);
        return q + 10;
    }
    // The abscissae' layout: one to four digits, the point, two digits and
    // no exponent after them.
    const unsigned integerDigits = unsigned(__builtin_ctz(~digits));
    if (integerDigits - 1 < 4 && ((digits >> integerDigits) & 0xF) == 0x6 && q[integerDigits] == '.' &&
        (q[integerDigits + 3] | 0x20) != 'e') {
        const std::uint64_t below = (1ULL << (8 * integerDigits)) - 1;
        const std::uint64_t mantissa =
            Digits((Load8(q) & below) | (Load8(q + 1) & ~below), integerDigits + 2);
        ConvertQuickly(mantissa, -2, negative, value); // always quick: at most six digits
        return q + integerDigits + 3;
    }
    return ScanNumberGenerally(p, q, digits, negative, value, runs);
}

#else

inline const char *SkipSpace(const char *p, RunIndex &runs)
{
    return IsSpace(*p) ? runs.Skip<SpaceRun>(p) : p;
}

inline const char *ScanNumber(const char *p, float &value, RunIndex &runs)
{
    return ScanFloatPlainly(p, value, runs);
}

#endif

} // namespace Loader
