#include "TCanvas.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <iterator>
#include <type_traits>
#include <vector>

#include "BitmapFont.h"

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;
// Line clipping and ellipse rows multiply two 33-bit quantities.
__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;

// What painting does to one pixel: p = (p & And) ^ Xor. Every pen mode comes
// down to such a pair, chosen once per figure, so the kernels run without a
// per-pixel switch and all of them treat the modes alike.
struct TInk {
    std::uint32_t And, Xor;
};

constexpr std::uint32_t RgbBits = 0x00FFFFFFu;

// The pen modes, by TPenMode: p = (p & And) ^ ((colour & Colour) ^ Xor).
struct TModeRule {
    std::uint32_t And, Colour, Xor;
};
constexpr TModeRule ModeRules[] = {
    {0, 0, 0xFF000000u}, // pmBlack
    {0, 0, 0xFFFFFFFFu}, // pmWhite
    {~0u, 0, 0},         // pmNop
    {~0u, 0, RgbBits},   // pmNot
    {0, ~0u, 0},         // pmCopy
    {0, ~0u, RgbBits},   // pmNotCopy
};

inline TInk MakeInk(TPenMode Mode, TColor Color)
{
    const unsigned index = static_cast<unsigned>(Mode) < std::size(ModeRules) ? Mode : pmCopy;
    const TModeRule &rule = ModeRules[index];
    return {rule.And, (TBitmap::ToPixel(Color) & rule.Colour) ^ rule.Xor};
}

inline TInk CopyInk(TColor Color)
{
    return MakeInk(pmCopy, Color);
}

// The one place where ink meets a pixel. Reads is false for the modes that
// ignore the pixel (And == 0): the plot's modes then store without loading,
// which keeps a marker from waiting on the stores of the segment before it.
template <bool Reads = true> inline void Paint(std::uint32_t &Pixel, TInk Ink)
{
    if constexpr (Reads)
        Pixel = (Pixel & Ink.And) ^ Ink.Xor;
    else
        Pixel = Ink.Xor;
}

inline bool ReadsPixel(TInk Ink)
{
    return Ink.And != 0;
}

// Cuts [Begin, End) down to [0, Limit); false when nothing is left.
inline bool Clip(i64 &Begin, i64 &End, i64 Limit)
{
    Begin = std::max<i64>(Begin, 0);
    End = std::min(End, Limit);
    return Begin < End;
}

// Paints columns [Begin, End) of one row, already clipped. Dotted, only the
// columns whose distance from Anchor is even.
inline void PaintRun(std::uint32_t *Row, i64 Begin, i64 End, TInk Ink, bool Dotted, i64 Anchor)
{
    if (Dotted) {
        Begin += (Begin - Anchor) & 1;
        for (i64 x = Begin; x < End; x += 2)
            Paint(Row[x], Ink);
    } else {
        for (i64 x = Begin; x < End; ++x)
            Paint(Row[x], Ink);
    }
}

// Row y, columns [Begin, End), clipped to the bitmap.
inline void PaintSpan(TBitmap &Bitmap, i64 y, i64 Begin, i64 End, TInk Ink, bool Dotted = false,
                      i64 Anchor = 0)
{
    if (y < 0 || y >= Bitmap.Height() || !Clip(Begin, End, Bitmap.Width())) return;
    PaintRun(Bitmap.ScanLine(static_cast<int>(y)), Begin, End, Ink, Dotted, Anchor);
}

inline void PaintPoint(TBitmap &Bitmap, i64 x, i64 y, TInk Ink)
{
    if (x >= 0 && x < Bitmap.Width() && y >= 0 && y < Bitmap.Height())
        Paint(Bitmap.ScanLine(static_cast<int>(y))[x], Ink);
}

inline i128 FloorDiv(i128 a, i128 d) // d > 0
{
    const i128 q = a / d;
    return q - (a % d != 0 && a < 0 ? 1 : 0);
}

inline i128 CeilDiv(i128 a, i128 d) // d > 0
{
    return -FloorDiv(-a, d);
}

