#include "TCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BitmapFont.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// A bitmap and a canvas on it.
struct Surface {
    TBitmap Bitmap;
    TCanvas Canvas;
    Surface(int w, int h) : Bitmap(w, h), Canvas(Bitmap) {}
};

// The pixels that are not the given colour.
Pixels Changed(const TBitmap &b, TColor background = clWhite)
{
    Pixels out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != background) out.insert({x, y});
    return out;
}

Pixels WithColour(const TBitmap &b, TColor colour)
{
    Pixels out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) == colour) out.insert({x, y});
    return out;
}

// A picture for failure messages: '.' white, '#' black, 'o' anything else.
std::string Picture(const TBitmap &b)
{
    std::ostringstream out;
    out << '\n';
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const TColor c = b.Pixel(x, y);
            out << (c == clWhite ? '.' : c == clBlack ? '#' : 'o');
        }
        out << '\n';
    }
    return out.str();
}

std::string Show(const Pixels &p)
{
    std::ostringstream out;
    for (const auto &[x, y] : p)
        out << '(' << x << ',' << y << ')';
    return out.str();
}

Pixels Predicate(int w, int h, const std::function<bool(int, int)> &in)
{
    Pixels out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (in(x, y)) out.insert({x, y});
    return out;
}

bool OnFrame(int x, int y, int l, int t, int r, int b)
{
    return x >= l && x < r && y >= t && y < b && (x == l || x == r - 1 || y == t || y == b - 1);
}

bool SameBits(const TBitmap &a, const TBitmap &b)
{
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// Fills a bitmap with varied colours so that pmNot round trips mean something.
void Scribble(TBitmap &b)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.ScanLine(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 0x1F3A + y * 0x7B01 + 0x305070);
}

TEST(TBitmapCanvas, StartsWhiteAndStoresRgb32RowMajor)
{
    TBitmap b(5, 3);
    ASSERT_EQ(b.Width(), 5);
    ASSERT_EQ(b.Height(), 3);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(b.Bits()[i], 0xFFFFFFFFu) << i;
    }
    b.ScanLine(1)[2] = 0xFF0000FFu; // blue in 0xAARRGGBB
    EXPECT_EQ(b.Bits()[1 * 5 + 2], 0xFF0000FFu);
    EXPECT_EQ(b.Pixel(2, 1), TColor(0xFF0000)); // blue in the Windows layout
    b.ScanLine(2)[4] = 0xFF123456u;
    EXPECT_EQ(b.Pixel(4, 2), TColor(0x563412));
    EXPECT_EQ(TBitmap(-3, 4).Width(), 0);
}

TEST(TBitmapCanvas, DebugBuildsStopAtPixelsOutsideTheBitmap)
{
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of this build";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TBitmap b(5, 3);
    const struct {
        int X, Y;
    } outside[] = {{5, 0}, {-1, 0}, {0, 3}, {0, -1}, {INT_MAX, INT_MIN}};
    for (const auto &p : outside) {
        EXPECT_DEATH(b.Pixel(p.X, p.Y), "") << p.X << ", " << p.Y;
    }
    EXPECT_DEATH(b.ScanLine(3), "");
    EXPECT_DEATH(b.ScanLine(-1), "");
    EXPECT_EQ(b.Pixel(4, 2), clWhite);
#endif
}

TEST(TBrushCanvas, SettingTheColourMakesAClearBrushSolid)
{
    TBrush brush;
    EXPECT_EQ(brush.Style, bsSolid);
    EXPECT_EQ(TColor(brush.Color), clWhite);
    brush.Style = bsClear;
    brush.Color = TColor(0x123456);
    EXPECT_EQ(brush.Style, bsSolid);
    EXPECT_EQ(TColor(brush.Color), TColor(0x123456));
    brush.Style = bsClear;
    brush.Color = clWhite; // the same colour again still turns it solid
    EXPECT_EQ(brush.Style, bsSolid);
}

TEST(TCanvasFill, FillRectCoversLeftToRightMinusOneAndIgnoresThePenMode)
{
    struct Case {
        TRect R;
    };
    const Case cases[] = {{{0, 0, 8, 8}},
                          {{2, 3, 5, 6}},
                          {{-5, -5, 3, 3}},
                          {{6, 6, 100, 100}},
                          {{3, 3, 4, 4}},
                          {{3, 3, 3, 6}},
                          {{5, 3, 3, 6}},
                          {{3, 5, 6, 5}},
                          {{3, 6, 6, 2}},
                          {{-9, 0, -1, 8}},
                          {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}}};
    for (const TPenMode mode : {pmCopy, pmNot, pmBlack}) {
        for (const Case &c : cases) {
            const TRect &r = c.R;
            SCOPED_TRACE(::testing::Message() << "FillRect(" << r.Left << ',' << r.Top << ',' << r.Right
                                              << ',' << r.Bottom << ") " << PenModeName(mode));
            Surface s(8, 8);
            s.Canvas.Pen->Mode = mode;
            s.Canvas.Brush->Color = TColor(0x102030);
            s.Canvas.FillRect(r);
            const Pixels expected = Predicate(
                8, 8, [&](int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; });
            EXPECT_EQ(WithColour(s.Bitmap, 0x102030), expected) << Picture(s.Bitmap);
            EXPECT_EQ(Changed(s.Bitmap), expected);
        }
    }
}

TEST(TCanvasFill, ClearBrushFillsNothing)
{
    Surface s(8, 8);
    s.Canvas.Brush->Color = clBlack;
    s.Canvas.Brush->Style = bsClear;
    s.Canvas.FillRect(Rect(0, 0, 8, 8));
    s.Canvas.FrameRect(Rect(0, 0, 8, 8));
    EXPECT_TRUE(Changed(s.Bitmap).empty()) << Picture(s.Bitmap);
}

