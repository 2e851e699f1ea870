#include "Startup.h"

#include "Exception.h"
#include "OpenAsDropped.h"
#include "TApplication.h"
#include "TPlotExport.h"
#include "TPlotKeys.h"
#include "TPlotTools.h"
#include "TShortcuts.h"
#include "TWindowsBridge.h"

int Startup(const String &File)
{
    try {
        Application->Initialize();
        Application->Title = "Tarnell";
        TWindowsBridge::CreateWindows();
        TPlotExport::Install();
        TPlotTools::Install();
        TShortcuts::Install();
        TPlotKeys::Install();
        if (!File.empty()) OpenAsDropped(File);
        Application->Run();
    } catch (Exception &E) {
        Application->ShowException(&E);
    }
    return 0;
}
