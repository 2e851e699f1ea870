#pragma once

#include <cstdint>

// What a running load tells the one who started it, and how it is told to
// stop. The loader's threads only add to a shared count; the calling thread
// alone reports, between its blocks of records, so that whatever shows the
// progress runs where the load was started.
class TLoadProgress {
  public:
    virtual ~TLoadProgress() = default;
    // Done of Total bytes of records are read; false ends the load as a
    // failed one, with what it had built freed.
    virtual bool Report(std::int64_t Done, std::int64_t Total) = 0;
};
