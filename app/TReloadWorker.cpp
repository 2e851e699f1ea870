#include "TReloadWorker.h"

#include "Picimage.h"
#include "Picu.h"
#include "TApplication.h"

namespace {

// Changed on the main thread only.
int g_pending = 0;

} // namespace

void TReloadWorker::Reload()
{
    if (String(Form1->OpenDialog1->FileName).empty()) return;
    ++g_pending;
    Form1->FileDropped = 1;
    new TReloadWorker;
}

int TReloadWorker::Pending()
{
    return g_pending;
}

void TReloadWorker::Execute()
{
    // The load ends whichever way it goes; the plot follows it on the main
    // thread, reporting a bad view as a press of Plot would.
    try {
        KestroTh::Execute();
    } catch (...) {
        Synchronize([] { --g_pending; });
        throw;
    }
    Synchronize([] {
        --g_pending;
        if (Form2->Visible) Application->Deliver([] { Form1->BitBtn2->Click(); });
    });
}
