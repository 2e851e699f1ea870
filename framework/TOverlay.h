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
        bool Backed = false; // on a pale box, readable over curves
    };

    std::vector<TLine> Lines; // drawn first, in order
    std::vector<TText> Texts;

    bool Empty() const { return Lines.empty() && Texts.empty(); }
};
