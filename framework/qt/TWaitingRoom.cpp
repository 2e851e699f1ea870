#include "TWaitingRoom.h"

#include <condition_variable>
#include <mutex>

namespace {

std::mutex g_lock;
std::condition_variable g_wake;
bool g_closed = false;

} // namespace

bool TWaitingRoom::Wait(const std::function<bool()> &Ready)
{
    std::unique_lock lock(g_lock);
    g_wake.wait(lock, [&] { return Ready() || g_closed; });
    return Ready();
}

void TWaitingRoom::Notify(const std::function<void()> &Record)
{
    std::lock_guard lock(g_lock);
    Record();
    g_wake.notify_all();
}

void TWaitingRoom::Close()
{
    std::lock_guard lock(g_lock);
    g_closed = true;
    g_wake.notify_all();
}

bool TWaitingRoom::Closed()
{
    std::lock_guard lock(g_lock);
    return g_closed;
}
