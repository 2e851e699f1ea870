#include "TMappingGuard.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Lock-free, for the signal handler: a slot is taken by its Used flag, then
// its range is published by Begin (0 while free).
struct TSlot {
    std::atomic<bool> Used{false};
    std::atomic<std::uintptr_t> Begin{0};
    std::atomic<std::uintptr_t> End{0};
    std::atomic<bool> Faulted{false};
};

constexpr int SlotCount = 64;
TSlot g_slots[SlotCount];
std::uintptr_t g_pageMask = 0;
struct sigaction g_previous {};

void OnBusError(int Signal, siginfo_t *Info, void *Context)
{
    const int savedErrno = errno;
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(Info->si_addr);
    for (TSlot &slot : g_slots) {
        const std::uintptr_t begin = slot.Begin.load(std::memory_order_acquire);
        const std::uintptr_t end = slot.End.load(std::memory_order_relaxed);
        if (begin == 0 || at < begin || at >= end) continue;
        const std::uintptr_t page = at & g_pageMask;
        // The whole rest at once: the file is gone from here on anyway.
        void *const zeros = mmap(reinterpret_cast<void *>(page), end - page, PROT_READ,
                                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED) break;
        slot.Faulted.store(true, std::memory_order_relaxed);
        errno = savedErrno;
        return;
    }
    // Not a guarded page: as if this handler were not there.
    if (g_previous.sa_flags & SA_SIGINFO) {
        g_previous.sa_sigaction(Signal, Info, Context);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(Signal);
    } else {
        // The faulting access runs again and ends the program as it would have.
        signal(Signal, SIG_DFL);
    }
    errno = savedErrno;
}

void InstallOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_pageMask = ~(std::uintptr_t(sysconf(_SC_PAGESIZE)) - 1);
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &g_previous);
    });
}

} // namespace

TMappingGuard::TMappingGuard(void *Base, std::size_t Length)
{
    InstallOnce();
    for (int i = 0; i < SlotCount; ++i) {
        bool expected = false;
        if (!g_slots[i].Used.compare_exchange_strong(expected, true)) continue;
        g_slots[i].Faulted.store(false, std::memory_order_relaxed);
        g_slots[i].End.store(reinterpret_cast<std::uintptr_t>(Base) + Length, std::memory_order_relaxed);
        g_slots[i].Begin.store(reinterpret_cast<std::uintptr_t>(Base), std::memory_order_release);
        slot_ = i;
        return;
    }
}

TMappingGuard::~TMappingGuard()
{
    if (slot_ < 0) return;
    g_slots[slot_].Begin.store(0, std::memory_order_release);
    g_slots[slot_].Used.store(false, std::memory_order_release);
}

bool TMappingGuard::CutShort() const
{
    return slot_ >= 0 && g_slots[slot_].Faulted.load(std::memory_order_relaxed);
}
