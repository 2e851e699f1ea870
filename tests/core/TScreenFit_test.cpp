// Windows on the screen: kept exactly where they fit, else moved the least
// distance, and shrunk only when larger than the available area.
#include <gtest/gtest.h>

#include "TScreenFit.h"

TEST(ScreenFit, KeepsMovesOrShrinks)
{
    struct TCase {
        const char *What;
        TRect Window, Area, Expected;
    };
    const TRect laptop{0, 0, 1366, 768}, panel{0, 27, 1366, 768};
    const TRect second{1366, 0, 2966, 1000}; // a second screen to the right
    const TCase cases[] = {
        {"fits", {397, 450, 1189, 1000}, {0, 0, 1600, 1000}, {397, 450, 1189, 1000}},
        {"fits at the very edges", {0, 0, 1366, 768}, laptop, {0, 0, 1366, 768}},
        {"the plot window low on a laptop", {397, 450, 1189, 1023}, laptop, {397, 195, 1189, 768}},
        {"one pixel low", {397, 428, 1189, 1001}, {0, 0, 1600, 1000}, {397, 427, 1189, 1000}},
        {"under a top panel", {10, 5, 110, 105}, panel, {10, 27, 110, 127}},
        {"off the left and top", {-50, -20, 250, 180}, laptop, {0, 0, 300, 200}},
        {"off the right", {1300, 100, 1500, 200}, laptop, {1166, 100, 1366, 200}},
        {"taller than the area", {397, 450, 1189, 1023}, {0, 0, 800, 480}, {8, 0, 800, 480}},
        {"wider and taller", {100, 100, 1100, 900}, {0, 0, 800, 480}, {0, 0, 800, 480}},
        {"on the second screen, fits", {1400, 50, 2192, 623}, second, {1400, 50, 2192, 623}},
        {"on the second screen, low", {1763, 450, 2555, 1023}, second, {1763, 427, 2555, 1000}},
        {"reaching over from the first", {1000, 100, 1792, 673}, second, {1366, 100, 2158, 673}},
    };
    for (const TCase &c : cases) {
        const TRect got = ScreenFit(c.Window, c.Area);
        EXPECT_EQ(got.Left, c.Expected.Left) << c.What;
        EXPECT_EQ(got.Top, c.Expected.Top) << c.What;
        EXPECT_EQ(got.Right, c.Expected.Right) << c.What;
        EXPECT_EQ(got.Bottom, c.Expected.Bottom) << c.What;
    }
}
