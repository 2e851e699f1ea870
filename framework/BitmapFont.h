#pragma once

#include <cstdint>

// The canvas's only font: fixed-pitch 5 x 9 glyphs (7 rows above the
// baseline, 2 for descenders) in a 6 x 13 cell, about 8 pt on a 96 dpi screen.
namespace BitmapFont {

constexpr int CellWidth = 6;
constexpr int CellHeight = 13;
constexpr int GlyphWidth = 5;
constexpr int GlyphRows = 9;
// First cell row that a glyph's top row lands on.
constexpr int GlyphTop = 2;

// Row masks of the glyph for a byte, top row first; bit GlyphWidth - 1 is the
// leftmost column. Bytes outside 32..126 show a hollow box.
const std::uint8_t *Glyph(unsigned char Ch);

} // namespace BitmapFont
