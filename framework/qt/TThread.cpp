#include "TThread.h"

#include <memory>
#include <mutex>
#include <vector>

#include "Exception.h"
#include "TApplication.h"
#include "TWaitingRoom.h"

namespace {

// Every thread object not yet released.
std::mutex g_threadsLock;
std::vector<TThread *> g_threads;
thread_local TThread *t_current = nullptr;

} // namespace

TThread::TThread(bool CreateSuspended) : started_(!CreateSuspended)
{
    {
        std::lock_guard lock(g_threadsLock);
        g_threads.push_back(this);
    }
    // Execute is virtual: the thread may only start once the derived object
    // is complete, which it is when the main thread next handles messages.
    if (!CreateSuspended) Application->Post([this] { Start(); });
}

TThread::~TThread()
{
    WaitFor();
    std::lock_guard lock(g_threadsLock);
    std::erase(g_threads, this);
}

void TThread::Start()
{
    if (thread_.joinable() || state_ != tsCreated) return;
    state_ = tsRunning;
    thread_ = std::thread([this] { ThreadMain(); });
}

void TThread::ThreadMain()
{
    t_current = this;
    try {
        Execute();
    } catch (...) {
        fatal_ = std::current_exception();
    }
    state_ = tsFinished;
}

void TThread::WaitFor()
{
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

TThread *TThread::Current()
{
    return t_current;
}

int TThread::Unsettled()
{
    std::lock_guard lock(g_threadsLock);
    int busy = 0;
    for (const TThread *thread : g_threads) {
        const TState state = thread->state_;
        if (state == tsCreated && !thread->started_) continue;
        if (state != tsFinished && state != tsInDialog) ++busy;
    }
    return busy;
}

void TThread::Synchronize(const std::function<void()> &Method)
{
    if (Application->InMainThread()) {
        Method();
        return;
    }
    struct TCall {
        bool done = false;
        std::exception_ptr error;
    };
    auto call = std::make_shared<TCall>();
    if (TWaitingRoom::Closed()) throw Exception("Thread synchronization after the application ended");
    state_ = tsSynchronizing;
    Application->Post([call, Method] {
        try {
            Method();
        } catch (...) {
            call->error = std::current_exception();
        }
        TWaitingRoom::Notify([&] { call->done = true; });
    });
    const bool done = TWaitingRoom::Wait([&] { return call->done; });
    state_ = tsRunning;
    if (!done) throw Exception("Thread synchronization after the application ended");
    if (call->error) std::rethrow_exception(call->error);
}

void TThread::ReleaseAll()
{
    TWaitingRoom::Close();
    std::vector<TThread *> threads;
    {
        std::lock_guard lock(g_threadsLock);
        threads = g_threads;
    }
    // Joined before any is destroyed: a thread must not run on a half-destroyed object.
    for (TThread *thread : threads)
        thread->WaitFor();
    for (TThread *thread : threads)
        delete thread;
}
