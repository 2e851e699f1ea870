#include "TPlotOverlay.h"

#include <algorithm>
#include <cmath>

#include "NumberText.h"
#include "TAxisTicks.h"
#include "TBitmap.h"
#include "TLogTicks.h"
#include "TPlotGeometry.h"
#include "TPlotModel.h"
#include "TSettings.h"

namespace {

using G = TPlotGeometry;

constexpr TColor Grey = 0x808080, GridGrey = 0xE0E0E0, Ink = 0x202020, Progress = 0xD07830;
constexpr const char *AxesSetting = "Plot/Axes", *GridSetting = "Plot/Grid";

const TPlotPass &Pass()
{
    return TPlotModel::Instance().LastPass();
}

void Toggle(bool &Choice, const char *Setting)
{
    Choice = !Choice;
    TSettings::Current()->WriteBool(Setting, Choice);
    TPlotModel::Instance().Windows().OverlayChanged();
}

} // namespace

TPlotOverlay::TPlotOverlay()
    : axes_(TSettings::Current()->ReadBool(AxesSetting, false)),
      grid_(TSettings::Current()->ReadBool(GridSetting, false))
{
    TPlotWindows &windows = TPlotModel::Instance().Windows();
    windows.SetOverlay([this] { return Overlay(); });
    windows.SetPointerHandler([this](bool Inside, int X, int Y) { Pointer(Inside, X, Y); });
    TWorkProgress::Instance().AddDisplay(this);
}

TPlotOverlay::~TPlotOverlay()
{
    TWorkProgress::Instance().RemoveDisplay(this);
}

void TPlotOverlay::ToggleAxes()
{
    Toggle(axes_, AxesSetting);
}

void TPlotOverlay::ToggleGrid()
{
    Toggle(grid_, GridSetting);
}

TAxisTicks TPlotOverlay::XTicks(const TPlotPass &Pass)
{
    const long double low = G::X(Pass.View, Pass.Scales, G::Left),
                      high = G::X(Pass.View, Pass.Scales, G::Right);
    return Pass.Scales.LogX ? TLogTicks::Choose(low, high) : TAxisTicks::Choose(low, high);
}

TAxisTicks TPlotOverlay::YTicks(const TPlotPass &Pass)
{
    const long double low = G::Y(Pass.View, Pass.Scales, G::Bottom),
                      high = G::Y(Pass.View, Pass.Scales, G::Top);
    return Pass.Scales.LogY ? TLogTicks::Choose(low, high) : TAxisTicks::Choose(low, high);
}

String TPlotOverlay::LeftOutNote()
{
    if (!Pass().Plotted || Pass().LeftOut == 0) return {};
    return "对数轴略去 " + std::to_string(Pass().LeftOut) + " 个非正值";
}

String TPlotOverlay::Number(long double Value)
{
    return FloatToStr(Value, 7);
}

std::vector<String> TPlotOverlay::XLabels() const
{
    if (!Pass().Plotted) return {};
    return XTicks(Pass()).Labels;
}

std::vector<String> TPlotOverlay::YLabels() const
{
    if (!Pass().Plotted) return {};
    return YTicks(Pass()).Labels;
}

String TPlotOverlay::Readout() const
{
    if (!axes_ || !pointerInside_ || !Pass().Plotted) return {};
    const TViewParameters &view = Pass().View;
    const TAxisScales scales = Pass().Scales;
    return "x = " + Number(G::X(view, scales, pointerColumn_)) +
           "   y = " + Number(G::Y(view, scales, pointerRow_));
}

namespace {

// The innermost work when it is a pass shown by now.
const TWorkProgress::TWork *ShownPass()
{
    const TWorkProgress &progress = TWorkProgress::Instance();
    const TWorkProgress::TWork *work = progress.Current();
    if (!work || work->Kind != TWorkProgress::wPass || !progress.Due(*work, TWorkProgress::WindowDelay))
        return nullptr;
    return work;
}

} // namespace

String TPlotOverlay::PassIndicator() const
{
    const TWorkProgress::TWork *pass = ShownPass();
    if (!pass) return {};
    return "已绘 " + std::to_string(pass->Done) + " / " + std::to_string(pass->Total) + " 条曲线   Esc 停止";
}

void TPlotOverlay::Changed(const TWorkProgress &)
{
    // Asked again at each change while shown, to draw the count anew.
    const bool shown = ShownPass() != nullptr;
    if (!shown && !indicatorShown_) return;
    indicatorShown_ = shown;
    TPlotModel::Instance().Windows().OverlayChanged();
}

