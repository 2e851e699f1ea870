#pragma once

// A rectangle of canvas pixels; Right and Bottom are the first column and row
// outside it.
struct TRect {
    int Left, Top, Right, Bottom;
};

inline TRect Rect(int Left, int Top, int Right, int Bottom)
{
    return TRect{Left, Top, Right, Bottom};
}

struct TPoint {
    int X, Y;
};
