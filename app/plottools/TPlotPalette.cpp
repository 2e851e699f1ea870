#include "TPlotPalette.h"

#include <algorithm>
#include <iterator>

#include "TPlotModel.h"
#include "TSettings.h"

namespace {

constexpr const char *Setting = "Plot/Palette", *PartsSetting = "Plot/Parts";
constexpr TPenStyle Styles[] = {psSolid, psDot};
constexpr TMarkerShape Markers[] = {msEllipse, msSquare, msCross};

void Replot()
{
    TPlotModel &model = TPlotModel::Instance();
    model.Windows().OverlayChanged();
    if (model.LastPass().Plotted) model.Plot();
}

} // namespace

TPlotPalette::TPlotPalette() : on_(TSettings::Current()->ReadBool(Setting, false))
{
    TPlotModel &model = TPlotModel::Instance();
    const String parts = TSettings::Current()->Read(PartsSetting, "both");
    model.SetParts(parts == "lines" ? cpLines : parts == "markers" ? cpMarkers : cpBoth);
    model.SetCurveColouring([this](int Record, int Column, TPlotModel::TCurveLook &Look) {
        if (!on_) return;
        const TLook look =
            TPlotPalette::Look(Place(Record, Column, TPlotModel::Instance().Windows().Store().Columns));
        // The pass paints in inverse; the pen takes the inverse of the colour to show.
        Look.Pen = ~look.Shown & 0xFFFFFF;
        Look.Style = look.Style;
        Look.Marker = look.Marker;
        Look.Styled = true;
    });
}

std::size_t TPlotPalette::Looks()
{
    return Colours().size() * std::size(Styles) * std::size(Markers);
}

TPlotPalette::TLook TPlotPalette::Look(std::size_t Place)
{
    const std::size_t colours = Colours().size(), styles = std::size(Styles);
    return {Colours()[Place % colours], Styles[Place / colours % styles],
            Markers[Place / (colours * styles) % std::size(Markers)]};
}

std::size_t TPlotPalette::Place(int Record, int Column, int Columns)
{
    const std::size_t curves = std::size_t(std::max(Columns - 1, 1));
    return std::size_t(std::max(Record, 0)) * curves + std::size_t(std::max(Column - 1, 0));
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
    Replot();
}

void TPlotPalette::NextParts()
{
    TPlotModel &model = TPlotModel::Instance();
    const TCurveParts next = model.Parts() == cpBoth    ? cpLines
                             : model.Parts() == cpLines ? cpMarkers
                                                        : cpBoth;
    model.SetParts(next);
    TSettings::Current()->Write(PartsSetting, next == cpLines     ? "lines"
                                              : next == cpMarkers ? "markers"
                                                                  : "both");
    Replot();
}