// A Bresenham walk over steps First..Last of a line, the pixel of step First
// at Index. Error stays in [0, TwoN) and grows by Increment per step; the
// minor coordinate moves one pixel each time it wraps.
struct TLineWalk {
    i64 Index, First, Last, Error, Increment, TwoN, MajorStep, MinorStep;
};

// Walks of at most this many steps run a fixed number of steps, the ones
// past the end painting a scratch word: the plot's segments are 1 to 3
// pixels long at random, and a loop would mispredict its exit on each.
constexpr i64 ShortWalk = 4;

template <bool Reads, bool Dotted> inline void Walk(TBitmap &Bitmap, TLineWalk w, TInk Ink)
{
    std::uint32_t *const Bits = Bitmap.Bits();
    // Every painted step must land on the bitmap: the clipping above works it out.
    [[maybe_unused]] const auto onBitmap = [&](i64 Index) {
        return static_cast<u64>(Index) < Bitmap.PixelCount();
    };
    if (w.Last - w.First < ShortWalk) {
        std::uint32_t scratch = 0;
        for (i64 k = w.First; k < w.First + ShortWalk; ++k) {
            const bool on = k <= w.Last && (!Dotted || (k & 1) == 0);
            assert(!on || onBitmap(w.Index));
            std::uint32_t *base = on ? Bits : &scratch;
            Paint<Reads>(base[on ? w.Index : 0], Ink);
            // No branch either on whether the minor coordinate moves.
            w.Index += w.MajorStep;
            w.Error += w.Increment;
            const i64 wrap = -static_cast<i64>(w.Error >= w.TwoN);
            w.Error -= w.TwoN & wrap;
            w.Index += w.MinorStep & wrap;
        }
        return;
    }
    for (i64 k = w.First; k <= w.Last; ++k) {
        assert(onBitmap(w.Index));
        if (!Dotted || (k & 1) == 0) Paint<Reads>(Bits[w.Index], Ink);
        // Along a long line the moves of the minor coordinate repeat in a
        // pattern, which a branch predicts well.
        w.Index += w.MajorStep;
        w.Error += w.Increment;
        if (w.Error >= w.TwoN) {
            w.Error -= w.TwoN;
            w.Index += w.MinorStep;
        }
    }
}

inline void Walk(TBitmap &Bitmap, const TLineWalk &w, TInk Ink, bool Dotted)
{
    if (ReadsPixel(Ink))
        Dotted ? Walk<true, true>(Bitmap, w, Ink) : Walk<true, false>(Bitmap, w, Ink);
    else
        Dotted ? Walk<false, true>(Bitmap, w, Ink) : Walk<false, false>(Bitmap, w, Ink);
}

// The walk of a whole line from (0, 0) by (dx, dy), n > 0, with no branch on
// the direction: the plot's short segments go every way at random.
inline TLineWalk LineWalk(i64 dx, i64 dy, i64 Stride)
{
    const i64 negX = dx >> 63; // -1 when negative, else 0
    const i64 negY = dy >> 63;
    const i64 adx = (dx ^ negX) - negX;
    const i64 ady = (dy ^ negY) - negY;
    const i64 xMajor = -static_cast<i64>(adx >= ady); // all ones when x-major
    const i64 stepX = negX | 1;
    const i64 stepY = (Stride ^ negY) - negY;
    const i64 n = (adx & xMajor) | (ady & ~xMajor);
    TLineWalk w;
    w.Index = 0;
    w.First = 0;
    w.Last = n - 1;
    w.TwoN = 2 * n;
    w.Increment = 2 * ((ady & xMajor) | (adx & ~xMajor));
    w.MajorStep = (stepX & xMajor) | (stepY & ~xMajor);
    w.MinorStep = (stepY & xMajor) | (stepX & ~xMajor);
    w.Error = n - 1 - ((negY & xMajor) | (negX & ~xMajor)); // n - 1, or n going the negative way
    return w;
}

