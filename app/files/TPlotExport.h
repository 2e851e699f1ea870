#pragma once

#include "TPictureFormats.h"

// Pictures of the plot. PNG is the canvas, with the view (the plot window's
// caption) and the data file's name among its texts; at 2x or 3x it is drawn
// from the vectors instead. SVG and PDF hold the
// last plot pass as vectors: the axis lines, the label, each curve as one
// polyline in the colour it shows in and each marker as a small ellipse,
// and, while the plot window's axes overlay is on, its ticks and numbers.
class TPlotExport {
  public:
    // Starts keeping what each plot pass paints; after the windows exist.
    static void Install();
    // Writes the picture, the format by the name's extension. AsShown: the
    // overlay goes into a PNG too, and Scale (1 to 3) multiplies its pixels,
    // drawn from the vectors above 1. Throws an Exception naming the file
    // when it cannot be written, or when nothing has been plotted yet.
    static void Write(const String &Path, bool AsShown = false, int Scale = 1);
    static constexpr int MaxScale = 3;

    // The writers of the formats' table.
    static void WriteCanvas(const String &Path, TPictureFormat Format, const TBitmap &Canvas,
                            const TPictureTexts &Texts, const TOverlay &Over);
    static void WriteVectors(const String &Path, TPictureFormat Format, const TBitmap &Canvas,
                             const TPictureTexts &Texts, const TOverlay &Over);
    // The vectors at a scale; a PNG drawn from them.
    static void WriteScaled(const String &Path, TPictureFormat Format, const TBitmap &Canvas,
                            const TPictureTexts &Texts, const TOverlay &Over, int Scale);
};
