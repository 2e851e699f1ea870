#pragma once

#include <deque>
#include <functional>
#include <istream>
#include <vector>

#include "TAutomation.h"

class TComponent;
class TForm;

// Runs a script of user actions and queries against the program in place of
// its message loop, and answers the program's boxes. See README.md.
class TDriver : public TAutomation {
  public:
    explicit TDriver(std::istream &Script);

    void Run() override;
    int QuestionBox(const String &Text, const String &Caption, int Flags) override;
    void ErrorBox(const String &Caption, const String &Text) override;

    int ExitCode() const { return exitCode_; }

  private:
    struct TFault {
        int Code;
        String Reason;
    };

    // Turns one line into the call that performs it; throws TFault.
    std::function<void()> Compile(const String &Command, const String &Rest, const String &Line);
    void Print(const String &Text);

    std::istream &script_;
    std::deque<int> answers_;
    int exitCode_ = 0;
};