// A line with an end off the bitmap: the steps on the bitmap are found by
// solving the pixel formula (see PaintLine) for the bitmap's bounds, and the
// walk starts at the first of them with the error term it would have reached
// from the start.
[[gnu::noinline]] void PaintClippedLine(TBitmap &Bitmap, i64 x0, i64 y0, i64 x1, i64 y1, TInk Ink,
                                        bool Dotted)
{
    const i64 width = Bitmap.Width();
    const i64 height = Bitmap.Height();
    const i64 dx = x1 - x0;
    const i64 dy = y1 - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const i64 major0 = xMajor ? x0 : y0;
    const i64 minor0 = xMajor ? y0 : x0;
    const i64 majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const i64 dMinor = xMajor ? dy : dx;
    const i64 majorLimit = xMajor ? width : height;
    const i64 minorLimit = xMajor ? height : width;
    TLineWalk walk = LineWalk(dx, dy, width);
    const i64 n = walk.Last + 1;
    const i64 twoN = walk.TwoN;
    i128 lo = 0;
    i128 hi = n - 1;
    if (majorSign > 0) {
        lo = std::max<i128>(lo, -major0);
        hi = std::min<i128>(hi, majorLimit - 1 - major0);
    } else {
        lo = std::max<i128>(lo, major0 - (majorLimit - 1));
        hi = std::min<i128>(hi, major0);
    }
    if (dMinor == 0) {
        if (minor0 < 0 || minor0 >= minorLimit) return;
    } else {
        // 0 <= minor < minorLimit  <=>  a <= 2 k dMinor <= b
        const i128 a = -i128(twoN) * minor0 - (n - 1);
        const i128 b = i128(twoN) * (minorLimit - minor0) - n;
        const i128 m = 2 * i128(std::abs(dMinor));
        if (dMinor > 0) {
            lo = std::max(lo, CeilDiv(a, m));
            hi = std::min(hi, FloorDiv(b, m));
        } else {
            lo = std::max(lo, CeilDiv(-b, m));
            hi = std::min(hi, FloorDiv(-a, m));
        }
    }
    if (lo > hi) return;
    walk.First = static_cast<i64>(lo);
    walk.Last = static_cast<i64>(hi);
    const i128 numerator = 2 * i128(walk.First) * dMinor + (n - 1);
    const i128 q = FloorDiv(numerator, twoN);
    const i64 r = static_cast<i64>(numerator - q * twoN);
    walk.Error = dMinor >= 0 ? r : twoN - 1 - r;
    const i64 major = major0 + walk.First * majorSign;
    const i64 minor = minor0 + static_cast<i64>(q);
    walk.Index = xMajor ? minor * width + major : major * width + minor;
    Walk(Bitmap, walk, Ink, Dotted);
}

// Bresenham's line: one pixel per column (or per row when the line is
// steeper than 45 degrees; exact diagonals count as column-wise), on the row
// nearest the ideal line, ties going to the smaller row (column). Written as
// a function of the absolute position, the tie rule picks the same pixels in
// both directions. Step k from the start paints the pixel whose minor
// coordinate is minor0 + floor((2 k dMinor + n - 1) / 2n), n being the major
// length; k runs over 0..n-1, so the end pixel is left out.
template <bool Reads, bool Dotted>
inline void PaintLineAs(TBitmap &Bitmap, i64 x0, i64 y0, i64 x1, i64 y1, TInk Ink)
{
    if (x0 == x1 && y0 == y1) return;
    const u64 width = static_cast<u64>(Bitmap.Width());
    const u64 height = static_cast<u64>(Bitmap.Height());
    if (static_cast<u64>(x0) < width && static_cast<u64>(y0) < height && static_cast<u64>(x1) < width &&
        static_cast<u64>(y1) < height) {
        TLineWalk walk = LineWalk(x1 - x0, y1 - y0, Bitmap.Width());
        walk.Index = y0 * Bitmap.Width() + x0;
        Walk<Reads, Dotted>(Bitmap, walk, Ink);
    } else {
        PaintClippedLine(Bitmap, x0, y0, x1, y1, Ink, Dotted);
    }
}

