#include "Exception.h"
#include "FloatRules.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale.h>
#include <optional>
#include <random>
#include <vector>

namespace {

// The message a rejected text must carry, or "" when the call did not raise EConvertError.
template <typename F> String ConvertErrorOf(F call)
{
    try {
        call();
    } catch (const EConvertError &e) {
        return e.Message;
    }
    return "";
}

// The separators every text is tried with: the C locale's, a decimal comma, and one of more than one
// byte (U+066B, as some locales have it).
const String Separators[] = {".", ",", "\u066B"};

// A case's text, written with '.', for a given separator.
String WithSeparator(const char *text, const String &separator)
{
    String out;
    for (const char *p = text; *p; ++p)
        if (*p == '.')
            out += separator;
        else
            out += *p;
    return out;
}

// Number texts with the given separator for the life of the scope, then "." again.
class TSeparatorScope {
  public:
    explicit TSeparatorScope(const String &separator) { UseDecimalSeparator(separator); }
    ~TSeparatorScope() { UseDecimalSeparator("."); }
    TSeparatorScope(const TSeparatorScope &) = delete;
    TSeparatorScope &operator=(const TSeparatorScope &) = delete;
};

bool LocaleInstalled(const char *name)
{
    const locale_t locale = newlocale(LC_NUMERIC_MASK, name, locale_t{});
    if (locale) freelocale(locale);
    return locale != locale_t{};
}

} // namespace

TEST(StrToFloat, AcceptsTheGrammar)
{
    struct Case {
        const char *text;
        long double value;
    };
    const Case cases[] = {
        {"1", 1.0L},
        {" +1.5e3 ", 1500.0L},
        {"   -2.5E-5", -2.5E-5L},
        {"7   ", 7.0L},
        {".", 0.0L},
        {"-.", -0.0L},
        {".e7", 0.0L},
        {"5.", 5.0L},
        {".5", 0.5L},
        {"-.5", -0.5L},
        {"0.1", 0.1L},
        {"1E+2", 100.0L},
        {"1e-2", 0.01L},
        {"000123.4500", 123.45L},
        {"0e999999999999999999999", 0.0L},
        {"1e-5000", 0.0L},
        {"1.18973149535723176502e4932", LDBL_MAX},
        {"3.4028235e38", 3.4028235e38L},
    };
    for (const String &separator : Separators) {
        const TSeparatorScope scope(separator);
        for (const Case &c : cases) {
            const String text = WithSeparator(c.text, separator);
            SCOPED_TRACE("text: \"" + text + "\"");
            const long double value = StrToFloat(text);
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        }
    }
}

TEST(StrToFloat, KeepsSubnormalResults)
{
    const long double value = StrToFloat("1e-4940");
    EXPECT_EQ(std::fpclassify(value), FP_SUBNORMAL);
    EXPECT_EQ(value, 1e-4940L);
    EXPECT_EQ(StrToFloat("3.6451995318824746025e-4951"), std::numeric_limits<long double>::denorm_min());
}

TEST(StrToFloat, RejectsEverythingElseWithTheOriginalText)
{
    const char *texts[] = {
        "",    "   ",  "1e",  "1e+",  "1E-",   "e5",   "+e5", "+",      "-",       "1.2.3",    "1 2",
        "abc", "0x10", "inf", "-inf", "nan",   "1_5",  "$10", "1e5000", "-1e5000", "1.2e4932", "\t1",
        "1\t", "1\n",  "++1", "+-1",  "1e2.5", "1e 2", "- 1", "1d5",    "1f",      "1..5",     "..",
    };
    for (const String &separator : Separators) {
        const TSeparatorScope scope(separator);
        for (const char *written : texts) {
            const String text = WithSeparator(written, separator);
            SCOPED_TRACE("text: \"" + text + "\"");
            EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(text); }),
                      "'" + text + "' is not a valid floating point value");
        }
    }
}

// Under one separator, a text written with another one is no number, and neither is a part of a separator
// of more than one byte.
TEST(StrToFloat, RejectsEveryOtherSeparator)
{
    for (const String &separator : Separators) {
        const TSeparatorScope scope(separator);
        std::vector<String> texts;
        for (const String &other : Separators)
            if (other != separator)
                for (const char *written : {"1.5", ".5", "5.", ".", "-1.5e3"})
                    texts.push_back(WithSeparator(written, other));
        if (separator.size() > 1) {
            const String head = separator.substr(0, 1), tail = separator.substr(1);
            for (const String &text : {String("1").append(head).append("5"),
                                       String("1").append(tail).append("5"), String("1").append(head)})
                texts.push_back(text);
        }
        for (const String &text : texts) {
            SCOPED_TRACE("separator \"" + separator + "\", text \"" + text + "\"");
            EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(text); }),
                      "'" + text + "' is not a valid floating point value");
        }
    }
}