void TPlotOverlay::AddPassIndicator(TOverlay &Overlay) const
{
    const TWorkProgress::TWork *pass = ShownPass();
    if (!pass) return;
    using P = TOverlay::TPoint;
    const double fraction = pass->Total > 0 ? std::min(1.0, double(pass->Done) / double(pass->Total)) : 0;
    const double end = G::Left + (G::Right - G::Left) * fraction;
    // A thin bar along the top of the plot area: its track, then what is done.
    for (int dy = 1; dy <= 3; ++dy) {
        Overlay.Lines.push_back({P{G::Left, G::Top, 0, dy}, P{G::Right, G::Top, 0, dy}, GridGrey});
        if (fraction > 0)
            Overlay.Lines.push_back({P{G::Left, G::Top, 0, dy}, P{end, G::Top, 0, dy}, Progress});
    }
    Overlay.Texts.push_back({P{(G::Left + G::Right) / 2.0, G::Top, 0, 6}, PassIndicator(), TOverlay::aMiddle,
                             TOverlay::aStart, Ink, true});
}

TOverlay TPlotOverlay::Overlay() const
{
    TOverlay overlay = AxesAndGrid();
    AddPassIndicator(overlay);
    return overlay;
}

TOverlay TPlotOverlay::AxesAndGrid() const
{
    TOverlay overlay;
    using P = TOverlay::TPoint;
    // Whatever else shows, what a log axis left out is told.
    if (const String note = LeftOutNote(); !note.empty())
        overlay.Texts.push_back(
            {P{G::Right, G::Bottom, -4, -4}, note, TOverlay::aEnd, TOverlay::aEnd, Ink, true});
    if (!Pass().Plotted) return overlay;
    if (axes_ || grid_) AddAxes(overlay);
    for (const TLayer &layer : layers_)
        layer(overlay);
    return overlay;
}

void TPlotOverlay::AddAxes(TOverlay &overlay) const
{
    using P = TOverlay::TPoint;
    const TViewParameters &view = Pass().View;
    const TAxisScales scales = Pass().Scales;
    const TAxisTicks x = XTicks(Pass()), y = YTicks(Pass());
    std::vector<long double> columns, rows;
    for (const long double v : x.Values)
        columns.push_back(G::Column(view, scales, v));
    for (const long double v : y.Values)
        rows.push_back(G::Row(view, scales, v));
    if (grid_) {
        for (const long double c : columns)
            overlay.Lines.push_back({P{double(c), G::Top}, P{double(c), G::Bottom}, GridGrey});
        for (const long double r : rows)
            overlay.Lines.push_back({P{G::Left, double(r)}, P{G::Right, double(r)}, GridGrey});
    }
    if (!axes_) return;
    overlay.Lines.push_back({P{G::Left, G::Bottom}, P{G::Right, G::Bottom}, Grey});
    // Long labels on a narrow axis: every second or third one, so none overlap.
    std::size_t longest = 0;
    for (const String &label : x.Labels)
        longest = std::max(longest, label.size());
    const long double gap = columns.size() > 1 ? std::fabs(columns[1] - columns[0]) : 1e9L;
    const std::size_t every = std::max<std::size_t>(1, std::size_t(std::ceil(longest * 7.0L / gap)));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const double c = double(columns[i]);
        overlay.Lines.push_back({P{c, G::Bottom}, P{c, G::Bottom, 0, 6}, Ink});
        if (i % every == 0)
            overlay.Texts.push_back(
                {P{c, G::Bottom, 0, 8}, x.Labels[i], TOverlay::aMiddle, TOverlay::aStart, Ink, false});
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double r = double(rows[i]);
        overlay.Lines.push_back({P{G::Left, r}, P{G::Left, r, 6, 0}, Ink});
        overlay.Texts.push_back(
            {P{G::Left, r, 8, 0}, y.Labels[i], TOverlay::aStart, TOverlay::aMiddle, Ink, true});
    }
    if (const String readout = Readout(); !readout.empty())
        overlay.Texts.push_back(
            {P{G::Right, G::Top, -4, 4}, readout, TOverlay::aEnd, TOverlay::aStart, Ink, true});
}

bool TPlotOverlay::CanvasPoint(int X, int Y, long double &Column, long double &Row)
{
    const TPlotWindows &windows = TPlotModel::Instance().Windows();
    const TBitmap *picture = windows.Picture();
    int width = 0, height = 0;
    windows.ShownSize(width, height);
    if (!picture || width <= 0 || height <= 0) return false;
    // The picture is shown stretched; marks and read-out follow it.
    Column = static_cast<long double>(X) * picture->Width() / width;
    Row = static_cast<long double>(Y) * picture->Height() / height;
    return true;
}

void TPlotOverlay::Pointer(bool Inside, int X, int Y)
{
    pointerInside_ = Inside && CanvasPoint(X, Y, pointerColumn_, pointerRow_);
    if (axes_) TPlotModel::Instance().Windows().OverlayChanged();
}