inline void PaintLine(TBitmap &Bitmap, i64 x0, i64 y0, i64 x1, i64 y1, TInk Ink, bool Dotted)
{
    if (ReadsPixel(Ink))
        Dotted ? PaintLineAs<true, true>(Bitmap, x0, y0, x1, y1, Ink)
               : PaintLineAs<true, false>(Bitmap, x0, y0, x1, y1, Ink);
    else
        Dotted ? PaintLineAs<false, true>(Bitmap, x0, y0, x1, y1, Ink)
               : PaintLineAs<false, false>(Bitmap, x0, y0, x1, y1, Ink);
}

// The one-pixel outline inside [l, r) x [t, b), each pixel once; dotted, every
// other pixel going round from the top-left corner, which is the parity of the
// pixel's distance from that corner.
void PaintFrame(TBitmap &Bitmap, i64 l, i64 t, i64 r, i64 b, TInk Ink, bool Dotted)
{
    const auto on = [&](i64 x, i64 y) { return !Dotted || ((x - l + y - t) & 1) == 0; };
    PaintSpan(Bitmap, t, l, r, Ink, Dotted, l);
    if (b - t > 1) PaintSpan(Bitmap, b - 1, l, r, Ink, Dotted, l + ((b - 1 - t) & 1));
    const i64 firstRow = std::max<i64>(t + 1, 0);
    const i64 lastRow = std::min<i64>(b - 2, Bitmap.Height() - 1);
    for (i64 y = firstRow; y <= lastRow; ++y) {
        if (on(l, y)) PaintPoint(Bitmap, l, y, Ink);
        if (r - l > 1 && on(r - 1, y)) PaintPoint(Bitmap, r - 1, y, Ink);
    }
}

inline void Normalise(i64 &a, i64 &b)
{
    if (a > b) std::swap(a, b);
}

inline u64 SquareRoot(u64 v)
{
    u64 s = static_cast<u64>(std::sqrt(static_cast<long double>(v)));
    while (u128(s) * s > v)
        --s;
    while (u128(s + 1) * (s + 1) <= v)
        ++s;
    return s;
}

// Ellipses: a scanline midpoint ellipse. A pixel belongs to the filled shape
// when its midpoint lies inside the ellipse inscribed in the box's edges;
// each row of the shape is then one run of pixels, found exactly by an
// integer square root (so any row of a huge box costs the same). The outline
// is the pixels of the shape with a 4-neighbour outside it, so it is closed
// and one pixel thin, and every pixel is painted once, as outline or as
// interior. A 4 x 4 box gives the 8-pixel ring around a 2 x 2 interior.
//
// EllipseInset gives the left inset of row j of the shape in a Width x Height
// box, or -1 for a row outside the box or with no pixel. In doubled
// coordinates from the centre, X = 2i - (Width - 1) and Y = 2j - (Height - 1),
// pixel (i, j) is in when Height^2 X^2 + Width^2 Y^2 <= Width^2 Height^2.
i64 EllipseInset(i64 j, i64 Width, i64 Height)
{
    if (j < 0 || j >= Height) return -1;
    const u64 y = static_cast<u64>(std::abs(2 * j - (Height - 1)));
    const u128 hh = u128(u64(Height)) * u64(Height);
    const u128 limit = u128(u64(Width)) * u64(Width) * (hh - u128(y) * y) / hh;
    i64 x = static_cast<i64>(SquareRoot(static_cast<u64>(limit)));
    if (((x ^ (Width - 1)) & 1) != 0) --x;
    return x < 0 ? -1 : (Width - 1 - x) / 2;
}

// One row of a painted ellipse, as column offsets from the box's left edge:
// left outline [A, B), interior [B, C), right outline [C, D).
struct TEllipseRow {
    i64 A, B, C, D;
};

