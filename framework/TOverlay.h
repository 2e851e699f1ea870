#pragma once

#include <vector>

#include "String.h"
#include "TColor.h"

// What the display draws over an image's shown picture, never into it:
// positions are in picture pixels, so they stay on the same data however the
// picture is stretched, plus an offset in screen pixels, so that marks and
// text keep their size.
struct TOverlay {
    struct TPoint {
        double X = 0, Y = 0; // picture pixels
        int DX = 0, DY = 0;  // screen pixels added after stretching
    };
    struct TLine {
        TPoint From, To;
        TColor Color = clBlack; // red in the low byte
    };
    enum TAlign { aStart, aMiddle, aEnd };
    struct TText {
        TPoint At;
        String Text;
        TAlign Horizontal = aStart, Vertical = aStart; // which side of the text At is on
        TColor Color = clBlack;
        bool Backed = false;  // on a pale box, readable over curves
        int Size = 0;         // its font's height in screen pixels; 0: the overlay's own
        bool Upright = false; // reading upwards, turned about At's side of it
    };
    // A legend drawn on a pale box with a frame, its corner At on the sides
    // the alignments name: a line per curve, a sample of the curve (a short
    // line through a marker) before its text, and More after them, if any.
    struct TInsetLine {
        String Text;
        TColor Color = clBlack;
        TPenStyle Style = psSolid;
        TMarkerShape Shape = msEllipse;
        bool Line = true, Marker = true;
    };
    struct TInset {
        TPoint At;
        TAlign Horizontal = aStart, Vertical = aStart;
        std::vector<TInsetLine> Lines;
        String More;
    };

    std::vector<TLine> Lines; // drawn first, in order
    std::vector<TInset> Insets;
    std::vector<TText> Texts;

    bool Empty() const { return Lines.empty() && Insets.empty() && Texts.empty(); }
};
