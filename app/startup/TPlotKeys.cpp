#include "TPlotKeys.h"

#include "TApplication.h"
#include "TDataExport.h"
#include "TPlotModel.h"
#include "TPlotTools.h"
#include "TShortcuts.h"

namespace {

TPlotTools &Tools()
{
    return *TPlotTools::Instance();
}

bool Shifted(const String &Keys)
{
    return Keys.rfind("Shift+", 0) == 0;
}

void Pan(const String &Keys)
{
    const String key = Shifted(Keys) ? Keys.substr(6) : Keys;
    const int dx = key == "Left" ? -1 : key == "Right" ? 1 : 0;
    const int dy = key == "Up" ? 1 : key == "Down" ? -1 : 0;
    Tools().Navigation.Pan(dx, dy, Shifted(Keys));
}

String Label(const TPlotKeys::TEntry &Entry)
{
    if (Entry.Label) return Entry.Label;
    String label;
    for (const String &key : Entry.Keys) {
        if (!label.empty()) label += ", ";
        label += key;
    }
    return label;
}

bool Handle(TPlotKeys::TWindows Window, const String &Keys)
{
    for (const TPlotKeys::TEntry &entry : TPlotKeys::Table()) {
        if ((entry.Windows & Window) == 0) continue;
        for (const String &key : entry.Keys)
            if (key == Keys) {
                entry.Action(Keys);
                return true;
            }
    }
    return false;
}

} // namespace

const std::vector<TPlotKeys::TEntry> &TPlotKeys::Table()
{
    using S = const String &;
    static const std::vector<TEntry> table = {
        {{"A"}, nullptr, "坐标轴 开/关", kPlot, [](S) { Tools().Overlay.ToggleAxes(); }},
        {{"G"}, nullptr, "网格 开/关", kPlot, [](S) { Tools().Overlay.ToggleGrid(); }},
        {{"Home", "Ctrl+0"}, nullptr, "显示全部", kPlot, [](S) { Tools().Navigation.FitAll(); }},
        {{"Alt+Left", "Backspace"}, nullptr, "后退", kPlot, [](S) { Tools().Navigation.Step(true); }},
        {{"Alt+Right"}, nullptr, "前进", kPlot, [](S) { Tools().Navigation.Step(false); }},
        {{"Left", "Right", "Up", "Down", "Shift+Left", "Shift+Right", "Shift+Up", "Shift+Down"},
         "方向键",
         "平移十分之一（Shift：一半）",
         kPlot,
         Pan},
        {{"+", "=", "-"},
         "+, -",
         "放大、缩小",
         kPlot,
         [](S Keys) { Tools().Navigation.ZoomAtCentre(Keys == "-" ? 0.5L : 2); }},
        {{}, "滚轮", "以指针为中心缩放", kPlot, nullptr},
        {{"L"}, nullptr, "图例", kPlot, [](S) { Tools().Legend.Toggle(); }},
        {{"P"}, nullptr, "色盲友好配色", kPlot, [](S) { Tools().Palette.Toggle(); }},
        {{"M"}, nullptr, "线和点 / 只画线 / 只画点", kPlot, [](S) { Tools().Palette.NextParts(); }},
        {{"T"}, nullptr, "图注（标题、轴标题）", kPlot, [](S) { Tools().Annotations.ShowDialog(); }},
        {{"Shift+L"}, nullptr, "图内图例 开/关", kPlot, [](S) { Tools().Annotations.ToggleInset(); }},
        {{"Ctrl+L"}, nullptr, "对数 Y 轴 开/关", kPlot, [](S) { Tools().LogAxes.Toggle(false); }},
        {{"Ctrl+Shift+L"}, nullptr, "对数 X 轴 开/关", kPlot, [](S) { Tools().LogAxes.Toggle(true); }},
        {{"Esc"}, nullptr, "停止绘图（画完当前曲线）", kBoth, [](S) { TPlotModel::Instance().StopPasses(); }},
        {{"F5"}, nullptr, "重新载入", kBoth, [](S) { TShortcuts::Reload(); }},
        {{"Ctrl+R"}, nullptr, "监视文件 开/关", kBoth, [](S) { TShortcuts::ToggleWatch(); }},
        {{"Ctrl+C"}, nullptr, "复制图像", kPlot, [](S) { TShortcuts::CopyPicture(); }},
        {{"Ctrl+S"}, nullptr, "保存图像", kPlot, [](S) { TShortcuts::SavePicture(); }},
        {{"Ctrl+E"}, nullptr, "导出数据", kPlot, [](S) { TDataExport::Ask(); }},
        {{"F1"}, nullptr, "本列表", kPlot, [](S) { Application->MessageBox(HelpText(), "快捷键", MB_OK); }},
    };
    return table;
}

String TPlotKeys::HelpText()
{
    String text;
    for (const TEntry &entry : Table()) {
        if (!text.empty()) text += '\n';
        text.append(Label(entry)).append("\t").append(entry.Help);
    }
    return text;
}

void TPlotKeys::Install()
{
    TPlotWindows &windows = TPlotModel::Instance().Windows();
    windows.AddKeyHandler(TPlotWindows::wPlot, [](const String &Keys) { return Handle(kPlot, Keys); });
    windows.AddKeyHandler(TPlotWindows::wMain, [](const String &Keys) { return Handle(kMain, Keys); });
}
