#include "NumberText.h"

#include "Exception.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

[[noreturn]] void RejectFloat(const String &text)
{
    throw EConvertError("'" + text + "' is not a valid floating point value");
}

[[noreturn]] void RejectInt(const String &text)
{
    throw EConvertError("'" + text + "' is not a valid integer value");
}

// strtold in a fixed "C" locale: correctly rounded, and immune to setlocale() elsewhere in the process.
// std::from_chars cannot stand in for it: it reports subnormal results as out of range.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

// Set once at start-up, before any thread reads it.
String &Separator()
{
    static String separator = ".";
    return separator;
}

// A separator that holds a digit, a sign, an exponent letter or a blank would make texts ambiguous.
bool UsableSeparator(const String &separator)
{
    return !separator.empty() && separator.find_first_of("0123456789+-eE \t") == String::npos &&
           separator.find('\0') == String::npos;
}

} // namespace

String LocaleDecimalSeparator(const char *localeName)
{
    // A locale object of its own: asking through setlocale would switch the whole process.
    const locale_t locale = newlocale(LC_NUMERIC_MASK, localeName, locale_t{});
    if (!locale) return ".";
    const String separator = nl_langinfo_l(RADIXCHAR, locale);
    freelocale(locale);
    return UsableSeparator(separator) ? separator : ".";
}

void UseDecimalSeparator(const String &separator)
{
    Separator() = UsableSeparator(separator) ? separator : ".";
}

const String &DecimalSeparator()
{
    return Separator();
}

String WithDecimalSeparator(const String &text)
{
    const auto point = text.find('.');
    if (point == String::npos) return text;
    return text.substr(0, point) + Separator() + text.substr(point + 1);
}

long double StrToFloat(const String &text)
{
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size && text[i] == ' ')
        ++i;
    const std::size_t start = i;
    if (i < size && (text[i] == '+' || text[i] == '-')) ++i;
    const String &separatorText = Separator();
    bool digits = false;
    std::size_t separator = String::npos;
    while (i < size) {
        if (IsDigit(text[i])) {
            digits = true;
            ++i;
        } else if (separator == String::npos && text.compare(i, separatorText.size(), separatorText) == 0) {
            separator = i;
            i += separatorText.size();
        } else {
            break;
        }
    }
    if (!digits && separator == String::npos) RejectFloat(text);
    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < size && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t exponentDigits = i;
        while (i < size && IsDigit(text[i]))
            ++i;
        if (i == exponentDigits) RejectFloat(text);
    }
    const std::size_t end = i;
    while (i < size && text[i] == ' ')
        ++i;
    if (i != size) RejectFloat(text);

    // A lone separator (with or without sign and exponent) has no digits for strtold to read.
    if (!digits) return text[start] == '-' ? -0.0L : 0.0L;

    // The validated run, with the C locale's '.' for the separator, is a subset of what strtold reads, so it
    // stops exactly at its end; the run holds no NUL, since the loop above accepts none.
    String number;
    number.reserve(end - start);
    for (std::size_t k = start; k < end;)
        if (k == separator) {
            number += '.';
            k += separatorText.size();
        } else {
            number += text[k++];
        }
    char *stop = nullptr;
    const long double value = strtold_l(number.c_str(), &stop, CLocale());
    if (stop != number.c_str() + number.size() || std::isinf(value)) RejectFloat(text);
    return value;
}

int StrToInt(const String &text)
{
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == size) RejectInt(text);
    // Accumulate the magnitude; one past INT_MAX is allowed for INT_MIN, and anything beyond stops early
    // so that long texts cannot overflow the accumulator.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long magnitude = 0;
    for (; i < size; ++i) {
        if (!IsDigit(text[i])) RejectInt(text);
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) RejectInt(text);
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

String IntToStr(int value)
{
    return IntToStr(static_cast<long long>(value));
}

String IntToStr(long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return String(buffer, result.ptr);
}

String FloatToStr(long double value)
{
    return FloatToStr(value, 15);
}

String FloatToStr(long double value, int significantDigits)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    // Round once: "d.ddd...e[+-]x..." (to_chars ignores the locale).
    const int fraction = std::clamp(significantDigits, 2, 18) - 1;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, fraction);
    const char *const e = buffer + 2 + fraction;
    String digits(1, buffer[0]);
    digits.append(buffer + 2, static_cast<std::size_t>(fraction));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    for (const char *p = e + 2; p < result.ptr; ++p)
        exponent = exponent * 10 + (*p - '0');
    if (e[1] == '-') exponent = -exponent;

    String out = value < 0 ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent > fraction || exponent < -4) {
        out += digits[0];
        if (count > 1) {
            out += Separator();
            out.append(digits, 1);
        }
        out += 'E';
        out += IntToStr(exponent);
    } else if (exponent < 0) {
        out += "0" + Separator();
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else if (count <= exponent + 1) {
        out += digits;
        out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
        out += Separator();
        out.append(digits, static_cast<std::size_t>(exponent + 1));
    }
    return out;
}
