#include "TBitmap.h"

#include <algorithm>
#include <cassert>

TBitmap::TBitmap(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      bits_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0xFFFFFFFFu)
{
}

TColor TBitmap::Pixel(int x, int y) const
{
    assert(x >= 0 && x < width_);
    return ToColor(ScanLine(y)[x]);
}