TEllipseRow ComputeEllipseRow(i64 Row, i64 Width, i64 Height)
{
    const i64 inset = EllipseInset(Row, Width, Height);
    if (inset < 0) return {0, 0, 0, 0};
    const i64 end = Width - inset;
    const i64 above = EllipseInset(Row - 1, Width, Height);
    const i64 below = EllipseInset(Row + 1, Width, Height);
    if (above < 0 || below < 0) return {inset, end, end, end};
    // Interior: inside this row's ends and under both neighbours, so that
    // every pixel with a neighbour outside the shape is outline.
    const i64 begin = std::max({inset + 1, above, below});
    const i64 stop = Width - begin;
    if (begin >= stop) return {inset, end, end, end};
    return {inset, begin, stop, end};
}

// psDot on an ellipse outline, for the pixel Column, Row from the box's
// top-left corner in an outline run of Run pixels on its row: flat runs
// alternate along the row, the single pixels of a steep stretch by their row.
// The same figure painted twice then covers the same pixels, however it is
// clipped.
inline bool EllipseDot(i64 Column, i64 Row, i64 Run)
{
    return Run > 1 ? (Column & 1) == 0 : (Row & 1) == 0;
}

// Row by row, clipped: for boxes cut by the bitmap's edge, large boxes and
// boxes too tall to keep (Rows null: each row is worked out on its own).
[[gnu::noinline]] void PaintEllipseClipped(TBitmap &Bitmap, const TEllipseRow *Rows, i64 l, i64 t, i64 r,
                                           i64 b, TInk Pen, TInk Fill, bool Filled, bool Dotted)
{
    const i64 width = Bitmap.Width();
    const i64 firstRow = std::max<i64>(t, 0);
    const i64 lastRow = std::min<i64>(b, Bitmap.Height()) - 1;
    if (l >= r || r <= 0 || l >= width) return;
    for (i64 y = firstRow; y <= lastRow; ++y) {
        const TEllipseRow row = Rows ? Rows[y - t] : ComputeEllipseRow(y - t, r - l, b - t);
        std::uint32_t *line = Bitmap.ScanLine(static_cast<int>(y));
        const auto outline = [&](i64 begin, i64 end) {
            const i64 run = end - begin;
            begin += l;
            end += l;
            if (!Clip(begin, end, width)) return;
            if (!Dotted) return PaintRun(line, begin, end, Pen, false, 0);
            for (i64 x = begin; x < end; ++x)
                if (EllipseDot(x - l, y - t, run)) Paint(line[x], Pen);
        };
        outline(row.A, row.B);
        if (Filled) {
            i64 begin = l + row.B;
            i64 end = l + row.C;
            if (Clip(begin, end, width)) PaintRun(line, begin, end, Fill, false, 0);
        }
        outline(row.C, row.D);
    }
}

// The pixels of a Width x Height box as offsets from its top-left pixel on
// rows Stride pixels apart: the outline, the outline's dots and the interior.
void ListEllipse(const std::vector<TEllipseRow> &Rows, i64 Stride, std::vector<std::int32_t> &Outline,
                 std::vector<std::int32_t> &Dots, std::vector<std::int32_t> &Interior)
{
    for (i64 j = 0; j < i64(Rows.size()); ++j) {
        const TEllipseRow &row = Rows[static_cast<std::size_t>(j)];
        const auto outline = [&](i64 begin, i64 end) {
            for (i64 x = begin; x < end; ++x) {
                Outline.push_back(static_cast<std::int32_t>(j * Stride + x));
                if (EllipseDot(x, j, end - begin)) Dots.push_back(static_cast<std::int32_t>(j * Stride + x));
            }
        };
        outline(row.A, row.B);
        for (i64 x = row.B; x < row.C; ++x)
            Interior.push_back(static_cast<std::int32_t>(j * Stride + x));
        outline(row.C, row.D);
    }
}

template <bool Reads>
void PaintOffsets(std::uint32_t *Origin, const std::vector<std::int32_t> &Offsets, TInk Ink)
{
    for (const std::int32_t offset : Offsets)
        Paint<Reads>(Origin[offset], Ink);
}

// The plot's marker, a 4 x 4 ellipse, as fixed pixel offsets from its
// top-left pixel: the 8-pixel ring, its 4 dots and the 2 x 2 interior, taken
// from the general rule once per canvas.
struct TFixedMarker {
    static constexpr i64 Size = 4;
    bool Usable = false;
    std::array<std::int32_t, 8> Outline{};
    std::array<std::int32_t, 4> Dots{}, Interior{};

