#pragma once

#include <cstdint>

// A colour in the Windows layout: red in the low byte, then green, then blue.
// The fourth byte is carried along unchanged (values from 0x1000000 up select
// a palette entry on the original platform); the canvas paints such a colour
// as its low 24 bits.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

enum TPenMode { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy };
enum TPenStyle { psSolid, psDot };
enum TBrushStyle { bsSolid, bsClear };
// The shape of a plot's point marker, drawn in its box: the ellipse
// inscribed, the square's outline and inside, or its two diagonals.
enum TMarkerShape { msEllipse, msSquare, msCross };

inline const char *PenModeName(TPenMode Mode)
{
    switch (Mode) {
    case pmBlack:
        return "pmBlack";
    case pmWhite:
        return "pmWhite";
    case pmNop:
        return "pmNop";
    case pmNot:
        return "pmNot";
    case pmCopy:
        return "pmCopy";
    case pmNotCopy:
        return "pmNotCopy";
    }
    return "?";
}

inline const char *PenStyleName(TPenStyle Style)
{
    switch (Style) {
    case psSolid:
        return "psSolid";
    case psDot:
        return "psDot";
    }
    return "?";
}

inline const char *BrushStyleName(TBrushStyle Style)
{
    switch (Style) {
    case bsSolid:
        return "bsSolid";
    case bsClear:
        return "bsClear";
    }
    return "?";
}