TEST(TCanvasFill, FrameRectPaintsTheInnerOnePixelFrameOfTheNormalisedRectangle)
{
    const TRect cases[] = {{1, 1, 6, 5}, {6, 5, 1, 1},   {1, 5, 6, 1},   {2, 2, 3, 3}, {2, 2, 3, 7},
                           {0, 4, 8, 5}, {-3, -3, 5, 5}, {4, 4, 40, 40}, {3, 3, 3, 6}, {2, 6, 7, 6}};
    for (const TRect &r : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "FrameRect(" << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << ")");
        Surface s(8, 8);
        s.Canvas.Pen->Mode = pmNot;
        s.Canvas.Pen->Color = clWhite;
        s.Canvas.Brush->Color = TColor(0x00AA00);
        s.Canvas.FrameRect(r);
        const int l = std::min(r.Left, r.Right), rr = std::max(r.Left, r.Right);
        const int t = std::min(r.Top, r.Bottom), b = std::max(r.Top, r.Bottom);
        const Pixels expected = Predicate(8, 8, [&](int x, int y) { return OnFrame(x, y, l, t, rr, b); });
        EXPECT_EQ(WithColour(s.Bitmap, 0x00AA00), expected) << Picture(s.Bitmap);
        EXPECT_EQ(Changed(s.Bitmap), expected);
    }
}

// The pixels a pmCopy black line from a to b paints on a w x h bitmap.
Pixels LinePixels(int w, int h, int x0, int y0, int x1, int y1, TPenStyle style = psSolid)
{
    Surface s(w, h);
    s.Canvas.Pen->Color = clBlack;
    s.Canvas.Pen->Style = style;
    s.Canvas.MoveTo(x0, y0);
    s.Canvas.LineTo(x1, y1);
    return Changed(s.Bitmap);
}

TEST(TCanvasLine, AxisLinesPaintExactlyTheSpanWithoutTheEndPixel)
{
    struct Case {
        int x0, y0, x1, y1;
        std::function<bool(int, int)> in;
    };
    const Case cases[] = {
        {10, 0, 10, 600, [](int x, int) { return x == 10; }},
        {10, 600, 10, 0, [](int x, int y) { return x == 10 && y >= 1; }},
        {2, 5, 9, 5, [](int x, int y) { return y == 5 && x >= 2 && x <= 8; }},
        {9, 5, 2, 5, [](int x, int y) { return y == 5 && x >= 3 && x <= 9; }},
        {3, 4, 3, 5, [](int x, int y) { return x == 3 && y == 4; }},
        {-7, 15, 40, 15, [](int, int y) { return y == 15; }},
        {0, 16, 16, 16, [](int, int) { return false; }},
        {16, 3, -1, 3, [](int, int y) { return y == 3; }},
        {5, 5, 5, 5, [](int, int) { return false; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.x0 << ',' << c.y0 << ")->(" << c.x1 << ',' << c.y1 << ")");
        EXPECT_EQ(LinePixels(16, 16, c.x0, c.y0, c.x1, c.y1), Predicate(16, 16, c.in));
    }
}

TEST(TCanvasLine, PenPositionFollowsMoveToAndLineTo)
{
    Surface s(16, 16);
    s.Canvas.MoveTo(3, 4);
    EXPECT_EQ(s.Canvas.PenPos.X, 3);
    EXPECT_EQ(s.Canvas.PenPos.Y, 4);
    s.Canvas.LineTo(-50, 1000);
    EXPECT_EQ(s.Canvas.PenPos.X, -50);
    EXPECT_EQ(s.Canvas.PenPos.Y, 1000);
    // A polyline continues from where the last segment ended.
    Surface p(16, 16);
    p.Canvas.MoveTo(1, 1);
    p.Canvas.LineTo(6, 1);
    p.Canvas.LineTo(6, 5);
    EXPECT_EQ(Changed(p.Bitmap), Predicate(16, 16, [](int x, int y) {
                  return (y == 1 && x >= 1 && x <= 5) || (x == 6 && y >= 1 && y <= 4);
              }));
}

// Every line between points of a small grid: one pixel per step of the major
// axis, each within half a pixel of the ideal line, ties on the smaller
// coordinate, and the same pixels whichever end it starts from.
TEST(TCanvasLine, BresenhamPixelsAreNearestTheLineWithFixedTiesInBothDirections)
{
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < 12; y += 1)
        for (int x = 0; x < 12; x += 1)
            if ((x * 7 + y * 3) % 5 == 0 || x == 0 || y == 11) points.push_back({x, y});
    for (const auto &[x0, y0] : points) {
        for (const auto &[x1, y1] : points) {
            if (x0 == x1 && y0 == y1) continue;
            SCOPED_TRACE(::testing::Message() << "(" << x0 << ',' << y0 << ")->(" << x1 << ',' << y1 << ")");
            Pixels forward = LinePixels(12, 12, x0, y0, x1, y1);
            Pixels backward = LinePixels(12, 12, x1, y1, x0, y0);
            ASSERT_EQ(forward.count({x1, y1}), 0u) << "end pixel painted";
            ASSERT_EQ(forward.count({x0, y0}), 1u) << "start pixel missing";
            forward.insert({x1, y1});
            backward.insert({x0, y0});
            ASSERT_EQ(forward, backward) << Show(forward) << " vs " << Show(backward);

            const long dx = x1 - x0, dy = y1 - y0;
            const bool xMajor = std::abs(dx) >= std::abs(dy);
            const long n = xMajor ? std::abs(dx) : std::abs(dy);
            ASSERT_EQ(static_cast<long>(forward.size()), n + 1) << Show(forward);
            for (const auto &[x, y] : forward) {
                // Distance along the minor axis, doubled and scaled by n.
                const long major = xMajor ? x - x0 : y - y0;
                const long minor = xMajor ? y - y0 : x - x0;
                const long dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
                const long off = 2 * (minor * dMajor - major * dMinor) * (dMajor > 0 ? 1 : -1);
                const long along = major * (dMajor > 0 ? 1 : -1);
                ASSERT_TRUE(along >= 0 && along <= n) << "(" << x << ',' << y << ") beyond the ends";
                ASSERT_LE(std::abs(off), n) << "(" << x << ',' << y << ") too far from the line";
                ASSERT_NE(off, n) << "(" << x << ',' << y << ") tie resolved to the larger coordinate";
            }
        }
    }
}

