#include "TBrush.h"

void TBrush::SetColor(TColor Value)
{
    color_ = Value;
    Style = bsSolid;
}
