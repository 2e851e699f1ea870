#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "String.h"

// Long work on the main thread as its progress displays see it: a load, a
// plot pass or the writing of a picture, innermost last (a load or a pass can
// run within a pass's yield). Displays (the progress window, the pass's
// indicator over the plot, a terminal line) are told when work begins and
// ends and, in between, at most every TellEvery; each decides from the clock
// whether its delay has passed. Main thread only, but Interrupt.
class TWorkProgress {
  public:
    using TClock = std::chrono::steady_clock;
    using TMilliseconds = std::chrono::milliseconds;
    enum TKind { wLoad, wPass, wWrite };
    struct TWork {
        TKind Kind = wLoad;
        String Name;                      // the file read or written
        std::int64_t Done = 0, Total = 0; // bytes, or curves of a pass
        TClock::time_point Start;
        bool Cancelled = false;
    };
    class TDisplay {
      public:
        virtual ~TDisplay() = default;
        virtual void Changed(const TWorkProgress &Progress) = 0;
    };

    // A window's progress shows after this, a terminal's after the second.
    static constexpr TMilliseconds TerminalDelay = std::chrono::seconds(1), WindowDelay = TerminalDelay / 2;
    static constexpr TMilliseconds TellEvery{30};

    static TWorkProgress &Instance();

    void Begin(TKind Kind, const String &Name, std::int64_t Total);
    void Advance(std::int64_t Done, std::int64_t Total);
    void End();
    // The innermost work, or null.
    const TWork *Current() const { return works_.empty() ? nullptr : &works_.back(); }

    // The innermost work is asked to end (a load as a failed one).
    void Cancel();
    bool Cancelled() const { return Interrupted() || (Current() && Current()->Cancelled); }
    // From a signal handler: every work is asked to end, for good.
    static void Interrupt() noexcept;
    static bool Interrupted() noexcept;

    TClock::time_point Now() const { return clock_ ? clock_() : TClock::now(); }
    // Whether Work (or whatever began at Since) has run for Delay, or for
    // the delay set in its place.
    bool Due(const TWork &Work, TMilliseconds Delay) const { return Due(Work.Start, Delay); }
    bool Due(TClock::time_point Since, TMilliseconds Delay) const;
    // Seconds still to go at the rate so far; none before a second of work
    // with something done.
    std::optional<double> SecondsLeft(const TWork &Work) const;

    // For tests and scripts: every display's delay, and the clock.
    void SetDelay(std::optional<TMilliseconds> Delay) { delay_ = Delay; }
    void SetClock(std::function<TClock::time_point()> Clock) { clock_ = std::move(Clock); }

    void AddDisplay(TDisplay *Display);
    void RemoveDisplay(TDisplay *Display);
    // While set, that display alone is told (a headless run's terminal line).
    void SetSoleDisplay(TDisplay *Display) { sole_ = Display; }

  private:
    void Tell();

    std::vector<TWork> works_;
    std::vector<TDisplay *> displays_;
    TDisplay *sole_ = nullptr;
    std::optional<TMilliseconds> delay_;
    std::function<TClock::time_point()> clock_;
    TClock::time_point told_;
    static std::atomic<bool> interrupted_;
};