TEST(StrToFloat, RejectsAnEmbeddedNul)
{
    String text = "1?5";
    text[1] = '\0';
    EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(text); }),
              "'" + text + "' is not a valid floating point value");
}

TEST(StrToInt, AcceptsSignedDecimalsInRange)
{
    struct Case {
        const char *text;
        int value;
    };
    const Case cases[] = {
        {"0", 0},
        {" 7", 7},
        {"+7", 7},
        {"   -12", -12},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-0", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(String("text: \"") + c.text + "\"");
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
}

TEST(StrToInt, RejectsEverythingElseWithTheOriginalText)
{
    const char *texts[] = {
        "",    "   ", "+",   "-",   "7 ",  "2147483648", "-2147483649", "99999999999999999999", "0x1", "$1F",
        "1.0", "1e3", "abc", "\t7", "1 2", "--1",        "+-1",         "00000000002147483648",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(String("text: \"") + text + "\"");
        EXPECT_EQ(ConvertErrorOf([&] { StrToInt(text); }),
                  String("'") + text + "' is not a valid integer value");
    }
}

TEST(IntToStr, WritesPlainDecimals)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(INT_MIN), "-2147483648");
    EXPECT_EQ(IntToStr(INT_MAX), "2147483647");
    EXPECT_EQ(IntToStr(LLONG_MIN), "-9223372036854775808");
}

TEST(FloatToStr, GeneralFormat)
{
    struct Case {
        long double value;
        const char *text;
    };
    const Case cases[] = {
        {0.1f, "0.100000001490116"},
        {static_cast<float>(750.0L / 7), "107.142860412598"},
        {250, "250"},
        {100, "100"},
        {-2, "-2"},
        {0, "0"},
        {-0.0L, "0"},
        {1.5L, "1.5"},
        {-0.25L, "-0.25"},
        {1e15L, "1E15"},
        {999999999999999.0L, "999999999999999"},
        {999999999999999.6L, "1E15"},
        {123456789012345.67L, "123456789012346"},
        {0.0001L, "0.0001"},
        {0.0001, "0.0001"},
        {0.00009999999999999999L, "0.0001"},
        {0.00001L, "1E-5"},
        {0.000123L, "0.000123"},
        {1e20L, "1E20"},
        {1.5e-7L, "1.5E-7"},
        {-2.5e-5L, "-2.5E-5"},
        {1.0L / 3, "0.333333333333333"},
        {2.0L / 3, "0.666666666666667"},
        {123456.789e10L, "1.23456789E15"},
        {3.4028234663852886e38L, "3.40282346638529E38"},
        {LDBL_MAX, "1.18973149535723E4932"},
        {-std::numeric_limits<long double>::denorm_min(), "-3.64519953188247E-4951"},
        {std::numeric_limits<long double>::infinity(), "INF"},
        {-std::numeric_limits<long double>::infinity(), "-INF"},
        {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<long double>::quiet_NaN(), "NAN"},
    };
    for (const String &separator : Separators) {
        const TSeparatorScope scope(separator);
        for (const Case &c : cases) {
            const String text = WithSeparator(c.text, separator);
            SCOPED_TRACE("expected: " + text);
            EXPECT_EQ(FloatToStr(c.value), text);
        }
    }
}

// Fewer significant digits round once and move the exponent form's threshold with them.
TEST(FloatToStr, FewerDigits)
{
    const struct {
        long double value;
        int digits;
        const char *text;
    } cases[] = {
        {0.0005666666666L, 7, "0.0005666667"},
        {410, 7, "410"},
        {1234567, 7, "1234567"},
        {12345678, 7, "1.234568E7"},
        {9999999.6L, 7, "1E7"},
        {-0.00001234567L, 7, "-1.234567E-5"},
        {2.5L, 2, "2.5"},
        {123, 2, "1.2E2"},
        {1.0L / 3, 15, "0.333333333333333"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(double(c.value)) + " to " + std::to_string(c.digits) + " digits");
        EXPECT_EQ(FloatToStr(c.value, c.digits), c.text);
    }
}

// The program writes floats into edit boxes and reads them back later, so the text of every float has to
// come back as the same float.
TEST(FloatToStr, EveryFloatSurvivesTheRoundTrip)
{
    for (const String &separator : Separators) {
        const TSeparatorScope scope(separator);
        std::mt19937 random(12345);
        for (int i = 0; i < 200000; ++i) {
            const std::uint32_t bits = random();
            float value;
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value)) continue;
            const String text = FloatToStr(value);
            ASSERT_EQ(StoreSingle(StrToFloat(text)), value) << "text: " << text;
        }
    }
}

