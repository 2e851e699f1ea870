#include "TShortcuts.h"

#include "Picimage.h"
#include "Picu.h"
#include "TApplication.h"
#include "TClipboard.h"
#include "TFileWatch.h"
#include "TPlotExport.h"
#include "TReloadWorker.h"
#include "TSaveDialog.h"
#include "TSettings.h"

namespace {

constexpr const char *WatchSetting = "Files/Watch";

// The name the save dialog opens with: the last one saved, else the data
// file's with the picture's extension.
String g_lastSaved;

String SuggestedName()
{
    if (!g_lastSaved.empty()) return g_lastSaved;
    const String data = Form1->OpenDialog1->FileName;
    if (data.empty()) return "plot.png";
    const auto slash = data.rfind('/');
    const auto dot = data.rfind('.');
    const bool extension = dot != String::npos && (slash == String::npos || dot > slash + 1);
    return (extension ? data.substr(0, dot) : data) + ".png";
}

// Ctrl+S: asks for a name in the program's language and writes the plot there.
void SavePicture()
{
    if (!Form2->Image1->Picture()) return;
    static TSaveDialog dialog;
    dialog.Title = "保存图像";
    dialog.FileTypes = {{"PNG 图像", ".png"}, {"SVG 矢量图", ".svg"}, {"PDF 文档", ".pdf"}};
    dialog.LookInLabel = "查找范围：";
    dialog.FileNameLabel = "文件名：";
    dialog.FileTypeLabel = "保存类型：";
    dialog.SaveButton = "保存";
    dialog.CancelButton = "取消";
    dialog.Language = "zh_CN";
    dialog.ReplaceQuestion = "%s 已存在，要替换它吗？";
    dialog.FileName = SuggestedName();
    dialog.Execute(Form2, [](const String &Path) {
        Application->Deliver([&] {
            TPlotExport::Write(Path);
            g_lastSaved = Path;
        });
    });
}

bool FileKeys(const String &Keys)
{
    if (Keys == "F5") {
        TReloadWorker::Reload();
        return true;
    }
    if (Keys == "Ctrl+R") {
        const bool on = !TFileWatch::On();
        TFileWatch::Set(on);
        if (TSettings *settings = TSettings::Current()) settings->WriteBool(WatchSetting, on);
        return true;
    }
    return false;
}

} // namespace

void TShortcuts::Install()
{
    Form1->AddKeyHandler(FileKeys);
    Form2->AddKeyHandler(FileKeys);
    Form2->AddKeyHandler([](const String &Keys) {
        if (Keys == "Ctrl+S") {
            SavePicture();
            return true;
        }
        if (Keys != "Ctrl+C") return false;
        if (const TBitmap *picture = Form2->Image1->Picture()) TClipboard::SetPicture(*picture);
        return true;
    });
    if (const TSettings *settings = TSettings::Current(); settings && settings->ReadBool(WatchSetting, false))
        TFileWatch::Set(true);
}
