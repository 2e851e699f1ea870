#pragma once

#include "Property.h"
#include "TColor.h"

// The canvas brush. Giving it a colour makes it solid, so that a brush left
// clear by one user fills again for the next one that sets its colour.
class TBrush {
  public:
    TBrushStyle Style = bsSolid;

    TColor GetColor() const { return color_; }
    void SetColor(TColor Value);
    TProperty<TBrush, TColor, &TBrush::GetColor, &TBrush::SetColor> Color{this};

  private:
    TColor color_ = clWhite;
};
