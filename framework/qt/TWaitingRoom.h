#pragma once

#include <functional>

// The one room where the framework's threads wait across threads: a worker
// for the main thread's run of its call, a dialog's caller for the answer.
// One lock and one wake-up for all, so that closing the room at exit lets
// every waiter go.
class TWaitingRoom {
  public:
    // Waits until Ready() holds or the room is closed; Ready runs under the
    // room's lock. Returns whether Ready() held.
    static bool Wait(const std::function<bool()> &Ready);
    // Runs Record under the room's lock, then wakes every waiter.
    static void Notify(const std::function<void()> &Record);
    // Every wait returns now, and later ones at once.
    static void Close();
    static bool Closed();
};
