#include "TShortcuts.h"

#include "TApplication.h"
#include "TClipboard.h"
#include "TFileWatch.h"
#include "TOverlay.h"
#include "TPlotExport.h"
#include "TPlotModel.h"
#include "TReloadWorker.h"
#include "TSaveDialog.h"
#include "TSettings.h"

namespace {

constexpr const char *WatchSetting = "Files/Watch";

// The name the save dialog opens with: the last one saved, else the data
// file's with the picture's extension.
String g_lastSaved;

TPlotWindows &Windows()
{
    return TPlotModel::Instance().Windows();
}

String SuggestedName()
{
    if (!g_lastSaved.empty()) return g_lastSaved;
    const String data = Windows().CurrentFile();
    const String extension = TPictureFormats::All().front().Extension;
    if (data.empty()) return "plot" + extension;
    const auto slash = data.rfind('/');
    const auto dot = data.rfind('.');
    const bool hasExtension = dot != String::npos && (slash == String::npos || dot > slash + 1);
    return (hasExtension ? data.substr(0, dot) : data) + extension;
}

} // namespace

void TShortcuts::Install()
{
    if (const TSettings *settings = TSettings::Current(); settings && settings->ReadBool(WatchSetting, false))
        TFileWatch::Set(true);
}

void TShortcuts::Reload()
{
    TReloadWorker::Reload();
}

void TShortcuts::ToggleWatch()
{
    const bool on = !TFileWatch::On();
    TFileWatch::Set(on);
    if (TSettings *settings = TSettings::Current()) settings->WriteBool(WatchSetting, on);
}

void TShortcuts::CopyPicture()
{
    // As shown: with the overlay, when one shows.
    if (const TBitmap *picture = Windows().Picture()) {
        const TOverlay over = Windows().Overlay();
        TClipboard::SetPicture(*picture, &over);
    }
}

// Asks for a name in the program's language and writes the plot there.
void TShortcuts::SavePicture()
{
    if (!Windows().Picture()) return;
    static TSaveDialog dialog;
    dialog.Title = "保存图像";
    dialog.FileTypes.clear();
    for (const TPictureFormats::TEntry &format : TPictureFormats::All())
        dialog.FileTypes.push_back({format.Label, format.Extension});
    dialog.LookInLabel = "查找范围：";
    dialog.FileNameLabel = "文件名：";
    dialog.FileTypeLabel = "保存类型：";
    dialog.SaveButton = "保存";
    dialog.CancelButton = "取消";
    dialog.Language = "zh_CN";
    dialog.ReplaceQuestion = "%s 已存在，要替换它吗？";
    dialog.FileName = SuggestedName();
    dialog.ChoiceLabel = "放大：";
    dialog.Choices.clear();
    for (int scale = 1; scale <= TPlotExport::MaxScale; ++scale)
        dialog.Choices.push_back(std::to_string(scale) + "x");
    dialog.Execute(Windows().Window(TPlotWindows::wPlot), [](const String &Path, int, int Choice) {
        Application->Deliver([&] {
            // What the window shows, overlay and all, at the scale chosen.
            TPlotExport::Write(Path, true, Choice + 1);
            g_lastSaved = Path;
            dialog.Choice = Choice;
        });
    });
}
