#include "TPlotLegend.h"

extern const char PlotLegendStoredLayout[];

TPlotLegend::TPlotLegend(TComponent *Owner) : TForm(Owner)
{
    Publish("List", List);
}

const char *TPlotLegend::StoredLayout()
{
    return PlotLegendStoredLayout;
}

void TPlotLegend::PlaceBeside(TForm *Plot)
{
    Left = Plot->GetLeft() + Plot->GetWidth();
    Top = Plot->GetTop();
}
