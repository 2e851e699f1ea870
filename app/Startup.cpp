#include "Startup.h"

#include "Exception.h"
#include "OpenAsDropped.h"
#include "Picimage.h"
#include "Picu.h"
#include "Picu2.h"
#include "TApplication.h"
#include "TPlotExport.h"
#include "TPlotTools.h"
#include "TShortcuts.h"

int Startup(const String &File)
{
    try {
        Application->Initialize();
        Application->Title = "Tarnell";
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(Form3);
        TPlotExport::Install();
        TPlotTools::Install();
        TShortcuts::Install();
        if (!File.empty()) OpenAsDropped(File);
        Application->Run();
    } catch (Exception &E) {
        Application->ShowException(&E);
    }
    return 0;
}
