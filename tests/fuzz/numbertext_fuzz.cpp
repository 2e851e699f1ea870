// Any text through StrToFloat and StrToInt: they never crash, accept exactly
// the texts of their grammars (written out again below, independently), and
// give the correctly rounded value where that can be worked out exactly. The
// input's first bytes, read as a float, a double, an extended value and an
// integer, go through FloatToStr / IntToStr and back: the texts have the
// general format, StrToFloat accepts them, a float and an integer come back
// unchanged.

#include "Exception.h"
#include "FloatRules.h"
#include "NumberText.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Fail(const char *what, const char *detail)
{
    std::fprintf(stderr, "numbertext_fuzz: %s (%s)\n", what, detail);
    std::abort();
}

#define CHECK(condition, ...)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            char detail_[512];                                                                               \
            std::snprintf(detail_, sizeof detail_, __VA_ARGS__);                                             \
            Fail(#condition, detail_);                                                                       \
        }                                                                                                    \
    } while (0)

// Texts in messages: printable, and cut short.
std::string Shown(const std::string &text)
{
    std::string shown;
    for (const unsigned char c : text.substr(0, 80)) {
        if (c >= 0x20 && c < 0x7F) {
            shown += char(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            shown += escape;
        }
    }
    return text.size() > 80 ? shown + "..." : shown;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// ---- The float grammar and value ---------------------------------------------

// [blanks] [sign] mantissa [e|E [sign] digits] [blanks]; the mantissa is digits
// with at most one '.', and may be the '.' alone. As a value: the significant
// digits (no leading or trailing zeros) times 10^Scale.
struct FloatText {
    bool Valid = false;
    bool Negative = false;
    std::string Digits;
    long long Scale = 0;
};

FloatText ParseFloatText(const std::string &text)
{
    FloatText parsed;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) parsed.Negative = text[i++] == '-';
    std::string mantissa;
    long long fractionDigits = 0;
    for (; i < n && IsDigit(text[i]); ++i)
        mantissa += text[i];
    bool point = false;
    if (i < n && text[i] == '.') {
        point = true;
        for (++i; i < n && IsDigit(text[i]); ++i, ++fractionDigits)
            mantissa += text[i];
    }
    if (mantissa.empty() && !point) return parsed;
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        if (i == n || !IsDigit(text[i])) return parsed;
        for (; i < n && IsDigit(text[i]); ++i)
            if (exponent < 1000000000000LL) exponent = exponent * 10 + (text[i] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n) return parsed;
    parsed.Valid = true;
    const std::size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos) return parsed; // zero
    const std::size_t last = mantissa.find_last_not_of('0');
    parsed.Digits = mantissa.substr(first, last - first + 1);
    parsed.Scale = exponent - fractionDigits + static_cast<long long>(mantissa.size() - 1 - last);
    return parsed;
}

// 10^n for 0 <= n <= 27: exact in extended precision (5^27 < 2^63).
long double PowerOfTen(int n)
{
    long double power = 1;
    for (int i = 0; i < n; ++i)
        power *= 10;
    return power;
}

// m x 10^scale in one correctly rounded operation, for m < 2^64, |scale| <= 27.
long double Exactly(std::uint64_t m, long long scale)
{
    const long double mantissa = static_cast<long double>(m);
    return scale >= 0 ? mantissa * PowerOfTen(int(scale)) : mantissa / PowerOfTen(int(-scale));
}

std::uint64_t Leading(const std::string &digits, std::size_t count)
{
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < count && i < digits.size(); ++i)
        m = m * 10 + std::uint64_t(digits[i] - '0');
    return m;
}

