#pragma once

#include <algorithm>

#include "TRect.h"

// Where a window goes so that it lies inside a screen's available area: where
// it already does, exactly where it is; else moved the least distance that
// brings it inside, and only when it is larger than the area, shrunk to it.
inline TRect ScreenFit(const TRect &Window, const TRect &Area)
{
    if (Window.Left >= Area.Left && Window.Top >= Area.Top && Window.Right <= Area.Right &&
        Window.Bottom <= Area.Bottom)
        return Window;
    const int width = std::min(Window.Right - Window.Left, Area.Right - Area.Left);
    const int height = std::min(Window.Bottom - Window.Top, Area.Bottom - Area.Top);
    const int left = std::clamp(Window.Left, Area.Left, Area.Right - width);
    const int top = std::clamp(Window.Top, Area.Top, Area.Bottom - height);
    return {left, top, left + width, top + height};
}
