#pragma once

#include "TAutomation.h"
#include "TCommandLine.h"

// Plots a file with no window shown and writes the picture: the program's
// own start-up, load and plot pass, with the command line's options typed
// into the edits and the settings dialog. Every error the program would
// show in a box goes to standard error instead.
class TRender : public TAutomation {
  public:
    // Runs the whole program for Line through its start-up Start; returns
    // the exit status.
    static int Main(const TCommandLine &Line, int (*Start)(const String &File));

    void Run() override;
    int QuestionBox(const String &Text, const String &Caption, int Flags) override;
    void InformationBox(const String &Caption, const String &Text) override;
    void ErrorBox(const String &Caption, const String &Text) override;
    bool Headless() const override { return true; }

  private:
    explicit TRender(const TCommandLine &Line) : line_(Line) {}
    void Fail(const String &Message);
    void NoteNothingPlotted();

    const TCommandLine &line_;
    int exitCode_ = 0;
};
