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
#include <random>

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
    for (const Case &c : cases) {
        SCOPED_TRACE(String("text: \"") + c.text + "\"");
        const long double value = StrToFloat(c.text);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(std::signbit(value), std::signbit(c.value));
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
        "abc", "0x10", "inf", "-inf", "nan",   "1,5",  "$10", "1e5000", "-1e5000", "1.2e4932", "\t1",
        "1\t", "1\n",  "++1", "+-1",  "1e2.5", "1e 2", "- 1", "1d5",    "1f",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(String("text: \"") + text + "\"");
        EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(text); }),
                  String("'") + text + "' is not a valid floating point value");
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
    for (const Case &c : cases) {
        SCOPED_TRACE("expected: " + String(c.text));
        EXPECT_EQ(FloatToStr(c.value), c.text);
    }
}

// The program writes floats into edit boxes and reads them back later, so the text of every float has to
// come back as the same float.
TEST(FloatToStr, EveryFloatSurvivesTheRoundTrip)
{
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
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(commaLocale) << chosen;
    EXPECT_EQ(parsed, 1.5L);
    EXPECT_EQ(rejected, "'1,5' is not a valid floating point value");
    EXPECT_EQ(printed, "1.5");
}
