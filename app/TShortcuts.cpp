#include "TShortcuts.h"

#include "Picimage.h"
#include "Picu.h"
#include "TClipboard.h"
#include "TFileWatch.h"
#include "TReloadWorker.h"
#include "TSettings.h"

namespace {

constexpr const char *WatchSetting = "watch";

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
        if (Keys != "Ctrl+C") return false;
        if (const TBitmap *picture = Form2->Image1->Picture()) TClipboard::SetPicture(*picture);
        return true;
    });
    if (const TSettings *settings = TSettings::Current(); settings && settings->ReadBool(WatchSetting, false))
        TFileWatch::Set(true);
}