// Lines with ends outside a tiny bitmap must paint exactly what the whole
// walk paints on a bitmap large enough to hold both ends.
TEST(TCanvasLine, ClippedWalkMatchesTheUnclippedWalk)
{
    constexpr int Small = 8, Margin = 40, Big = Small + 2 * Margin;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> coordinate(-Margin, Small + Margin - 1);
    std::vector<std::array<int, 4>> lines = {{-5, -3, 12, 9},    {-30, 4, 30, 5}, {3, -30, 4, 30},
                                             {-20, 20, 20, -20}, {7, 7, -33, -1}, {-1, -1, 8, 8},
                                             {-10, 3, -1, 3},    {9, 0, 9, 7},    {-39, -38, 47, 3}};
    for (int i = 0; i < 400; ++i)
        lines.push_back({coordinate(random), coordinate(random), coordinate(random), coordinate(random)});
    for (const TPenStyle style : {psSolid, psDot}) {
        for (const auto &[x0, y0, x1, y1] : lines) {
            SCOPED_TRACE(::testing::Message() << "(" << x0 << ',' << y0 << ")->(" << x1 << ',' << y1 << ") "
                                              << PenStyleName(style));
            const Pixels clipped = LinePixels(Small, Small, x0, y0, x1, y1, style);
            Pixels reference;
            for (const auto &[x, y] :
                 LinePixels(Big, Big, x0 + Margin, y0 + Margin, x1 + Margin, y1 + Margin, style))
                if (x >= Margin && x < Margin + Small && y >= Margin && y < Margin + Small)
                    reference.insert({x - Margin, y - Margin});
            ASSERT_EQ(clipped, reference) << Show(clipped) << " vs " << Show(reference);
        }
    }
}

TEST(TCanvasLine, HugeCoordinatesAreClippedExactly)
{
    struct Case {
        int x0, y0, x1, y1;
        std::function<bool(int, int)> in;
    };
    const Case cases[] = {
        {-2000000000, 5, 2000000000, 5, [](int, int y) { return y == 5; }},
        {2000000000, 5, -2000000000, 5, [](int, int y) { return y == 5; }},
        {-2000000000, -2000000000, 2000000000, 2000000000, [](int x, int y) { return x == y; }},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, [](int x, int y) { return x == y; }},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN, [](int x, int y) { return x == y; }},
        {INT_MIN, INT_MAX, INT_MAX, INT_MIN, [](int, int) { return false; }},
        // Half way across, the ideal row is exactly 7.5: the tie goes to row 7.
        {-2000000000, 7, 2000000000, 8, [](int x, int y) { return y == (x <= 0 ? 7 : 8); }},
        {2000000000, 8, -2000000000, 7, [](int x, int y) { return y == (x <= 0 ? 7 : 8); }},
        {3, INT_MIN, 3, INT_MAX, [](int x, int) { return x == 3; }},
        {-2000000000, 0, 2000000000, 2000000000, [](int, int) { return false; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.x0 << ',' << c.y0 << ")->(" << c.x1 << ',' << c.y1 << ")");
        EXPECT_EQ(LinePixels(16, 16, c.x0, c.y0, c.x1, c.y1), Predicate(16, 16, c.in));
    }
    // Dotted, the pattern still counts from the far-away start.
    const Pixels dotted = LinePixels(16, 16, -2000000000, 5, 2000000000, 5, psDot);
    EXPECT_EQ(dotted, Predicate(16, 16, [](int x, int y) { return y == 5 && x % 2 == 0; }));
    const Pixels odd = LinePixels(16, 16, -2000000001, 5, 2000000000, 5, psDot);
    EXPECT_EQ(odd, Predicate(16, 16, [](int x, int y) { return y == 5 && x % 2 == 1; }));
}

TEST(TCanvasLine, DotsAlternateFromTheStartOfEachSegment)
{
    EXPECT_EQ(LinePixels(16, 16, 2, 3, 9, 3, psDot), Predicate(16, 16, [](int x, int y) {
                  return y == 3 && (x == 2 || x == 4 || x == 6 || x == 8);
              }));
    EXPECT_EQ(LinePixels(16, 16, 9, 3, 2, 3, psDot), Predicate(16, 16, [](int x, int y) {
                  return y == 3 && (x == 9 || x == 7 || x == 5 || x == 3);
              }));
    // Each segment of a polyline restarts the pattern.
    Surface s(16, 16);
    s.Canvas.Pen->Style = psDot;
    s.Canvas.Pen->Color = clBlack;
    s.Canvas.MoveTo(0, 0);
    s.Canvas.LineTo(3, 0);
    s.Canvas.LineTo(6, 0);
    EXPECT_EQ(Changed(s.Bitmap), (Pixels{{0, 0}, {2, 0}, {3, 0}, {5, 0}}));
}

TEST(TCanvasRectangle, OutlineCoversTheInnerFrameAndTheBrushFillsTheRest)
{
    const TRect cases[] = {{1, 1, 6, 5}, {6, 5, 1, 1},   {2, 2, 3, 3},   {2, 2, 4, 4}, {2, 1, 3, 7},
                           {1, 3, 7, 4}, {-2, -2, 5, 4}, {4, 3, 30, 20}, {3, 3, 3, 6}, {2, 5, 7, 5}};
    for (const TBrushStyle brush : {bsSolid, bsClear}) {
        for (const TRect &r : cases) {
            SCOPED_TRACE(::testing::Message() << "Rectangle(" << r.Left << ',' << r.Top << ',' << r.Right
                                              << ',' << r.Bottom << ") " << BrushStyleName(brush));
            Surface s(8, 8);
            s.Canvas.Pen->Color = TColor(0x0000C0);
            s.Canvas.Brush->Color = TColor(0x00C000);
            s.Canvas.Brush->Style = brush;
            s.Canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
            const int l = std::min(r.Left, r.Right), rr = std::max(r.Left, r.Right);
            const int t = std::min(r.Top, r.Bottom), b = std::max(r.Top, r.Bottom);
            EXPECT_EQ(WithColour(s.Bitmap, 0x0000C0),
                      Predicate(8, 8, [&](int x, int y) { return OnFrame(x, y, l, t, rr, b); }))
                << Picture(s.Bitmap);
            const Pixels inside = Predicate(8, 8, [&](int x, int y) {
                return brush == bsSolid && x > l && x < rr - 1 && y > t && y < b - 1;
            });
            EXPECT_EQ(WithColour(s.Bitmap, 0x00C000), inside) << Picture(s.Bitmap);
        }
    }
}

