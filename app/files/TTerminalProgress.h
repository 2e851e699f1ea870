#pragma once

#include "String.h"
#include "TWorkProgress.h"

// The progress of a headless run as one line on standard error, rewritten
// in place: only on a terminal, and only once the run has taken a second,
// so that scripts and logs never see it. The line is cleared when the work
// ends.
class TTerminalProgress : public TWorkProgress::TDisplay {
  public:
    explicit TTerminalProgress(int Fd);
    TTerminalProgress(const TTerminalProgress &) = delete;
    TTerminalProgress &operator=(const TTerminalProgress &) = delete;
    ~TTerminalProgress() override;

    void Changed(const TWorkProgress &Progress) override;
    // The line for Work, with the time left when it is known.
    static String Line(const TWorkProgress::TWork &Work, std::optional<double> SecondsLeft);

  private:
    void Write(const String &Text);

    const int fd_;
    const bool terminal_;
    const TWorkProgress::TClock::time_point start_;
    bool shown_ = false;
};
