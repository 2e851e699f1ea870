#include "TWorkProgress.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

std::atomic<bool> TWorkProgress::interrupted_{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

TWorkProgress &TWorkProgress::Instance()
{
    static TWorkProgress progress = [] {
        TWorkProgress made;
        // TARNELL_PROGRESS_AFTER=MS: every display's delay, for tests and demonstrations.
        if (const char *setting = std::getenv("TARNELL_PROGRESS_AFTER")) {
            unsigned ms = 0;
            const char *end = setting + std::strlen(setting);
            const auto [ptr, ec] = std::from_chars(setting, end, ms);
            if (ec == std::errc() && ptr == end && *setting) made.SetDelay(TMilliseconds(ms));
        }
        return made;
    }();
    return progress;
}

void TWorkProgress::Begin(TKind Kind, const String &Name, std::int64_t Total)
{
    works_.push_back({Kind, Name, 0, Total, Now(), false});
    Tell();
}

void TWorkProgress::Advance(std::int64_t Done, std::int64_t Total)
{
    if (works_.empty()) return;
    const bool resized = works_.back().Total != Total;
    works_.back().Done = Done;
    works_.back().Total = Total;
    // A pass advances once a curve and a load once a block: the displays
    // need far fewer updates than that.
    if (resized || Now() - told_ >= TellEvery) Tell();
}

void TWorkProgress::End()
{
    if (works_.empty()) return;
    works_.pop_back();
    Tell();
}

void TWorkProgress::Cancel()
{
    if (!works_.empty()) works_.back().Cancelled = true;
}

void TWorkProgress::Interrupt() noexcept
{
    interrupted_.store(true, std::memory_order_relaxed);
}

bool TWorkProgress::Interrupted() noexcept
{
    return interrupted_.load(std::memory_order_relaxed);
}

bool TWorkProgress::Due(TClock::time_point Since, TMilliseconds Delay) const
{
    return Now() - Since >= delay_.value_or(Delay);
}

std::optional<double> TWorkProgress::SecondsLeft(const TWork &Work) const
{
    const double elapsed = std::chrono::duration<double>(Now() - Work.Start).count();
    if (elapsed < 1 || Work.Done <= 0 || Work.Total <= 0) return std::nullopt;
    const std::int64_t left = std::max<std::int64_t>(Work.Total - Work.Done, 0);
    return elapsed * double(left) / double(Work.Done);
}

void TWorkProgress::AddDisplay(TDisplay *Display)
{
    if (std::find(displays_.begin(), displays_.end(), Display) == displays_.end())
        displays_.push_back(Display);
}

void TWorkProgress::RemoveDisplay(TDisplay *Display)
{
    std::erase(displays_, Display);
}

void TWorkProgress::Tell()
{
    told_ = Now();
    if (sole_) {
        sole_->Changed(*this);
        return;
    }
    // A display may handle messages, in which more work can begin or end.
    const std::vector<TDisplay *> displays = displays_;
    for (TDisplay *display : displays)
        display->Changed(*this);
}
