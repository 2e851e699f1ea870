// The choice of axis marks: a table of ranges with the labels a reader
// expects, and the rules every choice must keep over ranges of all sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "NumberText.h"
#include "TAxisTicks.h"

namespace {

String Joined(const std::vector<String> &Labels)
{
    String text;
    for (const String &label : Labels)
        text += (text.empty() ? "" : " ") + label;
    return text;
}

bool NiceStep(long double Step)
{
    const long double power = std::pow(10.0L, std::floor(std::log10(Step)));
    const long double mantissa = Step / power;
    for (const long double nice : {1.0L, 2.0L, 5.0L, 10.0L})
        if (std::fabs(mantissa - nice) < 1e-9L) return true;
    return false;
}

} // namespace

TEST(AxisTicks, LabelsForTypicalRanges)
{
    struct TCase {
        long double Low, High;
        const char *Labels;
    };
    const TCase cases[] = {
        {0, 10, "0 2 4 6 8 10"},
        {10, 0, "0 2 4 6 8 10"},
        {0, 1, "0 0.2 0.4 0.6 0.8 1"},
        {-1, 1, "-1 -0.5 0 0.5 1"},
        {-7.3L, -2.1L, "-7 -6 -5 -4 -3"},
        {0.5L, 3.7L, "0.5 1 1.5 2 2.5 3 3.5"},
        {0, 750, "0 200 400 600"},
        {1e-30L, 9e-30L, "2E-30 4E-30 6E-30 8E-30"},
        {0, 1e30L, "0 2E29 4E29 6E29 8E29 1E30"},
        {-3e38L, 3e38L, "-3E38 -2E38 -1E38 0 1E38 2E38 3E38"},
        // Tiny ranges far from zero keep every digit that tells marks apart.
        {1000000, 1000000.00001L, "1000000 1000000.000002 1000000.000004 1000000.000006 1000000.000008"},
        {1e10L, 1e10L + 0.001L,
         "1E10 1.00000000000002E10 1.00000000000004E10 1.00000000000006E10 1.00000000000008E10 "
         "1.0000000000001E10"},
        {-1e-5L, 1e-5L, "-8E-6 -6E-6 -4E-6 -2E-6 0 2E-6 4E-6 6E-6 8E-6"},
        // One value: one mark, to 7 significant digits.
        {2.5L, 2.5L, "2.5"},
        {0, 0, "0"},
        {123456789, 123456789, "1.234568E8"},
    };
    // The labels use the user's decimal separator, as the program's other number texts do.
    for (const String &separator : {String("."), String(",")}) {
        UseDecimalSeparator(separator);
        for (const TCase &c : cases) {
            std::ostringstream range;
            range.precision(21);
            range << c.Low << " .. " << c.High << " with '" << separator << "'";
            SCOPED_TRACE(range.str());
            String expected = c.Labels;
            std::replace(expected.begin(), expected.end(), '.', separator[0]);
            EXPECT_EQ(Joined(TAxisTicks::Choose(c.Low, c.High).Labels), expected);
        }
    }
    UseDecimalSeparator(".");
}

TEST(AxisTicks, RangesThatCannotBeMarkedGiveNoTicks)
{
    const long double inf = INFINITY, nan = NAN;
    struct TCase {
        long double Low, High;
    };
    // The last one is narrower than extended precision can tell apart at its offset.
    const TCase cases[] = {{0, inf}, {-inf, 0}, {nan, 1}, {1, nan}, {1e30L, 1e30L * (1 + 1e-20L)}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<double>(c.Low)) + " " +
                     std::to_string(static_cast<double>(c.High)));
        const TAxisTicks ticks = TAxisTicks::Choose(c.Low, c.High);
        EXPECT_TRUE(ticks.Values.empty() || ticks.Values.size() == 1) << Joined(ticks.Labels);
    }
}

TEST(AxisTicks, EveryChoiceHasFourToTenNiceDistinctTicksInsideTheRange)
{
    // Widths from 1e-30 to 1e30, at offsets from far below to far above the width.
    for (int widthPower = -30; widthPower <= 30; widthPower += 3) {
        for (const long double widthMantissa : {1.0L, 1.37L, 2.5L, 4.99L, 7.3L}) {
            const long double width = widthMantissa * std::pow(10.0L, widthPower);
            for (const long double offset : {0.0L, -0.5L, 0.31L, -3.0L, 1e3L, -1e6L, 1e9L}) {
                const long double low =
                    offset * (offset > 100 || offset < -100 ? std::pow(10.0L, widthPower) : width);
                const long double high = low + width;
                std::ostringstream range;
                range.precision(21);
                range << low << " .. " << high;
                SCOPED_TRACE(range.str());
                const TAxisTicks ticks = TAxisTicks::Choose(low, high);
                ASSERT_GE(ticks.Values.size(), 4u);
                ASSERT_LE(ticks.Values.size(), 10u);
                ASSERT_EQ(ticks.Labels.size(), ticks.Values.size());
                EXPECT_TRUE(NiceStep(ticks.Step)) << static_cast<double>(ticks.Step);
                for (std::size_t i = 0; i < ticks.Values.size(); ++i) {
                    EXPECT_GE(ticks.Values[i], low);
                    EXPECT_LE(ticks.Values[i], high);
                    if (i > 0) {
                        const long double gap = (ticks.Values[i] - ticks.Values[i - 1]) / ticks.Step;
                        EXPECT_NEAR(static_cast<double>(gap), 1.0, 1e-6);
                    }
                }
                EXPECT_EQ(std::set<String>(ticks.Labels.begin(), ticks.Labels.end()).size(),
                          ticks.Labels.size())
                    << Joined(ticks.Labels);
            }
        }
    }
}