void CheckStrToFloat(const std::string &text)
{
    const FloatText expected = ParseFloatText(text);
    bool accepted = true;
    long double value = 0;
    try {
        value = StrToFloat(text);
    } catch (const EConvertError &error) {
        accepted = false;
        const std::string message = "'" + text + "' is not a valid floating point value";
        CHECK(error.Message == message, "'%s': message '%s'", Shown(text).c_str(),
              Shown(error.Message).c_str());
    }
    if (!expected.Valid) {
        CHECK(!accepted, "'%s' is outside the grammar but gave %La", Shown(text).c_str(), value);
        return;
    }
    // The decimal exponent just above the value: 10^(top-1) <= |value| < 10^top.
    const long long top = expected.Scale + static_cast<long long>(expected.Digits.size());
    if (expected.Digits.empty() || top <= 4932) {
        CHECK(accepted, "'%s' is a number in range but was rejected", Shown(text).c_str());
    } else if (top > 4933) {
        CHECK(!accepted, "'%s' is beyond the extended range but gave %La", Shown(text).c_str(), value);
        return;
    }
    if (!accepted) return;
    CHECK(std::isfinite(value), "'%s' gave %La", Shown(text).c_str(), value);
    CHECK(std::signbit(value) == expected.Negative, "'%s' gave %La: sign", Shown(text).c_str(), value);
    const long double magnitude = std::fabs(value);
    if (expected.Digits.empty() || top < -4952) {
        CHECK(magnitude == 0, "'%s' is zero or far below the smallest subnormal but gave %La",
              Shown(text).c_str(), value);
        return;
    }
    // With at most 19 significant digits and a small scale the exact result is
    // one rounding away; longer digit strings lie between their first 19 digits
    // and those plus one unit, and so does their rounded value.
    const std::size_t count = expected.Digits.size();
    if (count <= 19 && expected.Scale >= -27 && expected.Scale <= 27) {
        const long double exact = Exactly(Leading(expected.Digits, count), expected.Scale);
        CHECK(magnitude == exact, "'%s' gave %La, correctly rounded %La", Shown(text).c_str(), value, exact);
    } else if (count > 19) {
        const long long scale = expected.Scale + static_cast<long long>(count) - 19;
        if (scale >= -27 && scale <= 27) {
            const std::uint64_t m = Leading(expected.Digits, 19);
            const long double low = Exactly(m, scale);
            const long double high = Exactly(m + 1, scale);
            CHECK(low <= magnitude && magnitude <= high, "'%s' gave %La, not within [%La, %La]",
                  Shown(text).c_str(), value, low, high);
        }
    }
}

// ---- The integer grammar -------------------------------------------------------

void CheckStrToInt(const std::string &text)
{
    // [blanks] [sign] digits, nothing after, within 32 bits.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digits = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    bool valid = i == text.size() && i > digits;
    long long expected = 0;
    if (valid) {
        const std::size_t first = text.find_first_not_of('0', digits);
        if (first != std::string::npos && text.size() - first > 10) {
            valid = false;
        } else {
            for (std::size_t d = first == std::string::npos ? text.size() : first; d < text.size(); ++d)
                expected = expected * 10 + (text[d] - '0');
            if (negative) expected = -expected;
            valid = expected >= INT_MIN && expected <= INT_MAX;
        }
    }
    try {
        const int value = StrToInt(text);
        CHECK(valid, "'%s' is not a 32-bit integer text but gave %d", Shown(text).c_str(), value);
        CHECK(value == expected, "'%s' gave %d", Shown(text).c_str(), value);
    } catch (const EConvertError &error) {
        CHECK(!valid, "'%s' is an integer but was rejected", Shown(text).c_str());
        const std::string message = "'" + text + "' is not a valid integer value";
        CHECK(error.Message == message, "'%s': message '%s'", Shown(text).c_str(),
              Shown(error.Message).c_str());
    }
}

// ---- FloatToStr's general format -----------------------------------------------