// The rubber band paints each outline twice in pmNot: every pixel must come
// back, so the outline may visit no pixel twice.
TEST(TCanvasRectangle, PaintingTwiceInNotModeRestoresTheBitmap)
{
    const TRect cases[] = {{1, 1, 6, 5},
                           {5, 6, 0, 0},
                           {2, 2, 3, 3},
                           {2, 2, 4, 4},
                           {2, 1, 3, 7},
                           {1, 3, 7, 4},
                           {-2, -2, 5, 4},
                           {4, 3, 30, 20},
                           {-1, -1, 17, 17},
                           {3, 3, 4, 10},
                           {0, 0, 2, 9},
                           {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                           {INT_MIN, 4, INT_MAX, 9}};
    for (const TPenStyle style : {psSolid, psDot}) {
        for (const TBrushStyle brush : {bsClear, bsSolid}) {
            for (const TRect &r : cases) {
                SCOPED_TRACE(::testing::Message()
                             << "Rectangle(" << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom
                             << ") " << PenStyleName(style) << ' ' << BrushStyleName(brush));
                Surface s(16, 16), before(16, 16);
                Scribble(s.Bitmap);
                Scribble(before.Bitmap);
                s.Canvas.Pen->Mode = pmNot;
                s.Canvas.Pen->Style = style;
                s.Canvas.Brush->Style = brush;
                s.Canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
                // One pass inverts each painted pixel exactly once.
                Pixels inverted;
                for (int y = 0; y < 16; ++y) {
                    for (int x = 0; x < 16; ++x) {
                        const TColor now = s.Bitmap.Pixel(x, y), was = before.Bitmap.Pixel(x, y);
                        if (now != was) {
                            EXPECT_EQ(now, was ^ 0xFFFFFFu) << "(" << x << ',' << y << ")";
                            inverted.insert({x, y});
                        }
                    }
                }
                const int l = std::min(r.Left, r.Right), rr = std::max(r.Left, r.Right);
                const int t = std::min(r.Top, r.Bottom), b = std::max(r.Top, r.Bottom);
                const Pixels outline =
                    Predicate(16, 16, [&](int x, int y) { return OnFrame(x, y, l, t, rr, b); });
                Pixels expected = Predicate(16, 16, [&](int x, int y) {
                    return brush == bsSolid && x > l && x < rr - 1 && y > t && y < b - 1;
                });
                if (style == psSolid) {
                    expected.insert(outline.begin(), outline.end());
                    EXPECT_EQ(inverted, expected);
                } else {
                    for (const auto &xy : inverted) {
                        EXPECT_TRUE(expected.count(xy) != 0 || outline.count(xy) != 0) << Show({xy});
                    }
                    if (outline.size() > 1) {
                        EXPECT_GT(inverted.size(), expected.size()) << "no dot painted";
                    }
                }
                s.Canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
                EXPECT_TRUE(SameBits(s.Bitmap, before.Bitmap))
                    << "the second pass did not restore the bitmap";
            }
        }
    }
}

TEST(TCanvasRectangle, DottedOutlineAlternatesGoingRoundFromTheTopLeftCorner)
{
    const TRect cases[] = {{1, 2, 7, 7},  {2, 1, 8, 5},  {7, 5, 2, 1},
                           {-3, 1, 6, 6}, {1, -4, 5, 8}, {3, 3, 4, 8}};
    for (const TRect &r : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Rectangle(" << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << ")");
        Surface s(10, 10);
        s.Canvas.Pen->Color = clBlack;
        s.Canvas.Pen->Style = psDot;
        s.Canvas.Brush->Style = bsClear;
        s.Canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        const int l = std::min(r.Left, r.Right), rr = std::max(r.Left, r.Right);
        const int t = std::min(r.Top, r.Bottom), b = std::max(r.Top, r.Bottom);
        // The walk round the outline, clockwise from the top-left corner.
        std::vector<std::pair<int, int>> walk;
        for (int x = l; x < rr; ++x)
            walk.push_back({x, t});
        for (int y = t + 1; y < b; ++y)
            walk.push_back({rr - 1, y});
        for (int x = rr - 2; x >= l && b - 1 > t; --x)
            walk.push_back({x, b - 1});
        for (int y = b - 2; y > t && rr - 1 > l; --y)
            walk.push_back({l, y});
        Pixels expected;
        for (std::size_t i = 0; i < walk.size(); i += 2)
            if (walk[i].first >= 0 && walk[i].first < 10 && walk[i].second >= 0 && walk[i].second < 10)
                expected.insert(walk[i]);
        EXPECT_EQ(Changed(s.Bitmap), expected) << Picture(s.Bitmap);
    }
}

// The plot's marker: a 4 x 4 ellipse. Exactly these outline pixels, the
// middle 2 x 2 for the brush, corners untouched; also where the bitmap edge
// cuts it.
TEST(TCanvasEllipse, MarkerBoxPaintsEightOutlinePixelsAndAMiddleSquare)
{
    const std::pair<int, int> corners[] = {{2, 3}, {0, 0}, {-1, -2}, {6, 5}, {-3, 4}, {5, -3}};
    for (const bool swapped : {false, true}) {
        for (const auto &[l, t] : corners) {
            SCOPED_TRACE(::testing::Message()
                         << "box at (" << l << ',' << t << ")" << (swapped ? " swapped" : ""));
            Surface s(8, 8);
            s.Canvas.Pen->Color = TColor(0x123456);
            s.Canvas.Pen->Mode = pmNotCopy;
            s.Canvas.Brush->Color = clWhite;
            if (swapped)
                s.Canvas.Ellipse(l + 4, t + 4, l, t); // the plot gives the lower corner second
            else
                s.Canvas.Ellipse(l, t, l + 4, t + 4);
            const Pixels outline = {{l + 1, t}, {l + 2, t},     {l, t + 1},     {l + 3, t + 1},
                                    {l, t + 2}, {l + 3, t + 2}, {l + 1, t + 3}, {l + 2, t + 3}};
            const Pixels interior = {{l + 1, t + 1}, {l + 2, t + 1}, {l + 1, t + 2}, {l + 2, t + 2}};
            const auto visible = [](const Pixels &p) {
                Pixels out;
                for (const auto &xy : p)
                    if (xy.first >= 0 && xy.first < 8 && xy.second >= 0 && xy.second < 8) out.insert(xy);
                return out;
            };
            EXPECT_EQ(WithColour(s.Bitmap, 0xEDCBA9), visible(outline)) << Picture(s.Bitmap);
            EXPECT_EQ(WithColour(s.Bitmap, clBlack), visible(interior)) << Picture(s.Bitmap);
            Pixels all = visible(outline);
            all.merge(visible(interior));
            EXPECT_EQ(Changed(s.Bitmap), all);
        }
    }
}

TEST(TCanvasEllipse, ThinBoxesAreFullLinesAndEmptyBoxesPaintNothing)
{
    struct Case {
        int x1, y1, x2, y2;
        std::function<bool(int, int)> in;
    };
    const Case cases[] = {
        {2, 3, 3, 8, [](int x, int y) { return x == 2 && y >= 3 && y < 8; }},
        {1, 4, 7, 5, [](int x, int y) { return y == 4 && x >= 1 && x < 7; }},
        {2, 2, 4, 4, [](int x, int y) { return x >= 2 && x < 4 && y >= 2 && y < 4; }},
        {2, 2, 2, 6, [](int, int) { return false; }},
        {1, 5, 7, 5, [](int, int) { return false; }},
        {20, 2, 30, 6, [](int, int) { return false; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Ellipse(" << c.x1 << ',' << c.y1 << ',' << c.x2 << ',' << c.y2 << ")");
        Surface s(8, 8);
        s.Canvas.Pen->Color = clBlack;
        s.Canvas.Brush->Color = TColor(0x00FF00);
        s.Canvas.Ellipse(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(WithColour(s.Bitmap, clBlack), Predicate(8, 8, c.in)) << Picture(s.Bitmap);
        EXPECT_TRUE(WithColour(s.Bitmap, 0x00FF00).empty()) << "no interior in a box one or two pixels thin";
    }
}

// Shape properties for every box up to 12 x 12: inside the box, mirror
// symmetric, convex rows, an outline that closes the interior off from the
// outside, and no pixel painted twice.
TEST(TCanvasEllipse, EllipsesAreSymmetricClosedAndPaintEachPixelOnce)
{
    constexpr int Size = 16, Left = 2, Top = 3;
    for (int w = 1; w <= 12; ++w) {
        for (int h = 1; h <= 12; ++h) {
            SCOPED_TRACE(::testing::Message() << w << " x " << h);
            Surface s(Size, Size);
            s.Canvas.Pen->Color = clBlack;
            s.Canvas.Brush->Color = TColor(0x00FF00);
            s.Canvas.Ellipse(Left, Top, Left + w, Top + h);
            const Pixels outline = WithColour(s.Bitmap, clBlack);
            const Pixels interior = WithColour(s.Bitmap, 0x00FF00);
            Pixels shape = outline;
            shape.insert(interior.begin(), interior.end());
            ASSERT_EQ(Changed(s.Bitmap), shape) << Picture(s.Bitmap);
            const auto in = [&](int x, int y) { return shape.count({x, y}) != 0; };
            int minX = Size, maxX = -1, minY = Size, maxY = -1;
            for (const auto &[x, y] : shape) {
                ASSERT_TRUE(x >= Left && x < Left + w && y >= Top && y < Top + h) << Picture(s.Bitmap);
                ASSERT_TRUE(in(2 * Left + w - 1 - x, y) && in(x, 2 * Top + h - 1 - y)) << Picture(s.Bitmap);
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
            // A two-pixel-wide box taller than seven has tips thinner than a
            // pixel centre, so its top and bottom rows stay empty.
            if (!(std::min(w, h) == 2 && std::max(w, h) > 7)) {
                EXPECT_EQ(minX, Left);
                EXPECT_EQ(maxX, Left + w - 1);
                EXPECT_EQ(minY, Top);
                EXPECT_EQ(maxY, Top + h - 1);
            }
            for (int y = minY; y <= maxY; ++y) {
                int first = -1, last = -1, count = 0;
                for (int x = 0; x < Size; ++x)
                    if (in(x, y)) {
                        if (first < 0) first = x;
                        last = x;
                        ++count;
                    }
                ASSERT_EQ(count, last - first + 1) << "row " << y << " not contiguous" << Picture(s.Bitmap);
            }
            for (const auto &[x, y] : interior) {
                ASSERT_TRUE(in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1))
                    << "interior (" << x << ',' << y << ") touches the outside" << Picture(s.Bitmap);
            }
            for (const auto &[x, y] : outline) {
                ASSERT_FALSE(in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1))
                    << "outline (" << x << ',' << y << ") is surrounded" << Picture(s.Bitmap);
            }
            if (w >= 3 && h >= 3) {
                EXPECT_FALSE(interior.empty()) << Picture(s.Bitmap);
            }

            for (const TPenStyle style : {psSolid, psDot}) {
                Surface n(Size, Size), before(Size, Size);
                Scribble(n.Bitmap);
                Scribble(before.Bitmap);
                n.Canvas.Pen->Mode = pmNot;
                n.Canvas.Pen->Style = style;
                n.Canvas.Ellipse(Left, Top, Left + w, Top + h);
                if (style == psSolid) {
                    // One pass inverts the whole shape, each pixel once.
                    Pixels inverted;
                    for (int y = 0; y < Size; ++y) {
                        for (int x = 0; x < Size; ++x) {
                            if (n.Bitmap.Pixel(x, y) == (before.Bitmap.Pixel(x, y) ^ 0xFFFFFFu))
                                inverted.insert({x, y});
                        }
                    }
                    EXPECT_EQ(inverted, shape);
                }
                n.Canvas.Ellipse(Left, Top, Left + w, Top + h);
                EXPECT_TRUE(SameBits(n.Bitmap, before.Bitmap)) << PenStyleName(style);
                if (style == psDot) {
                    Surface d(Size, Size);
                    d.Canvas.Pen->Style = psDot;
                    d.Canvas.Pen->Color = clBlack;
                    d.Canvas.Brush->Style = bsClear;
                    d.Canvas.Ellipse(Left, Top, Left + w, Top + h);
                    const Pixels dots = Changed(d.Bitmap);
                    for (const auto &xy : dots) {
                        EXPECT_EQ(outline.count(xy), 1u) << "dot off the outline" << Picture(d.Bitmap);
                    }
                    EXPECT_FALSE(dots.empty());
                    if (outline.size() >= 4) {
                        EXPECT_LT(dots.size(), outline.size()) << "no gaps" << Picture(d.Bitmap);
                    }
                }
            }
        }
    }
}

// Ellipses cut by the bitmap edge paint what the whole ellipse paints there,
// and huge boxes are cheap: only rows on the bitmap are worked out.
TEST(TCanvasEllipse, ClippedEllipseMatchesTheWholeOne)
{
    constexpr int Small = 8, Margin = 24, Big = Small + 2 * Margin;
    const std::array<int, 4> boxes[] = {{-3, -2, 5, 6},     {4, 4, 13, 10}, {-10, 1, 18, 7}, {2, -12, 6, 20},
                                        {-20, -20, 20, 20}, {7, 7, 9, 9},   {-5, 3, 1, 6},   {5, -4, 12, 2}};
    for (const TPenStyle style : {psSolid, psDot}) {
        for (const auto &[l, t, r, b] : boxes) {
            SCOPED_TRACE(::testing::Message() << "Ellipse(" << l << ',' << t << ',' << r << ',' << b << ") "
                                              << PenStyleName(style));
            Surface small(Small, Small), big(Big, Big);
            for (TCanvas *c : {&small.Canvas, &big.Canvas}) {
                c->Pen->Color = clBlack;
                c->Pen->Style = style;
                c->Brush->Color = TColor(0x00FF00);
            }
            small.Canvas.Ellipse(l, t, r, b);
            big.Canvas.Ellipse(l + Margin, t + Margin, r + Margin, b + Margin);
            for (int y = 0; y < Small; ++y)
                for (int x = 0; x < Small; ++x) {
                    ASSERT_EQ(small.Bitmap.Pixel(x, y), big.Bitmap.Pixel(x + Margin, y + Margin))
                        << "(" << x << ',' << y << ")" << Picture(small.Bitmap);
                }
        }
    }
}

// A curve painted in one call paints what LineTo and Ellipse paint point by
// point, in every pen mode and style, with either brush, for points and
// markers anywhere around the bitmap and boxes of other sizes among them.
TEST(TCanvasMarkedPolyline, PaintsWhatLineToAndEllipsePaintOneByOne)
{
    std::mt19937 random(20261224);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 600; ++round) {
        const int width = uniform(1, 40), height = uniform(1, 30);
        const auto mode = static_cast<TPenMode>(uniform(0, 5));
        const auto style = static_cast<TPenStyle>(uniform(0, 1));
        const auto brush = static_cast<TBrushStyle>(uniform(0, 1));
        const auto pen = static_cast<TColor>(uniform(0, 23625361));
        std::vector<TCanvas::TMarkedPoint> points(static_cast<std::size_t>(uniform(1, 60)));
        TPoint start{uniform(-6, width + 6), uniform(-6, height + 6)};
        for (TCanvas::TMarkedPoint &p : points) {
            p.Point = {uniform(-6, width + 6), uniform(-6, height + 6)};
            if (uniform(0, 9) == 0) p.Point = {uniform(-2000000000, 2000000000), uniform(-20, 20)};
            const int x = p.Point.X, y = p.Point.Y;
            switch (uniform(0, 5)) {
            case 0: // another size, corners in any order
                p.Marker = {x + uniform(-5, 5), y + uniform(-5, 5), x + uniform(-5, 5), y + uniform(-5, 5)};
                break;
            case 1:
                p.Marker = {x - 2, y - 2, x + 2, y + 2};
                break;
            default: // the plot's order: lower-left corner first
                p.Marker = {x - 2, y + 2, x + 2, y - 2};
            }
        }
        SCOPED_TRACE(::testing::Message() << "round " << round << ": " << width << " x " << height << ", "
                                          << PenModeName(mode) << ", " << PenStyleName(style) << ", "
                                          << BrushStyleName(brush) << ", " << points.size() << " points");
        Surface one(width, height), all(width, height);
        for (Surface *s : {&one, &all}) {
            Scribble(s->Bitmap);
            s->Canvas.Pen->Mode = mode;
            s->Canvas.Pen->Style = style;
            s->Canvas.Pen->Color = pen;
            s->Canvas.Brush->Color = TColor(0x3080F0);
            s->Canvas.Brush->Style = brush;
            s->Canvas.MoveTo(start.X, start.Y);
        }
        for (const TCanvas::TMarkedPoint &p : points) {
            one.Canvas.LineTo(p.Point.X, p.Point.Y);
            one.Canvas.Ellipse(p.Marker.Left, p.Marker.Top, p.Marker.Right, p.Marker.Bottom);
        }
        all.Canvas.MarkedPolyline(points.data(), points.size());
        ASSERT_TRUE(SameBits(one.Bitmap, all.Bitmap)) << Picture(one.Bitmap) << Picture(all.Bitmap);
        EXPECT_EQ(all.Canvas.PenPos.X, points.back().Point.X);
        EXPECT_EQ(all.Canvas.PenPos.Y, points.back().Point.Y);
    }
}

TEST(TCanvasEllipse, HugeBoxesAreClippedArithmetically)
{
    Surface s(16, 16);
    s.Canvas.Pen->Color = clBlack;
    s.Canvas.Brush->Color = TColor(0x00FF00);
    s.Canvas.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(WithColour(s.Bitmap, 0x00FF00).size(), 256u) << Picture(s.Bitmap);

    // The left end of a circle of radius 10^9 runs down column 4 here.
    Surface edge(16, 16);
    edge.Canvas.Pen->Color = clBlack;
    edge.Canvas.Brush->Color = TColor(0x00FF00);
    edge.Canvas.Ellipse(4, 8 - 1000000000, 4 + 2000000000, 8 + 1000000000);
    EXPECT_EQ(WithColour(edge.Bitmap, clBlack), Predicate(16, 16, [](int x, int) { return x == 4; }));
    EXPECT_EQ(WithColour(edge.Bitmap, 0x00FF00), Predicate(16, 16, [](int x, int) { return x > 4; }));

    Surface away(16, 16);
    away.Canvas.Ellipse(INT_MIN, INT_MIN, INT_MIN + 1000000, INT_MAX);
    away.Canvas.Ellipse(20, INT_MIN, INT_MAX, INT_MAX);
    // The bitmap lies in the corner of this box, outside the circle.
    away.Canvas.Ellipse(0, 0, 2000000000, 2000000000);
    EXPECT_TRUE(Changed(away.Bitmap).empty());
}

// Each mode on a pixel that holds `before`, with pen colour 0x00FF00.
TEST(TCanvasPenMode, ModesActOnPenPixelsAndBrushInteriors)
{
    struct Case {
        TPenMode mode;
        TColor before, pen, brush, penResult, brushResult;
    };
    const Case cases[] = {
        {pmCopy, 0x123456, 0x00FF00, 0x0000FF, 0x00FF00, 0x0000FF},
        {pmNotCopy, 0x123456, 0x00FF00, 0x0000FF, 0xFF00FF, 0xFFFF00},
        {pmNotCopy, 0x123456, clBlack, clWhite, clWhite, clBlack},
        {pmNot, 0x123456, 0x00FF00, 0x0000FF, 0xEDCBA9, 0xEDCBA9},
        {pmNot, clWhite, 0x00FF00, 0x0000FF, clBlack, clBlack},
        {pmBlack, 0x123456, 0x00FF00, 0x0000FF, clBlack, clBlack},
        {pmWhite, 0x123456, 0x00FF00, 0x0000FF, clWhite, clWhite},
        {pmNop, 0x123456, 0x00FF00, 0x0000FF, 0x123456, 0x123456},
        // Only the red, green and blue bytes take part.
        {pmCopy, 0x123456, 0x01ABCDEF, 0x01FEDCBA, 0xABCDEF, 0xFEDCBA},
        {pmNotCopy, 0x123456, 0x01ABCDEF, 0x01FEDCBA, 0x543210, 0x012345},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << PenModeName(c.mode) << " on " << std::hex << c.before << " pen "
                                          << c.pen << " brush " << c.brush);
        Surface s(16, 16);
        s.Canvas.Brush->Color = c.before;
        s.Canvas.FillRect(Rect(0, 0, 16, 16));
        s.Canvas.Pen->Mode = c.mode;
        s.Canvas.Pen->Color = c.pen;
        s.Canvas.Brush->Color = c.brush;
        s.Canvas.MoveTo(1, 1);
        s.Canvas.LineTo(2, 1);
        EXPECT_EQ(s.Canvas.GetPixel(1, 1), c.penResult) << "LineTo";
        s.Canvas.Rectangle(3, 3, 7, 7);
        EXPECT_EQ(s.Canvas.GetPixel(3, 3), c.penResult) << "Rectangle outline";
        EXPECT_EQ(s.Canvas.GetPixel(4, 4), c.brushResult) << "Rectangle inside";
        s.Canvas.Ellipse(9, 9, 13, 13);
        EXPECT_EQ(s.Canvas.GetPixel(10, 9), c.penResult) << "Ellipse outline";
        EXPECT_EQ(s.Canvas.GetPixel(10, 10), c.brushResult) << "Ellipse inside";
        EXPECT_EQ(s.Canvas.GetPixel(9, 9), c.before) << "Ellipse corner";
        EXPECT_EQ(s.Canvas.GetPixel(0, 0), c.before);
    }
}

TEST(TCanvasPenMode, FillFrameTextAndSetPixelCopyWhateverTheMode)
{
    for (const TPenMode mode : {pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy}) {
        SCOPED_TRACE(PenModeName(mode));
        Surface s(40, 20), copy(40, 20);
        for (Surface *p : {&s, &copy}) {
            p->Canvas.Pen->Mode = p == &s ? mode : pmCopy;
            p->Canvas.Pen->Color = TColor(0x0000FF);
            p->Canvas.Brush->Color = TColor(0x345678);
            p->Canvas.FillRect(Rect(1, 1, 5, 5));
            p->Canvas.Brush->Color = TColor(0x01876543);
            p->Canvas.FrameRect(Rect(6, 1, 10, 5));
            p->Canvas.Brush->Color = TColor(0x00FFFF);
            p->Canvas.TextOut(12, 2, "Ab1");
            p->Canvas.SetPixel(0, 19, TColor(0x01ABCDEF));
        }
        EXPECT_TRUE(SameBits(s.Bitmap, copy.Bitmap));
        EXPECT_EQ(s.Canvas.GetPixel(2, 2), TColor(0x345678));
        EXPECT_EQ(s.Canvas.GetPixel(6, 1), TColor(0x876543));
        EXPECT_EQ(s.Canvas.GetPixel(0, 19), TColor(0xABCDEF));
    }
}

TEST(TCanvasPixels, OutsideTheBitmapReadsAsAnImpossibleColourAndWritesNothing)
{
    Surface s(4, 3);
    s.Canvas.SetPixel(2, 1, TColor(0x010203));
    EXPECT_EQ(s.Canvas.GetPixel(2, 1), TColor(0x010203));
    for (const auto &[x, y] :
         std::vector<std::pair<int, int>>{{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {INT_MIN, INT_MAX}}) {
        SCOPED_TRACE(::testing::Message() << "(" << x << ',' << y << ")");
        s.Canvas.SetPixel(x, y, clBlack);
        EXPECT_EQ(s.Canvas.GetPixel(x, y), TColor(0xFFFFFFFF));
    }
    EXPECT_EQ(Changed(s.Bitmap), (Pixels{{2, 1}}));
}

TEST(TCanvasText, TextIsBlackOnTheBrushBoxFromTheTopLeftPoint)
{
    for (const TBrushStyle brush : {bsSolid, bsClear}) {
        SCOPED_TRACE(BrushStyleName(brush));
        Surface s(64, 24);
        s.Canvas.Brush->Color = TColor(0x00FFFF);
        s.Canvas.Brush->Style = brush;
        const String text = "X:-1.5E-7";
        s.Canvas.TextOut(3, 4, text);
        const int w = s.Canvas.TextWidth(text), h = s.Canvas.TextHeight(text);
        EXPECT_GE(w, 5 * static_cast<int>(text.size()));
        EXPECT_GE(h, 10);
        const auto inBox = [&](int x, int y) { return x >= 3 && x < 3 + w && y >= 4 && y < 4 + h; };
        int ink = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 64; ++x) {
                const TColor c = s.Bitmap.Pixel(x, y);
                if (!inBox(x, y)) {
                    ASSERT_EQ(c, clWhite) << "(" << x << ',' << y << ") outside the box" << Picture(s.Bitmap);
                } else if (c == clBlack) {
                    ++ink;
                } else {
                    ASSERT_EQ(c, brush == bsSolid ? TColor(0x00FFFF) : clWhite)
                        << "(" << x << ',' << y << ")";
                }
            }
        EXPECT_GT(ink, 20) << Picture(s.Bitmap);
    }
}

// Every printable glyph paints something of its own; a shifted or garbled
// glyph sheet would make two of them equal or one of them blank.
TEST(TCanvasText, PrintableGlyphsAreDistinctAndTheSpaceIsBlank)
{
    std::vector<Pixels> seen;
    for (int ch = 32; ch <= 126; ++ch) {
        Surface s(16, 16);
        s.Canvas.TextOut(1, 1, String(1, static_cast<char>(ch)));
        const Pixels ink = WithColour(s.Bitmap, clBlack);
        if (ch == ' ') {
            EXPECT_TRUE(ink.empty());
            continue;
        }
        EXPECT_FALSE(ink.empty()) << "'" << static_cast<char>(ch) << "' is blank";
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NE(ink, seen[i]) << "'" << static_cast<char>(ch) << "' looks like '"
                                    << static_cast<char>(33 + i) << "'";
        }
        seen.push_back(ink);
    }
    // Bytes without a glyph (controls, UTF-8 parts) show one stand-in of their own.
    std::vector<Pixels> standIns;
    for (const char ch : {'\t', '\x7F', '\x80', '\xE4'}) {
        Surface s(16, 16);
        s.Canvas.TextOut(1, 1, String(1, ch));
        standIns.push_back(WithColour(s.Bitmap, clBlack));
    }
    for (const Pixels &p : standIns) {
        EXPECT_FALSE(p.empty());
        EXPECT_EQ(p, standIns[0]);
        for (const Pixels &glyph : seen) {
            EXPECT_NE(p, glyph);
        }
    }
    // Glyphs stay inside their cells: "AB" is "A" next to "B" shifted by one cell.
    Surface ab(32, 16), a(32, 16), b(32, 16);
    ab.Canvas.TextOut(2, 1, "AB");
    a.Canvas.TextOut(2, 1, "A");
    b.Canvas.TextOut(2 + a.Canvas.TextWidth("A"), 1, "B");
    Pixels both = WithColour(a.Bitmap, clBlack);
    both.merge(WithColour(b.Bitmap, clBlack));
    EXPECT_EQ(WithColour(ab.Bitmap, clBlack), both);
}