    explicit TFixedMarker(i64 Stride)
    {
        std::vector<TEllipseRow> rows;
        for (i64 j = 0; j < Size; ++j)
            rows.push_back(ComputeEllipseRow(j, Size, Size));
        std::vector<std::int32_t> outline, dots, interior;
        if (Size * Stride > INT32_MAX) return;
        ListEllipse(rows, Stride, outline, dots, interior);
        Usable = outline.size() == Outline.size() && dots.size() == Dots.size() &&
                 interior.size() == Interior.size();
        if (!Usable) return;
        std::copy(outline.begin(), outline.end(), Outline.begin());
        std::copy(dots.begin(), dots.end(), Dots.begin());
        std::copy(interior.begin(), interior.end(), Interior.begin());
    }
};

// LineTo and Ellipse for each point with one pen: the inks worked out once,
// the marker painted from its fixed pattern when it lies wholly on the
// bitmap, any other box by Ellipse (the general path).
template <bool Reads, bool Dotted, bool Filled, class TEllipse>
void PaintMarkedPolyline(TBitmap &Bitmap, TPoint &PenPos, const TCanvas::TMarkedPoint *Points,
                         std::size_t Count, TInk Pen, TInk Fill, const TFixedMarker &Marker,
                         TEllipse &&Ellipse)
{
    const i64 width = Bitmap.Width();
    const i64 height = Bitmap.Height();
    std::uint32_t *const bits = Bitmap.Bits();
    for (std::size_t i = 0; i < Count; ++i) {
        const TCanvas::TMarkedPoint &point = Points[i];
        PaintLineAs<Reads, Dotted>(Bitmap, PenPos.X, PenPos.Y, point.Point.X, point.Point.Y, Pen);
        PenPos = point.Point;
        i64 l = point.Marker.Left, r = point.Marker.Right, t = point.Marker.Top, b = point.Marker.Bottom;
        Normalise(l, r);
        Normalise(t, b);
        if (Marker.Usable && r - l == TFixedMarker::Size && b - t == TFixedMarker::Size && l >= 0 && t >= 0 &&
            r <= width && b <= height) [[likely]] {
            std::uint32_t *const corner = bits + t * width + l;
            if constexpr (Filled)
                for (const std::int32_t offset : Marker.Interior)
                    Paint<Reads>(corner[offset], Fill);
            if constexpr (Dotted)
                for (const std::int32_t offset : Marker.Dots)
                    Paint<Reads>(corner[offset], Pen);
            else
                for (const std::int32_t offset : Marker.Outline)
                    Paint<Reads>(corner[offset], Pen);
        } else {
            Ellipse(l, t, r, b);
        }
    }
}

constexpr i64 CachedEllipseHeight = 1024;
constexpr i64 ListedEllipseArea = 4096;

} // namespace

struct TCanvas::TMarkerPattern : TFixedMarker {
    using TFixedMarker::TFixedMarker;
};

struct TCanvas::TEllipseShape {
    i64 Width = 0, Height = 0;
    std::vector<TEllipseRow> Rows;
    // Small boxes also as pixel offsets from the box's top-left pixel on this
    // bitmap: the outline, its dots and the interior.
    bool Listed = false;
    std::vector<std::int32_t> Outline, Dots, Interior;
};

TCanvas::TCanvas(TBitmap &bitmap)
    : Pen(std::make_unique<TPen>()), Brush(std::make_unique<TBrush>()), bitmap_(bitmap),
      ellipse_(std::make_unique<TEllipseShape>()), marker_(std::make_unique<TMarkerPattern>(bitmap.Width()))
{
}

TCanvas::~TCanvas() = default;

void TCanvas::Changed()
{
    // One report per shown picture: a pass paints millions of pixels between repaints.
    if (!changeReported_ && OnChange) {
        changeReported_ = true;
        OnChange();
    }
}

