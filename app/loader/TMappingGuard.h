#pragma once

#include <cstddef>

// A file mapped into memory faults (SIGBUS) on every page beyond its end once
// another program cuts it short, and the fault would end the program. While a
// mapping is guarded, such a fault puts zero pages in place of the file's from
// the faulting page on and marks the mapping cut short, so that the reading
// goes on over zeros and its caller can give up on what it read. Faults
// anywhere else take the course they took before.
class TMappingGuard {
  public:
    // Guards [Base, Base + Length); Base is page-aligned. Guarded() is false
    // when too many mappings are guarded already.
    TMappingGuard(void *Base, std::size_t Length);
    ~TMappingGuard();
    TMappingGuard(const TMappingGuard &) = delete;
    TMappingGuard &operator=(const TMappingGuard &) = delete;

    bool Guarded() const { return slot_ >= 0; }
    // Whether a page of the mapping faulted: the file was cut short.
    bool CutShort() const;

  private:
    int slot_ = -1;
};
