#include "TShortcuts.h"

#include "TApplication.h"
#include "TClipboard.h"
#include "TFileWatch.h"
#include "TOverlay.h"
#include "TPlotExport.h"
#include "TPlotModel.h"
#include "TReloadWorker.h"
#include "TSaveAs.h"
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
    return TSaveAs::BesideData(Windows().CurrentFile(), TPictureFormats::All().front().Extension, "plot");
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
    TSaveAs::InProgramWords(dialog, "保存图像");
    dialog.FileTypes.clear();
    for (const TPictureFormats::TEntry &format : TPictureFormats::All())
        dialog.FileTypes.push_back({format.Label, format.Extension});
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
