#pragma once

#include <memory>

#include "TColor.h"
#include "TPictureFile.h"
#include "TRect.h"

class TVectorPicturePeer;
struct TOverlay;

// A picture of canvas pixels written as vectors, SVG or PDF, through Qt's
// own generators, or drawn from the same vectors into a PNG at a scale. Coordinates are canvas pixels: a line
// through pixel centres, so that drawn back at the picture's size it covers the pixels the canvas would. The
// file is written whole or not at all; every failure throws an Exception naming it.
class TVectorPicture {
  public:
    // Starts a white picture of Width x Height pixels; Texts become the title
    // (the first) and the description (the others, one a line), a PNG's
    // texts as they are. Scale multiplies a PNG's pixels and an SVG's size
    // (its drawing stays in canvas pixels); a PDF's page is the canvas at any.
    TVectorPicture(const String &Path, TPictureFormat Format, int Width, int Height,
                   const TPictureTexts &Texts, int Scale = 1);
    ~TVectorPicture();
    TVectorPicture(const TVectorPicture &) = delete;
    TVectorPicture &operator=(const TVectorPicture &) = delete;

    void Line(TPoint From, TPoint To, TColor Color, TPenStyle Style);
    // One open path through the points.
    void Polyline(const TPoint *Points, std::size_t Count, TColor Color, TPenStyle Style);
    // The ellipse inscribed in Box (corners in any order), outlined and filled.
    void Ellipse(const TRect &Box, TColor Outline, TColor Fill, TPenStyle Style);
    // The rectangle's outline and inside, corners in any order, the right
    // column and bottom row outside it as on the canvas.
    void Rectangle(const TRect &Box, TColor Outline, TColor Fill, TPenStyle Style);
    // Fixed-pitch text: CellWidth pixels a character, the baseline Baseline
    // pixels below Top, in Color on a box of Background CellHeight high.
    void Text(TPoint TopLeft, const String &Text, int CellWidth, int CellHeight, int Baseline, TColor Color,
              TColor Background);
    // Marks and texts drawn over the picture, as the plot window shows them.
    void Overlay(const TOverlay &Over);
    // Ends the picture and puts the file in place.
    void Finish();

  private:
    std::unique_ptr<TVectorPicturePeer> peer_;
    String path_;
};
