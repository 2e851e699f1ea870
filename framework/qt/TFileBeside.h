#pragma once

#include <QFile>

#include "String.h"

// A file written beside its target and put in its place only once whole,
// by a rename, so that the target is never seen half-written. The name is
// bytes throughout (Qt's strings cannot hold every name). Failures throw an
// Exception "Cannot write PATH: reason". For the adapter's own sources.
class TFileBeside {
  public:
    explicit TFileBeside(const String &Target);
    ~TFileBeside(); // without Commit, the file beside is removed
    TFileBeside(const TFileBeside &) = delete;
    TFileBeside &operator=(const TFileBeside &) = delete;

    QIODevice &Device() { return file_; }
    void Commit();
    [[noreturn]] void Fail(const String &Reason) const;

  private:
    String target_, beside_;
    QFile file_;
    bool done_ = false;
};
