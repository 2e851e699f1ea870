#pragma once

#include <cstdint>

#include "String.h"

// A user's file opened for reading without ever waiting: a pipe, a socket or
// a device would block the opening or the reads, so anything that is not a
// regular file is refused, and so is a name holding a NUL byte, which names
// nothing (the system would read it only up to that byte). Why a file was
// refused is worded for "Cannot read FILE: WHY".
class TSafeOpen {
  public:
    explicit TSafeOpen(const String &Path);
    ~TSafeOpen();
    TSafeOpen(const TSafeOpen &) = delete;
    TSafeOpen &operator=(const TSafeOpen &) = delete;

    bool Opened() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // The file's length when it was opened.
    std::int64_t Length() const { return length_; }
    // Empty when opened.
    const String &Why() const { return why_; }
    // Whether the file still has the length and modification time it had
    // when opened: a writer that cut it short, grew it or wrote into it
    // meanwhile changed the modification time.
    bool Unchanged() const;

    static constexpr const char *NotRegular = "not a regular file";
    static constexpr const char *Changed = "changed while it was read";

  private:
    int fd_ = -1;
    std::int64_t length_ = 0;
    std::int64_t modified_ = 0;
    String why_;
};