// The text of a finite value: "-" for a negative one; fixed notation for
// 1E-4 <= |rounded value| < 1E15, else d[.ddd]E[-]x; at most 15 significant
// digits, no trailing zeros after a '.', no bare '.'; within half a unit of the
// 15th digit of the value. Returns what StrToFloat makes of it.
long double CheckGeneralFormat(const String &text, long double value)
{
    CHECK(!text.empty(), "FloatToStr(%La) is empty", value);
    if (value == 0) {
        CHECK(text == "0", "FloatToStr(%La) gave '%s'", value, text.c_str());
        return 0;
    }
    const bool negative = text[0] == '-';
    CHECK(negative == (value < 0), "FloatToStr(%La) gave '%s': sign", value, text.c_str());
    const std::string body = text.substr(negative ? 1 : 0);
    const std::size_t e = body.find('E');
    const std::string mantissa = body.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const std::string integer = mantissa.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : mantissa.substr(point + 1);
    CHECK(!integer.empty() && integer.find_first_not_of("0123456789") == std::string::npos &&
              fraction.find_first_not_of("0123456789") == std::string::npos,
          "FloatToStr(%La) gave '%s'", value, text.c_str());
    CHECK(point == std::string::npos || (!fraction.empty() && fraction.back() != '0'),
          "FloatToStr(%La) gave '%s': trailing zero or bare point", value, text.c_str());
    int decimalExponent = 0; // of the leading significant digit
    int significant = 0;
    if (e != std::string::npos) {
        const std::string exponent = body.substr(e + 1);
        const bool negativeExponent = !exponent.empty() && exponent[0] == '-';
        const std::string exponentDigits = exponent.substr(negativeExponent ? 1 : 0);
        CHECK(integer.size() == 1 && integer[0] != '0' && !exponentDigits.empty() &&
                  exponentDigits.size() <= 4 &&
                  exponentDigits.find_first_not_of("0123456789") == std::string::npos &&
                  exponentDigits[0] != '0',
              "FloatToStr(%La) gave '%s'", value, text.c_str());
        decimalExponent = std::atoi(exponentDigits.c_str()) * (negativeExponent ? -1 : 1);
        significant = 1 + int(fraction.size());
        CHECK(decimalExponent >= 15 || decimalExponent < -4,
              "FloatToStr(%La) gave '%s': fixed notation expected", value, text.c_str());
    } else {
        CHECK(integer.size() == 1 || integer[0] != '0', "FloatToStr(%La) gave '%s': leading zero", value,
              text.c_str());
        if (integer == "0") {
            const std::size_t first = fraction.find_first_not_of('0');
            CHECK(first != std::string::npos, "FloatToStr(%La) gave '%s'", value, text.c_str());
            decimalExponent = -1 - int(first);
            significant = int(fraction.size() - first);
        } else {
            decimalExponent = int(integer.size()) - 1;
            significant = int(integer.size() + fraction.size());
        }
        CHECK(decimalExponent >= -4 && decimalExponent < 15,
              "FloatToStr(%La) gave '%s': exponent form expected", value, text.c_str());
    }
    CHECK(significant <= 15, "FloatToStr(%La) gave '%s': more than 15 digits", value, text.c_str());

    long double back = 0;
    try {
        back = StrToFloat(text);
    } catch (const EConvertError &) {
        CHECK(false, "FloatToStr(%La) gave '%s', which StrToFloat rejects", value, text.c_str());
    }
    // Half a unit of the 15th digit is at most 5E-15 of the value; below the
    // normal range the value itself is coarser than that.
    if (std::fabs(value) >= LDBL_MIN)
        CHECK(std::fabs(back - value) <= std::fabs(value) * 5.0001e-15L,
              "FloatToStr(%La) gave '%s', which reads %La", value, text.c_str(), back);
    return back;
}

void CheckSpecial(long double value)
{
    const String text = FloatToStr(value);
    const char *expected = std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
    CHECK(text == expected, "FloatToStr(%La) gave '%s'", value, text.c_str());
}

void CheckFloatRoundTrip(float f)
{
    if (!std::isfinite(f)) {
        CheckSpecial(f);
        return;
    }
    const String text = FloatToStr(f);
    const long double back = CheckGeneralFormat(text, f);
    const float stored = StoreSingle(back);
    if (f == 0) {
        CHECK(stored == 0 && !std::signbit(stored), "FloatToStr(%a) '%s' came back as %a", double(f),
              text.c_str(), double(stored));
        return;
    }
    CHECK(std::memcmp(&stored, &f, sizeof f) == 0, "FloatToStr(%a) '%s' came back as %a", double(f),
          text.c_str(), double(stored));
}

