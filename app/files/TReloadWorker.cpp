#include "TReloadWorker.h"

#include "TApplication.h"
#include "TPlotModel.h"

namespace {

// Changed on the main thread only.
int g_pending = 0;

TPlotWindows &Windows()
{
    return TPlotModel::Instance().Windows();
}

} // namespace

void TReloadWorker::Reload()
{
    if (Windows().CurrentFile().empty()) return;
    ++g_pending;
    new TReloadWorker;
}

int TReloadWorker::Pending()
{
    return g_pending;
}

void TReloadWorker::Execute()
{
    // The steps of a dropped file's load, without the drop's flag: a worker
    // that an Open or a drop started meanwhile still finds the flag as they
    // left it. The buttons are the main window's, changed as the open-file
    // flow's worker changes them, from this thread.
    struct TEnd {
        ~TEnd() { Windows().SetOpenAndPlotEnabled(true); }
    };
    try {
        const TEnd end;
        Windows().SetOpenAndPlotEnabled(false);
        Synchronize([] { Windows().LoadCurrentFile(); });
    } catch (...) {
        Synchronize([] { --g_pending; });
        throw;
    }
    // The plot follows on the main thread, a bad view reported as a press of
    // Plot would report it.
    Synchronize([] {
        --g_pending;
        if (Windows().PlotShown()) Application->Deliver([] { TPlotModel::Instance().Plot(); });
    });
}