void TCanvas::FillRect(const TRect &R)
{
    if (Brush->Style != bsClear && R.Right > R.Left && R.Bottom > R.Top) {
        const TInk ink = CopyInk(Brush->Color);
        i64 top = R.Top;
        i64 bottom = R.Bottom;
        i64 left = R.Left;
        i64 right = R.Right;
        if (Clip(top, bottom, bitmap_.Height()) && Clip(left, right, bitmap_.Width())) {
            for (i64 y = top; y < bottom; ++y)
                std::fill(bitmap_.ScanLine(static_cast<int>(y)) + left,
                          bitmap_.ScanLine(static_cast<int>(y)) + right, ink.Xor);
        }
    }
    Changed();
}

void TCanvas::FrameRect(const TRect &R)
{
    i64 l = R.Left, r = R.Right, t = R.Top, b = R.Bottom;
    Normalise(l, r);
    Normalise(t, b);
    if (Brush->Style != bsClear && l < r && t < b)
        PaintFrame(bitmap_, l, t, r, b, CopyInk(Brush->Color), false);
    Changed();
}

void TCanvas::MoveTo(int x, int y)
{
    PenPos = TPoint{x, y};
}

void TCanvas::LineTo(int x, int y)
{
    const TPoint from = PenPos;
    PenPos = TPoint{x, y};
    PaintLine(bitmap_, from.X, from.Y, x, y, MakeInk(Pen->Mode, Pen->Color), Pen->Style == psDot);
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    i64 l = x1, r = x2, t = y1, b = y2;
    Normalise(l, r);
    Normalise(t, b);
    if (l < r && t < b) {
        if (Brush->Style != bsClear && r - l > 2) {
            const TInk fill = MakeInk(Pen->Mode, Brush->Color);
            const i64 firstRow = std::max<i64>(t + 1, 0);
            const i64 lastRow = std::min<i64>(b - 2, bitmap_.Height() - 1);
            for (i64 y = firstRow; y <= lastRow; ++y)
                PaintSpan(bitmap_, y, l + 1, r - 1, fill);
        }
        PaintFrame(bitmap_, l, t, r, b, MakeInk(Pen->Mode, Pen->Color), Pen->Style == psDot);
    }
    Changed();
}

const TCanvas::TEllipseShape *TCanvas::EllipseShape(i64 Width, i64 Height)
{
    if (Height > CachedEllipseHeight) return nullptr;
    TEllipseShape &shape = *ellipse_;
    if (Width != shape.Width || Height != shape.Height) {
        shape.Rows.clear();
        shape.Outline.clear();
        shape.Dots.clear();
        shape.Interior.clear();
        for (i64 j = 0; j < Height; ++j)
            shape.Rows.push_back(ComputeEllipseRow(j, Width, Height));
        shape.Listed = Width * Height <= ListedEllipseArea && Height * bitmap_.Width() <= INT32_MAX;
        if (shape.Listed) ListEllipse(shape.Rows, bitmap_.Width(), shape.Outline, shape.Dots, shape.Interior);
        shape.Width = Width;
        shape.Height = Height;
    }
    return &shape;
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    i64 l = x1, r = x2, t = y1, b = y2;
    Normalise(l, r);
    Normalise(t, b);
    PaintEllipse(l, t, r, b);
    Changed();
}

