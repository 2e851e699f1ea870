#include "TCurveMapper.h"

#include <algorithm>
#include <chrono>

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
    if (WithHelper) helper_ = std::thread([this] { Help(); });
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
    for (int j = 0; j < 2; ++j) {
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
    preparing_ = taken_ == 0 ? 1 : taken_ == 1 ? 0 : preparing_ ^ 1;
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
    while (state_.load(std::memory_order_acquire) != State(generation_, Done))
        Relax();
    jobs_[preparing_].Valid = true;
}

void TCurveMapper::Run(TJob &Job)
{
    TPrepared &result = Job.Result;
    result = TPrepared();
    result.Points = Job.Points.data();
    try {
        result.Stop = Job.Mapping.Map(Job.Curve.Rows, Job.Curve.Column, Job.Points.size(), Job.Points.data(),
                                      result.Mapped);
    } catch (...) {
        result.Failure = std::current_exception();
    }
    result.Complete = result.Stop || result.Failure || Job.Points.size() == Job.Curve.Count;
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
