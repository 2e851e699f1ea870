#pragma once

#include <QIODevice>

#include <memory>

#include "String.h"

class TCheckedDevice;

// A file written beside its target and put in its place only once whole,
// by a rename, so that the target is never seen half-written. A target that
// is a symbolic link is the file it names, as editors take it: that file is
// replaced and the link kept. A target that exists must be a regular file
// its user may write; a read-only one is left as it is. Every write, the
// flush and the close are checked, and the first failure keeps the target
// and removes the file beside (TTemporaryFiles names it and removes it when
// a signal ends the program meanwhile). The name is bytes throughout (Qt's
// strings cannot hold every name). Failures throw an Exception "Cannot write
// PATH: reason", the reason the system's words where it gives one. For the
// adapter's own sources.
class TFileBeside {
  public:
    explicit TFileBeside(const String &Target);
    ~TFileBeside(); // without Commit, the file beside is removed
    TFileBeside(const TFileBeside &) = delete;
    TFileBeside &operator=(const TFileBeside &) = delete;

    // Writes never fail here, so that no writer stops half-way with words of
    // its own; the first failure is kept for Commit.
    QIODevice &Device();
    void Commit();
    [[noreturn]] void Fail(const String &Reason) const;

  private:
    String target_;  // as named, for the messages
    String written_; // the file that takes the new bytes: the target, or what its links name
    String beside_;
    std::unique_ptr<TCheckedDevice> device_;
    bool done_ = false;
};
