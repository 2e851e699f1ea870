#pragma once

#include <cstdint>

#include "TFileStamp.h"

// Decides when a watched file is worth loading again, from its stamps taken
// at regular times: once it differs from what was last loaded and has stopped
// changing for a while (so a file being written is not read half-written),
// and never more often than a few times a second. A missing file is never
// due; a file that appears under its name again is followed.
class TChangeSettler {
  public:
    static constexpr std::int64_t QuietMs = 200;
    static constexpr std::int64_t SpacingMs = 300;

    // Starts from the file as it is now, taken as loaded.
    void Reset(const TFileStamp &Loaded, std::int64_t NowMs);
    // One look at the file; true when it is due to be loaded now (the stamp
    // then counts as loaded).
    bool Due(const TFileStamp &Stamp, std::int64_t NowMs);

  private:
    TFileStamp loaded_, last_;
    std::int64_t lastChange_ = 0; // when the stamp last differed from the look before
    std::int64_t lastLoad_ = 0;
};
