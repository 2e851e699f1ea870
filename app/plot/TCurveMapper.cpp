#include "TCurveMapper.h"

#include <algorithm>
#include <chrono>
#include <cstring>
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

// The helper's points are written past the caches, so that neither thread
// waits for the other's cache lines: the helper's stores take no line from
// the pass's cache, and the pass, which asks for all lines of a curve at
// once when it takes it, gets them from memory side by side.
void StoreAround(TCanvas::TMarkedPoint *to, const TCanvas::TMarkedPoint *from, std::size_t count)
{
#if defined(__x86_64__)
    const char *const bytes = reinterpret_cast<const char *>(from);
    long long *const words = reinterpret_cast<long long *>(to);
    for (std::size_t i = 0; i < count * sizeof *from / 8; ++i) {
        long long word;
        std::memcpy(&word, bytes + 8 * i, 8);
        _mm_stream_si64(words + i, word);
    }
#else
    std::copy(from, from + count, to);
#endif
}

// Makes the stores above visible before what follows (they are not ordered
// with the others).
void FenceStores()
{
#if defined(__x86_64__)
    _mm_sfence();
#endif
}

void Prefetch(const void *data, std::size_t bytes)
{
    for (std::size_t at = 0; at < bytes; at += 64)
        __builtin_prefetch(static_cast<const char *>(data) + at);
}

// How long the helper waits for the next curve before it sleeps: a pass's
// curves follow each other within microseconds; a dialog, or a program with
// nothing to plot, leaves it asleep.
constexpr auto AwakeFor = std::chrono::microseconds(1000) / 2;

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
            Prefetch(job.Result.Points, job.Result.Mapped * sizeof(TCanvas::TMarkedPoint));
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
// it reaches its own curve's end first; each block is mapped into the
// helper's cache, then stored around it.
void TCurveMapper::Run(TJob &Job)
{
    constexpr std::size_t Block = 64;
    TPrepared result;
    const TPlotMapping mapping = Job.Mapping;
    TCanvas::TMarkedPoint *const points = Job.Points.data();
    TCanvas::TMarkedPoint block[Block];
    const std::size_t count = Job.Points.size();
    while (result.Mapped < count && !result.Stop && !result.Failure &&
           !giveBack_.load(std::memory_order_relaxed)) {
        std::size_t mapped = 0; // also the points before a sample that raised
        try {
            result.Stop = mapping.Map(Job.Curve.Rows + result.Mapped, Job.Curve.Column,
                                      std::min(Block, count - result.Mapped), block, mapped);
        } catch (...) {
            result.Failure = std::current_exception();
        }
        StoreAround(points + result.Mapped, block, mapped);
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
            FenceStores();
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
