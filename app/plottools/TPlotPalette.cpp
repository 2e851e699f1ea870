#include "TPlotPalette.h"

#include "TPlotModel.h"
#include "TSettings.h"

namespace {

constexpr const char *Setting = "Plot/Palette";

} // namespace

TPlotPalette::TPlotPalette() : on_(TSettings::Current()->ReadBool(Setting, false))
{
    TPlotModel &model = TPlotModel::Instance();
    model.AddObserver(this);
    model.SetCurveColouring([this](TColor Random) { return Pen(Random); });
}

const std::vector<TColor> &TPlotPalette::Colours()
{
    static const std::vector<TColor> colours = {0xB27200, 0x009FE6, 0x739E00, 0x005ED5,
                                                0xA779CC, 0xE9B456, 0x42E4F0};
    return colours;
}

void TPlotPalette::Toggle()
{
    on_ = !on_;
    TSettings::Current()->WriteBool(Setting, on_);
    TPlotModel &model = TPlotModel::Instance();
    model.Windows().OverlayChanged();
    if (model.LastPass().Plotted) model.Plot();
}

void TPlotPalette::PassBegins(const TPlotPass &)
{
    next_ = 0;
}

TColor TPlotPalette::Pen(TColor Random)
{
    if (!on_) return Random;
    // The pass paints in inverse; the pen takes the inverse of the colour to show.
    return ~Colours()[next_++ % Colours().size()] & 0xFFFFFF;
}
