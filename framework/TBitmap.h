#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "TColor.h"

// A bitmap of 32-bit pixels, 0xFFRRGGBB, row-major without padding, so the
// display can show the words in place.
class TBitmap {
  public:
    // Filled white; a negative size counts as 0.
    TBitmap(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Row y, which must lie inside the bitmap (checked in debug builds).
    std::uint32_t *ScanLine(int y)
    {
        assert(y >= 0 && y < height_);
        return bits_.data() + static_cast<std::size_t>(y) * width_;
    }
    const std::uint32_t *ScanLine(int y) const
    {
        assert(y >= 0 && y < height_);
        return bits_.data() + static_cast<std::size_t>(y) * width_;
    }
    std::size_t PixelCount() const { return bits_.size(); }
    std::uint32_t *Bits() { return bits_.data(); }
    const std::uint32_t *Bits() const { return bits_.data(); }

    // The pixel as a TColor (0x00BBGGRR); x and y must lie inside the bitmap
    // (checked in debug builds).
    TColor Pixel(int x, int y) const;

    // Conversions between the two layouts; the fourth byte of a TColor is dropped.
    static constexpr std::uint32_t ToPixel(TColor Color)
    {
        return 0xFF000000u | (Color & 0xFFu) << 16 | (Color & 0xFF00u) | (Color >> 16 & 0xFFu);
    }
    static constexpr TColor ToColor(std::uint32_t Pixel)
    {
        return (Pixel >> 16 & 0xFFu) | (Pixel & 0xFF00u) | (Pixel & 0xFFu) << 16;
    }

  private:
    int width_;
    int height_;
    std::vector<std::uint32_t> bits_;
};
