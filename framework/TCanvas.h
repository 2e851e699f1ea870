#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "String.h"
#include "TBitmap.h"
#include "TBrush.h"
#include "TColor.h"
#include "TPen.h"
#include "TRect.h"

// Paints on a bitmap with a pen and a brush.
//
// Pixel rules:
// - Coordinates may be anything in the int range; what falls outside the bitmap
//   is dropped, and figures are clipped arithmetically (a line across two
//   billion columns costs no more than one across the bitmap).
// - Pen modes act on the red, green and blue bytes of every pixel that a pen
//   or a brush interior of Rectangle and Ellipse paints: pmCopy gives the
//   colour, pmNotCopy its inverse, pmNot inverts the pixel already there,
//   pmBlack and pmWhite give black and white, pmNop leaves the pixel alone.
//   FillRect, FrameRect, TextOut and SetPixel copy their colour whatever the mode.
// - A colour with a fourth byte is painted as its low 24 bits.
// - Only pen width 1 is painted; other widths draw as 1.
// - psDot paints every other pixel, starting with the first, counted from the
//   start of each figure: the start point of a line, the top-left corner of a
//   rectangle going round its outline. Ellipse outlines alternate along the
//   columns where the outline runs flat and along the rows where it runs
//   steep, anchored at the top-left corner of the box. The same figure painted
//   twice therefore covers the same pixels; the gaps are left untouched.
// - A clear brush (bsClear) paints nothing: no fill, no frame, no text box.
// OnChange, when set, is called after a painting operation, once until the
// change has been handled: ChangeHandled() (the display has shown it) arms it again.
class TCanvas {
  public:
    explicit TCanvas(TBitmap &bitmap);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    std::unique_ptr<TPen> Pen;
    std::unique_ptr<TBrush> Brush;
    TPoint PenPos{0, 0};
    std::function<void()> OnChange;
    void ChangeHandled() { changeReported_ = false; }

    TBitmap &Bitmap() const { return bitmap_; }

    // Columns Left..Right-1, rows Top..Bottom-1 in the brush colour; nothing
    // when Right <= Left or Bottom <= Top.
    void FillRect(const TRect &R);
    // The one-pixel frame inside the normalised rectangle, in the brush colour.
    void FrameRect(const TRect &R);
    void MoveTo(int x, int y);
    // From the pen position to (x, y), the end pixel excluded; the pen moves there.
    void LineTo(int x, int y);
    // Outline of the normalised box with the pen (each pixel once), inside
    // with the brush. The outline covers columns left and right-1 and rows top
    // and bottom-1; a box with no width or height paints nothing.
    void Rectangle(int x1, int y1, int x2, int y2);
    // Ellipse inscribed in the normalised box, right column and bottom row
    // excluded: outline with the pen, interior with the brush, each pixel
    // once. The pixels whose midpoints lie inside the ellipse form the shape;
    // those of them next to a pixel outside it (left, right, above or below)
    // are the outline.
    void Ellipse(int x1, int y1, int x2, int y2);
    // A point and the box of its marker.
    struct TMarkedPoint {
        TPoint Point;
        TRect Marker;
    };
    // For each point in order LineTo(Point), then Ellipse(Marker): the same
    // pixels and pen position as those calls, with the pen and brush as they
    // are now (a plot's curve, painted without the per-call work).
    void MarkedPolyline(const TMarkedPoint *Points, std::size_t Count);
    // Black text from the top-left point on a box of the brush colour; one
    // cell per byte.
    void TextOut(int x, int y, const String &Text);
    int TextWidth(const String &Text) const;
    int TextHeight(const String &Text) const;

    // The colour at (x, y), or 0xFFFFFFFF (a value no pixel can hold) outside the bitmap.
    TColor GetPixel(int x, int y) const;
    // Copies the colour into one pixel; nothing outside the bitmap.
    void SetPixel(int x, int y, TColor Color);

  private:
    // The pixels of the last ellipse size painted (the plot paints thousands
    // of markers of one size).
    struct TEllipseShape;
    struct TMarkerPattern;

    void Changed();
    const TEllipseShape *EllipseShape(std::int64_t Width, std::int64_t Height);
    // Ellipse in the normalised box, without reporting the change.
    void PaintEllipse(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b);

    TBitmap &bitmap_;
    bool changeReported_ = false;
    std::unique_ptr<TEllipseShape> ellipse_;
    std::unique_ptr<TMarkerPattern> marker_;
};
