#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

#include "TCanvas.h"
#include "TPlotMapping.h"

// Maps the plot pass's next curve on a helper thread while the pass paints
// the current one, so that a curve's points are mostly ready when its turn
// comes. The pass's thread paints everything, in order; a point is the same
// whoever maps it. The helper reads the rows only between Prepare and
// Finish, which the pass calls while painting a curve, where nothing yields:
// the store cannot change meanwhile. Prepared points are used only for the
// very curve they were mapped for (the same rows of the same store, column,
// count and view), so a guess of the next curve that a yield proves wrong
// costs only the mapping done for nothing. Used by one thread at a time; a
// nested pass in a yield finds the helper idle.
class TCurveMapper {
  public:
    // Up to this many points of a curve are prepared; the pass maps the
    // rest itself.
    static constexpr std::size_t PreparedPoints = 1 << 16;

    struct TCurve {
        std::uint64_t Store = 0; // which store the rows belong to
        const float *const *Rows = nullptr;
        int Column = 0;
        std::size_t Count = 0;
    };

    // What was mapped of a curve from its start: points, up to and including
    // the first past the right-hand limit (Stop), up to the sample that
    // raised (Failure), or as far as the helper came.
    struct TPrepared {
        const TCanvas::TMarkedPoint *Points = nullptr;
        std::size_t Mapped = 0;
        bool Stop = false;
        std::exception_ptr Failure;
    };

    // The pass's mapper, with a helper where the machine has a core to spare.
    static TCurveMapper &Instance();
    explicit TCurveMapper(bool WithHelper);
    ~TCurveMapper();
    TCurveMapper(const TCurveMapper &) = delete;
    TCurveMapper &operator=(const TCurveMapper &) = delete;

    bool HasHelper() const { return helper_.joinable(); }

    // The points prepared for Curve under Mapping's view, or null. They stay
    // until another curve is taken: Prepare never maps into them.
    const TPrepared *Take(const TCurve &Curve, const TPlotMapping &Mapping);
    // Has the helper map Next meanwhile; nothing without a helper.
    void Prepare(const TCurve &Next, const TPlotMapping &Mapping);
    // Returns once the helper has stopped reading rows: a job it has not
    // taken yet is withdrawn, one it has taken ends after its current block
    // and keeps what it mapped.
    void Finish();

  private:
    // Each on lines of its own: one is written by the helper, the other read by the pass.
    struct alignas(64) TJob {
        TCurve Curve;
        TPlotMapping Mapping{TViewParameters{}};
        std::vector<TCanvas::TMarkedPoint> Points;
        TPrepared Result;
        bool Valid = false;
    };

    // A job's phase, with its generation in the bits above.
    enum TPhase : std::uint64_t { Published, Taken, Done, Withdrawn };
    static std::uint64_t State(std::uint64_t generation, TPhase phase) { return generation << 2 | phase; }

    void Help();
    void Run(TJob &Job);

    static constexpr int Jobs = 2;
    TJob jobs_[Jobs]; // one being painted from, one being prepared
    int preparing_ = 0;
    int taken_ = -1;
    std::uint64_t generation_ = 0;
    bool open_ = false;

    alignas(64) std::atomic<std::uint64_t> state_{State(0, Done)};
    alignas(64) std::atomic<bool> sleeping_{false};
    // Asks the helper to stop after its current block.
    std::atomic<bool> giveBack_{false};
    std::atomic<bool> stopping_{false};
    std::thread helper_;
};
