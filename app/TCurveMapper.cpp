#include "TCurveMapper.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

void Relax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// How long the helper waits for the next curve before it sleeps: a pass's
// curves follow each other within microseconds; a dialog, or a program with
// nothing to plot, leaves it asleep.
constexpr auto AwakeFor = std::chrono::microseconds(500);

} // namespace

TCurveMapper &TCurveMapper::Instance()
{
    static TCurveMapper mapper(std::thread::hardware_concurrency() > 1);
    return mapper;
}

TCurveMapper::TCurveMapper(bool WithHelper)
{
    if (!WithHelper) return;
    try {
        helper_ = std::thread([this] { Help(); });
    } catch (const std::system_error &) {
        // No thread to be had: the pass maps everything itself.
    }
}

TCurveMapper::~TCurveMapper()
{
    if (!helper_.joinable()) return;
    Finish();
    stopping_.store(true);
    state_.store(State(++generation_, Withdrawn)); // a change the sleeping helper wakes for
    state_.notify_one();
    helper_.join();
}

const TCurveMapper::TPrepared *TCurveMapper::Take(const TCurve &Curve, const TPlotMapping &Mapping)
{
    taken_ = -1;
    for (int j = 0; j < Jobs; ++j) {
        const TJob &job = jobs_[j];
        if (job.Valid && job.Curve.Store == Curve.Store && job.Curve.Rows == Curve.Rows &&
            job.Curve.Column == Curve.Column && job.Curve.Count == Curve.Count &&
            job.Mapping.SameView(Mapping)) {
            taken_ = j;
            return &job.Result;
        }
    }
    return nullptr;
}

void TCurveMapper::Prepare(const TCurve &Next, const TPlotMapping &Mapping)
{
    if (!HasHelper() || open_) return;
    preparing_ = (preparing_ + 1) % Jobs;
    if (preparing_ == taken_) preparing_ = (preparing_ + 1) % Jobs;
    TJob &job = jobs_[preparing_];
    job.Valid = false;
    job.Curve = Next;
    job.Mapping = Mapping;
    job.Points.resize(std::min(Next.Count, PreparedPoints));
    state_.store(State(++generation_, Published));
    open_ = true;
    if (sleeping_.load()) state_.notify_one();
}

void TCurveMapper::Finish()
{
    if (!open_) return;
    open_ = false;
    std::uint64_t state = State(generation_, Published);
    if (state_.compare_exchange_strong(state, State(generation_, Withdrawn))) return;
    giveBack_.store(true, std::memory_order_relaxed);
    while (state_.load(std::memory_order_acquire) != State(generation_, Done))
        Relax();
    giveBack_.store(false, std::memory_order_relaxed);
    jobs_[preparing_].Valid = true;
}

// A block at a time, so that the pass can have the rest back at once when
// it reaches its own curve's end first.
void TCurveMapper::Run(TJob &Job)
{
    constexpr std::size_t Block = 64;
    TPrepared result;
    const TPlotMapping mapping = Job.Mapping;
    TCanvas::TMarkedPoint *const points = Job.Points.data();
    const std::size_t count = Job.Points.size();
    while (result.Mapped < count && !result.Stop && !result.Failure &&
           !giveBack_.load(std::memory_order_relaxed)) {
        std::size_t mapped = 0; // also the points before a sample that raised
        try {
            result.Stop = mapping.Map(Job.Curve.Rows + result.Mapped, Job.Curve.Column,
                                      std::min(Block, count - result.Mapped), points + result.Mapped, mapped);
        } catch (...) {
            result.Failure = std::current_exception();
        }
        result.Mapped += mapped;
    }
    result.Points = points;
    Job.Result = result;
}

void TCurveMapper::Help()
{
    auto lastWork = std::chrono::steady_clock::now();
    for (unsigned spins = 0; !stopping_.load(std::memory_order_relaxed);) {
        std::uint64_t state = state_.load(std::memory_order_acquire);
        if ((state & 3) == Published &&
            state_.compare_exchange_strong(state, state + (Taken - Published), std::memory_order_acquire)) {
            // Taken: the pass waits for it before it touches the job again.
            Run(jobs_[preparing_]);
            state_.store(state - Published + Done, std::memory_order_release);
            spins = 0;
            lastWork = std::chrono::steady_clock::now();
            continue;
        }
        Relax();
        if (++spins % 64 != 0 || std::chrono::steady_clock::now() - lastWork < AwakeFor) continue;
        // Asleep until a job is published: the pass looks at sleeping_ after
        // publishing, the helper at the state after saying it sleeps, so one
        // of them sees the other.
        sleeping_.store(true);
        if (state_.load() == state && !stopping_.load()) state_.wait(state);
        sleeping_.store(false);
        lastWork = std::chrono::steady_clock::now();
    }
}
