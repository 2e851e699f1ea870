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
    // left it.
    struct TEnd {
        ~TEnd()
        {
            Form1->BitBtn1->Enabled = true;
            Form1->BitBtn2->Enabled = true;
        }
    };
    try {
        const TEnd end;
        Form1->BitBtn1->Enabled = false;
        Form1->BitBtn2->Enabled = false;
        Synchronize(&KestroTh::LoadDataFile);
    } catch (...) {
        Synchronize([] { --g_pending; });
        throw;
    }
    // The plot follows on the main thread, a bad view reported as a press of
    // Plot would report it.
    Synchronize([] {
        --g_pending;
        if (Form2->Visible) Application->Deliver([] { Form1->BitBtn2->Click(); });
    });
}
