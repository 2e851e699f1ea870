#include "TFileWatch.h"

#include <chrono>

#include "TApplication.h"
#include "TPlotModel.h"
#include "TReloadWorker.h"

namespace {

constexpr int LookEveryMs = 50;

std::int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TFileWatch *g_watch = nullptr;

} // namespace

TFileWatch::TFileWatch()
{
    timer_.Interval = LookEveryMs;
    timer_.OnTimer = [this](TObject *) { Look(); };
}

bool TFileWatch::On()
{
    return g_watch && g_watch->timer_.Enabled;
}

void TFileWatch::Set(bool On)
{
    if (On == TFileWatch::On()) return;
    if (!g_watch) g_watch = new TFileWatch;
    if (On) {
        g_watch->path_ = TPlotModel::Instance().Windows().CurrentFile();
        g_watch->settler_.Reset(TFileStamp::Of(g_watch->path_), NowMs());
    }
    g_watch->timer_.Enabled = On;
}

void TFileWatch::Look()
{
    // Nothing more once the program is ending.
    if (Application->Terminated()) return;
    const String path = TPlotModel::Instance().Windows().CurrentFile();
    const std::int64_t now = NowMs();
    // Another file opened meanwhile was loaded by its opening.
    if (path != path_) {
        path_ = path;
        settler_.Reset(TFileStamp::Of(path_), now);
        return;
    }
    // One reload at a time; a change during it is seen after it.
    if (TReloadWorker::Pending() > 0) return;
    if (settler_.Due(TFileStamp::Of(path_), now)) TReloadWorker::Reload();
}