TEST(TCanvasText, TextCutByTheBitmapEdgeMatchesTheWholeText)
{
    const std::pair<int, int> origins[] = {{-4, -3},     {-13, 2},         {20, 10},
                                           {INT_MIN, 0}, {INT_MAX - 3, 0}, {0, 30}};
    for (const auto &[x, y] : origins) {
        SCOPED_TRACE(::testing::Message() << "TextOut at (" << x << ',' << y << ")");
        Surface s(24, 16);
        s.Canvas.Brush->Color = TColor(0x00FFFF);
        s.Canvas.TextOut(x, y, "Wq@9");
        if (x > INT_MIN + 100 && x < INT_MAX - 100) {
            Surface big(24 + 80, 16 + 80);
            big.Canvas.Brush->Color = TColor(0x00FFFF);
            big.Canvas.TextOut(x + 40, y + 40, "Wq@9");
            for (int py = 0; py < 16; ++py)
                for (int px = 0; px < 24; ++px) {
                    ASSERT_EQ(s.Bitmap.Pixel(px, py), big.Bitmap.Pixel(px + 40, py + 40))
                        << "(" << px << ',' << py << ")" << Picture(s.Bitmap);
                }
        } else {
            EXPECT_TRUE(Changed(s.Bitmap).empty()) << Picture(s.Bitmap);
        }
    }
}

