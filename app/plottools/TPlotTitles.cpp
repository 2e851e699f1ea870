#include "TPlotTitles.h"

extern const char PlotTitlesStoredLayout[];

TPlotTitles::TPlotTitles(TComponent *Owner) : TForm(Owner)
{
    Publish("TitleText", TitleText);
    Publish("TitleEdit", TitleEdit);
    Publish("XTitleText", XTitleText);
    Publish("XTitleEdit", XTitleEdit);
    Publish("YTitleText", YTitleText);
    Publish("YTitleEdit", YTitleEdit);
    Publish("OkButton", OkButton);
    Publish("CancelButton", CancelButton);
    Publish("OkButtonClick", &TPlotTitles::OkButtonClick);
    Publish("CancelButtonClick", &TPlotTitles::CancelButtonClick);
}

const char *TPlotTitles::StoredLayout()
{
    return PlotTitlesStoredLayout;
}

void TPlotTitles::OkButtonClick(TObject *)
{
    Hide();
    if (OnConfirm) OnConfirm();
}

void TPlotTitles::CancelButtonClick(TObject *)
{
    Hide();
}
