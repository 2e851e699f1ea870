#include "Exception.h"
#include "FloatRules.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <new>

namespace {

constexpr long double Inf = std::numeric_limits<long double>::infinity();
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();

// Which of the float errors a call raised: "overflow", "zerodivide", "invalid", or "" for none.
template <typename F> String MathErrorOf(F call)
{
    try {
        call();
    } catch (const EOverflow &) {
        return "overflow";
    } catch (const EZeroDivide &) {
        return "zerodivide";
    } catch (const EInvalidOp &) {
        return "invalid";
    }
    return "";
}

} // namespace

TEST(Exception, FamilyAndMessages)
{
    const EOverflow overflow;
    const EZeroDivide zeroDivide;
    const EInvalidOp invalid;
    const EConvertError convert("'x' is not a valid integer value");
    EXPECT_EQ(overflow.Message, "Floating point overflow");
    EXPECT_EQ(zeroDivide.Message, "Floating point division by zero");
    EXPECT_EQ(invalid.Message, "Invalid floating point operation");
    EXPECT_STREQ(convert.what(), "'x' is not a valid integer value");

    const std::exception *asStd = &overflow;
    EXPECT_STREQ(asStd->what(), "Floating point overflow");
    EXPECT_NE(dynamic_cast<const EMathError *>(&zeroDivide), nullptr);
    EXPECT_NE(dynamic_cast<const EMathError *>(&invalid), nullptr);
    EXPECT_EQ(dynamic_cast<const EMathError *>(static_cast<const Exception *>(&convert)), nullptr);
    // Out of memory stays the standard error, outside the family.
    const std::bad_alloc outOfMemory;
    EXPECT_EQ(dynamic_cast<const Exception *>(static_cast<const std::exception *>(&outOfMemory)), nullptr);
}

TEST(ErrorBoxText, AddsAFullStopAfterCharactersThatSortAfterIt)
{
    struct Case {
        String message;
        String shown;
    };
    const Case cases[] = {
        {"abc", "abc."},
        {"x.", "x."},
        {"a!", "a!"},
        {"", ""},
        {"Floating point overflow", "Floating point overflow."},
        {"'' is not a valid floating point value", "'' is not a valid floating point value."},
        {"a/", "a/."},
        {"a-", "a-"},
        {"value 7", "value 7."},
        {"\xe7\xbb\x98", "\xe7\xbb\x98."}, // ends in a byte above 0x7f
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("message: \"" + c.message + "\"");
        EXPECT_EQ(ErrorBoxText(c.message), c.shown);
    }
}

TEST(StoreSingle, RoundsToFloatAndRaisesOnOverflow)
{
    struct Case {
        long double value;
        const char *error;
    };
    const Case cases[] = {
        {1e39L, "overflow"},
        {-1e39L, "overflow"},
        {LDBL_MAX, "overflow"},
        {0x1p128L, "overflow"},
        {0x1p128L - 0x1p103L, "overflow"}, // halfway above FLT_MAX ties away from the odd significand
        {-(0x1p128L - 0x1p103L), "overflow"},
        {0x1p128L - 0x1p103L - 0x1p64L, ""}, // just below halfway rounds down to FLT_MAX
        {3.4028235e38L, ""},
        {FLT_MAX, ""},
        {-FLT_MAX, ""},
        {0.1L, ""},
        {1e-50L, ""},
        {-1e-50L, ""},
        {1e-40L, ""},
        {Inf, ""},
        {-Inf, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("value: " + std::to_string(static_cast<double>(c.value)) +
                     " expected error: " + c.error);
        EXPECT_EQ(MathErrorOf([&] { StoreSingle(c.value); }), c.error);
    }
}

TEST(StoreSingle, Results)
{
    EXPECT_EQ(StoreSingle(0.1L), 0.1f);
    EXPECT_EQ(StoreSingle(3.4028235e38L), FLT_MAX);
    EXPECT_EQ(StoreSingle(0x1p128L - 0x1p103L - 0x1p64L), FLT_MAX);
    EXPECT_EQ(StoreSingle(1e-50L), 0.0f);
    EXPECT_TRUE(std::signbit(StoreSingle(-1e-50L)));
    EXPECT_EQ(std::fpclassify(StoreSingle(1e-40L)), FP_SUBNORMAL);
    EXPECT_EQ(StoreSingle(1e-40L), 1e-40f);
    EXPECT_EQ(StoreSingle(-Inf), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(StoreSingle(NaN)));
}

TEST(Divide, RaisesTheUnmaskedErrors)
{
    struct Case {
        long double a, b;
        const char *error;
    };
    const Case cases[] = {
        {1, 0, "zerodivide"},
        {-1, 0, "zerodivide"},
        {1, -0.0L, "zerodivide"},
        {Inf, 0, "zerodivide"},
        {1e-4940L, 0, "zerodivide"},
        {0, 0, "invalid"},
        {-0.0L, 0, "invalid"},
        {0, -0.0L, "invalid"},
        {Inf, Inf, "invalid"},
        {-Inf, Inf, "invalid"},
        {LDBL_MAX, 0.5L, "overflow"},
        {1e4000L, 1e-4000L, "overflow"},
        {NaN, 0, ""},
        {0, NaN, ""},
        {NaN, NaN, ""},
        {1, Inf, ""},
        {Inf, 2, ""},
        {0, 5, ""},
        {1e-4940L, 1e10L, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("a: " + std::to_string(static_cast<double>(c.a)) +
                     " b: " + std::to_string(static_cast<double>(c.b)) + " expected error: " + c.error);
        EXPECT_EQ(MathErrorOf([&] { Divide(c.a, c.b); }), c.error);
    }
}

TEST(Divide, ResultsInExtendedPrecision)
{
    EXPECT_EQ(Divide(1, 3), 1.0L / 3);
    EXPECT_NE(Divide(1, 3), static_cast<long double>(1.0 / 3)); // not rounded to double on the way
    EXPECT_EQ(Divide(750, 0.5L), 1500.0L);
    EXPECT_EQ(Divide(1, Inf), 0.0L);
    EXPECT_EQ(Divide(Inf, -2), -Inf);
    EXPECT_TRUE(std::isnan(Divide(NaN, 0)));
    EXPECT_TRUE(std::isnan(Divide(0, NaN)));
}

TEST(TruncToInt, TruncatesTowardZeroAndSaturates)
{
    struct Case {
        long double value;
        int result;
    };
    const Case cases[] = {
        {0, 0},
        {-0.0L, 0},
        {-0.5L, 0},
        {0.999L, 0},
        {-2.7L, -2},
        {2.7L, 2},
        {-3.0L, -3},
        {2147483647.0L, INT_MAX},
        {2147483647.99L, INT_MAX},
        {2147483648.0L, INT_MAX},
        {-2147483648.0L, INT_MIN},
        {-2147483648.99L, INT_MIN},
        {-2147483649.0L, INT_MIN},
        {3e9L, INT_MAX},
        {-3e9L, INT_MIN},
        {1e4000L, INT_MAX},
        {Inf, INT_MAX},
        {-Inf, INT_MIN},
        {NaN, 0},
        {-NaN, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("value: " + std::to_string(static_cast<double>(c.value)));
        EXPECT_EQ(TruncToInt(c.value), c.result);
    }
}