TEST(TCanvasChange, EveryPaintingOperationReportsOnceAndMoveToDoesNot)
{
    struct Case {
        const char *name;
        std::function<void(TCanvas &)> op;
        int reports;
    };
    const Case cases[] = {
        {"MoveTo", [](TCanvas &c) { c.MoveTo(3, 3); }, 0},
        {"LineTo", [](TCanvas &c) { c.LineTo(5, 7); }, 1},
        {"LineTo off the bitmap", [](TCanvas &c) { c.LineTo(-50, -50); }, 1},
        {"FillRect", [](TCanvas &c) { c.FillRect(Rect(0, 0, 800, 600)); }, 1},
        {"FrameRect", [](TCanvas &c) { c.FrameRect(Rect(1, 1, 5, 5)); }, 1},
        {"Rectangle", [](TCanvas &c) { c.Rectangle(1, 1, 5, 5); }, 1},
        {"Ellipse", [](TCanvas &c) { c.Ellipse(1, 1, 5, 5); }, 1},
        {"TextOut", [](TCanvas &c) { c.TextOut(1, 1, "X:0"); }, 1},
        {"SetPixel", [](TCanvas &c) { c.SetPixel(1, 1, clBlack); }, 1},
        {"MarkedPolyline",
         [](TCanvas &c) {
             const TCanvas::TMarkedPoint points[] = {{{2, 2}, {0, 4, 4, 0}}, {{5, 5}, {3, 7, 7, 3}}};
             c.MarkedPolyline(points, 2);
         },
         1},
        {"MarkedPolyline of no points", [](TCanvas &c) { c.MarkedPolyline(nullptr, 0); }, 0},
        {"GetPixel", [](TCanvas &c) { (void)c.GetPixel(1, 1); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(8, 8);
        int reports = 0;
        s.Canvas.OnChange = [&reports] { ++reports; };
        c.op(s.Canvas);
        EXPECT_EQ(reports, c.reports);
    }
    Surface twice(8, 8);
    int reports = 0;
    twice.Canvas.OnChange = [&reports] { ++reports; };
    twice.Canvas.LineTo(4, 0);
    twice.Canvas.LineTo(4, 4);
    EXPECT_EQ(reports, 1) << "until the change has been handled";
    twice.Canvas.ChangeHandled();
    twice.Canvas.LineTo(0, 0);
    EXPECT_EQ(reports, 2);
    Surface quiet(8, 8); // no handler set: painting still works
    quiet.Canvas.LineTo(4, 0);
    EXPECT_EQ(Changed(quiet.Bitmap).size(), 4u);
}

} // namespace
