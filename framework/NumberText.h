#pragma once

#include "String.h"

// Conversions between numbers and their texts. The decimal separator is the one UseDecimalSeparator set,
// "." until then; the application takes the user's at start-up. Nothing here relies on the C library's
// locale-dependent parsing or printing, so the process's own locale never matters.

// The decimal separator of the numeric locale the environment names (LC_ALL, LC_NUMERIC, LANG), or of
// the named locale; "." when that locale is not installed or its separator could be mistaken for part of
// a number. The process's locale is neither read nor changed.
String LocaleDecimalSeparator(const char *localeName = "");
// Set before any thread converts numbers; read by every conversion below.
void UseDecimalSeparator(const String &separator);
const String &DecimalSeparator();
// A number text written with '.' (by std::to_chars, say), with the decimal separator in its place.
String WithDecimalSeparator(const String &text);

// Reads [blanks] [+|-] digits-with-at-most-one-separator [(E|e) [+|-] digits] [blanks], where blanks are
// spaces only and the digits on either side of the separator may be missing (a lone separator reads as 0).
// The result is correctly rounded to long double; underflow gives a subnormal or zero. Anything else, or a
// value beyond the long double range, raises EConvertError "'<text>' is not a valid floating point value".
long double StrToFloat(const String &text);

// Reads [blanks] [+|-] decimal-digits within the 32-bit signed range. Nothing may follow the digits, not
// even blanks, and hexadecimal forms are not accepted. Otherwise raises EConvertError
// "'<text>' is not a valid integer value".
int StrToInt(const String &text);

String IntToStr(int value);
String IntToStr(long long value);

// General format with at most 15 significant digits: fixed notation for 0.0001 <= |x| < 1E15 (judged after
// rounding), otherwise "1.5E-7" style; trailing zeros and a bare separator are dropped; -0 prints as "0".
// Infinities and NaN print as "INF", "-INF" and "NAN".
String FloatToStr(long double value);
// The same rules with another number of significant digits (2 to 18).
String FloatToStr(long double value, int significantDigits);