void TCanvas::PaintEllipse(i64 l, i64 t, i64 r, i64 b)
{
    const i64 w = r - l;
    const i64 h = b - t;
    const TInk pen = MakeInk(Pen->Mode, Pen->Color);
    const TInk fill = MakeInk(Pen->Mode, Brush->Color);
    const bool filled = Brush->Style != bsClear;
    const bool dotted = Pen->Style == psDot;
    const bool whole = l >= 0 && r <= bitmap_.Width() && t >= 0 && b <= bitmap_.Height();
    const TEllipseShape *shape = ellipse_->Width == w && ellipse_->Height == h ? ellipse_.get() : nullptr;
    if (whole && w > 0 && h > 0 && !shape) shape = EllipseShape(w, h);
    if (whole && shape && shape->Listed) {
        // Small and wholly on the bitmap: the markers of a plot.
        std::uint32_t *corner = bitmap_.ScanLine(static_cast<int>(t)) + l;
        const std::vector<std::int32_t> &outline = dotted ? shape->Dots : shape->Outline;
        if (ReadsPixel(pen)) {
            if (filled) PaintOffsets<true>(corner, shape->Interior, fill);
            PaintOffsets<true>(corner, outline, pen);
        } else {
            if (filled) PaintOffsets<false>(corner, shape->Interior, fill);
            PaintOffsets<false>(corner, outline, pen);
        }
    } else if (w > 0 && h > 0 && r > 0 && l < bitmap_.Width() && b > 0 && t < bitmap_.Height()) {
        if (!shape) shape = EllipseShape(w, h);
        PaintEllipseClipped(bitmap_, shape ? shape->Rows.data() : nullptr, l, t, r, b, pen, fill, filled,
                            dotted);
    }
}

void TCanvas::MarkedPolyline(const TMarkedPoint *Points, std::size_t Count)
{
    if (Count == 0) return;
    const TInk pen = MakeInk(Pen->Mode, Pen->Color);
    const TInk fill = MakeInk(Pen->Mode, Brush->Color);
    const auto ellipse = [this](i64 l, i64 t, i64 r, i64 b) { PaintEllipse(l, t, r, b); };
    // One loop per combination, so that none of them tests the pen per pixel.
    const auto with = [](bool value, auto next) { value ? next(std::true_type{}) : next(std::false_type{}); };
    with(ReadsPixel(pen), [&](auto reads) {
        with(Pen->Style == psDot, [&](auto dotted) {
            with(Brush->Style != bsClear, [&](auto filled) {
                PaintMarkedPolyline<decltype(reads)::value, decltype(dotted)::value, decltype(filled)::value>(
                    bitmap_, PenPos, Points, Count, pen, fill, *marker_, ellipse);
            });
        });
    });
    Changed();
}

void TCanvas::TextOut(int x, int y, const String &Text)
{
    using namespace BitmapFont;
    const i64 left = x;
    const i64 top = y;
    const i64 right = left + i64(Text.size()) * CellWidth;
    if (Brush->Style != bsClear) {
        const TInk box = CopyInk(Brush->Color);
        for (i64 row = std::max<i64>(top, 0); row < std::min<i64>(top + CellHeight, bitmap_.Height()); ++row)
            PaintSpan(bitmap_, row, left, right, box);
    }
    const TInk ink = CopyInk(clBlack);
    const i64 firstCell = std::max<i64>(0, (0 - left) / CellWidth);
    const i64 lastCell = std::min<i64>(i64(Text.size()), (bitmap_.Width() - left) / CellWidth + 1);
    for (i64 cell = firstCell; cell < lastCell; ++cell) {
        const std::uint8_t *glyph = Glyph(static_cast<unsigned char>(Text[static_cast<std::size_t>(cell)]));
        const i64 cellLeft = left + cell * CellWidth;
        for (int row = 0; row < GlyphRows; ++row)
            for (int column = 0; column < GlyphWidth; ++column)
                if ((glyph[row] >> (GlyphWidth - 1 - column) & 1) != 0)
                    PaintPoint(bitmap_, cellLeft + column, top + GlyphTop + row, ink);
    }
    Changed();
}

int TCanvas::TextWidth(const String &Text) const
{
    return static_cast<int>(std::min<i64>(i64(Text.size()) * BitmapFont::CellWidth, INT32_MAX));
}

int TCanvas::TextHeight(const String &) const
{
    return BitmapFont::CellHeight;
}

TColor TCanvas::GetPixel(int x, int y) const
{
    if (x < 0 || x >= bitmap_.Width() || y < 0 || y >= bitmap_.Height()) return 0xFFFFFFFFu;
    return bitmap_.Pixel(x, y);
}

void TCanvas::SetPixel(int x, int y, TColor Color)
{
    PaintPoint(bitmap_, x, y, CopyInk(Color));
    Changed();
}