// StoreSingle rounds to the nearest float, or raises EOverflow when that is
// beyond the float range.
void CheckStoreSingle(long double value)
{
    if (!std::isfinite(value)) return;
    const bool overflows = std::fabs(value) >= static_cast<long double>(FLT_MAX) + 0x1p103L;
    try {
        const float stored = StoreSingle(value);
        CHECK(!overflows, "StoreSingle(%La) gave %a instead of overflowing", value, double(stored));
        CHECK(std::isfinite(stored), "StoreSingle(%La) gave %a", value, double(stored));
        const long double error = std::fabs(static_cast<long double>(stored) - value);
        for (const float toward : {-INFINITY, INFINITY}) {
            const float neighbour = std::nextafter(stored, toward);
            if (std::isfinite(neighbour))
                CHECK(error <= std::fabs(static_cast<long double>(neighbour) - value),
                      "StoreSingle(%La) gave %a, but %a is nearer", value, double(stored), double(neighbour));
        }
    } catch (const EOverflow &) {
        CHECK(overflows, "StoreSingle(%La) overflowed", value);
    }
}

void CheckIntRoundTrip(int i)
{
    const String text = IntToStr(i);
    CHECK(text == std::to_string(i), "IntToStr(%d) gave '%s'", i, text.c_str());
    try {
        CHECK(StrToInt(text) == i, "IntToStr(%d) '%s' came back different", i, text.c_str());
    } catch (const EConvertError &) {
        CHECK(false, "IntToStr(%d) gave '%s', which StrToInt rejects", i, text.c_str());
    }
    const long long wide =
        static_cast<long long>(i) * 4294967296LL + (static_cast<unsigned>(i) ^ 0x5A5A5A5Au);
    CHECK(IntToStr(wide) == std::to_string(wide), "IntToStr(%lld) gave '%s'", wide, IntToStr(wide).c_str());
}

// An extended value of any class but the invalid encodings (the hardware never
// makes those): sign, 15-bit exponent, 63 fraction bits, and the integer bit
// set exactly for normal values.
long double Extended(const std::uint8_t *bytes)
{
    std::uint64_t fraction = 0;
    std::memcpy(&fraction, bytes, sizeof fraction);
    const unsigned signAndExponent = bytes[8] | unsigned(bytes[9]) << 8;
    fraction &= ~(std::uint64_t(1) << 63);
    if ((signAndExponent & 0x7FFF) != 0) fraction |= std::uint64_t(1) << 63;
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &fraction, sizeof fraction);
    raw[8] = static_cast<unsigned char>(signAndExponent);
    raw[9] = static_cast<unsigned char>(signAndExponent >> 8);
    long double value;
    std::memcpy(&value, raw, sizeof value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    CheckStrToFloat(text);
    CheckStrToInt(text);
    try {
        CheckStoreSingle(StrToFloat(text));
    } catch (const EConvertError &) {
    }

    if (size >= 4) {
        float f;
        std::memcpy(&f, data, sizeof f);
        CheckFloatRoundTrip(f);
        int i;
        std::memcpy(&i, data, sizeof i);
        CheckIntRoundTrip(i);
    }
    if (size >= 8) {
        double d;
        std::memcpy(&d, data, sizeof d);
        if (std::isfinite(d))
            CheckGeneralFormat(FloatToStr(d), d);
        else
            CheckSpecial(d);
    }
    if (size >= 10) {
        static_assert(LDBL_MANT_DIG == 64, "an x87 extended long double");
        const long double x = Extended(data);
        if (std::isfinite(x)) {
            const long double back = CheckGeneralFormat(FloatToStr(x), x);
            CheckStoreSingle(x);
            CheckStoreSingle(back);
        } else {
            CheckSpecial(x);
        }
    }
    return 0;
}
