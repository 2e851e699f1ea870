#pragma once

#include "TColor.h"

// The canvas pen. Only width 1 is painted: other widths are kept but draw as 1.
class TPen {
  public:
    TColor Color = clBlack;
    TPenMode Mode = pmCopy;
    TPenStyle Style = psSolid;
    int Width = 1;
};