TEST(NumberText, TakesTheSeparatorOfANamedLocale)
{
    if (!LocaleInstalled("de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale (tools/setup.sh makes one)";
    struct Case {
        const char *locale;
        const char *separator;
    };
    // Rows whose locale is not installed here are left out, except the one that never is.
    const Case cases[] = {
        {"C", "."},           {"POSIX", "."},       {"C.UTF-8", "."},        {"de_DE.UTF-8", ","},
        {"en_US.UTF-8", "."}, {"fr_FR.UTF-8", ","}, {"no_SUCH.locale", "."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        if (LocaleInstalled(c.locale) || std::strcmp(c.locale, "no_SUCH.locale") == 0) {
            EXPECT_EQ(LocaleDecimalSeparator(c.locale), c.separator);
        }
    }
}

// The user's locale as the environment names it: LC_ALL over LC_NUMERIC over LANG. Reading it leaves the
// process's own locale alone.
TEST(NumberText, TakesTheSeparatorTheEnvironmentNames)
{
    if (!LocaleInstalled("de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale (tools/setup.sh makes one)";
    struct Case {
        const char *all, *numeric, *lang; // null: unset
        const char *separator;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "."},       {"de_DE.UTF-8", nullptr, nullptr, ","},
        {nullptr, "de_DE.UTF-8", nullptr, ","}, {nullptr, nullptr, "de_DE.UTF-8", ","},
        {"C", "de_DE.UTF-8", nullptr, "."},     {nullptr, "C", "de_DE.UTF-8", "."},
        {"", "de_DE.UTF-8", "C", ","},          {nullptr, "no_SUCH.locale", nullptr, "."},
    };
    const char *const names[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::vector<std::optional<String>> saved;
    for (const char *name : names)
        saved.push_back(std::getenv(name) ? std::optional<String>(std::getenv(name)) : std::nullopt);
    const String processLocale = std::setlocale(LC_NUMERIC, nullptr);
    for (const Case &c : cases) {
        const char *values[] = {c.all, c.numeric, c.lang};
        String shown;
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
            shown += String(names[i]) + "=" + (values[i] ? values[i] : "(unset)") + " ";
        }
        SCOPED_TRACE(shown);
        EXPECT_EQ(LocaleDecimalSeparator(), c.separator);
        EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), processLocale);
    }
    for (int i = 0; i < 3; ++i)
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
}

// Texts that other code writes with '.' (std::to_chars) take the separator in its place.
TEST(NumberText, PutsTheSeparatorIntoTextsWrittenWithAPoint)
{
    for (const String &separator : Separators) {
        const TSeparatorScope scope(separator);
        for (const char *text : {"1.5", "-0.25E-7", "12", "", ".", "1E20"}) {
            SCOPED_TRACE(String(text) + " with \"" + separator + "\"");
            EXPECT_EQ(WithDecimalSeparator(text), WithSeparator(text, separator));
        }
    }
}

TEST(NumberText, RefusesSeparatorsThatBelongToNumbers)
{
    for (const char *separator : {"", "1", "e", "E", "-", "+", " ", "\t", ",5"}) {
        SCOPED_TRACE(String("separator \"") + separator + "\"");
        const TSeparatorScope scope(separator);
        EXPECT_EQ(DecimalSeparator(), ".");
        EXPECT_EQ(StrToFloat("1.5"), 1.5L);
    }
}

// Only the separator the application took counts: a process switched to a decimal-comma locale (as the
// display toolkit does) neither makes the comma a separator nor the point none.
TEST(NumberText, IgnoresTheProcessLocale)
{
    const char *names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"};
    const char *chosen = nullptr;
    for (const char *name : names)
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const bool commaLocale = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    const long double parsed = StrToFloat("1.5");
    const String rejected = ConvertErrorOf([] { StrToFloat("1,5"); });
    const String printed = FloatToStr(1.5L);
    String commaPrinted, pointRejected;
    long double commaParsed = 0;
    {
        const TSeparatorScope scope(",");
        std::setlocale(LC_ALL, "C");
        commaParsed = StrToFloat("1,5");
        pointRejected = ConvertErrorOf([] { StrToFloat("1.5"); });
        commaPrinted = FloatToStr(1.5L);
    }
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(commaLocale) << chosen;
    EXPECT_EQ(parsed, 1.5L);
    EXPECT_EQ(rejected, "'1,5' is not a valid floating point value");
    EXPECT_EQ(printed, "1.5");
    EXPECT_EQ(commaParsed, 1.5L);
    EXPECT_EQ(pointRejected, "'1.5' is not a valid floating point value");
    EXPECT_EQ(commaPrinted, "1,5");
}
