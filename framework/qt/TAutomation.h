#pragma once

#include "String.h"

// Stands in for the user and the platform's boxes when the program is driven
// by a script instead of a person.
class TAutomation {
  public:
    virtual ~TAutomation() = default;
    // Replaces the message loop; returns when the run is over.
    virtual void Run() = 0;
    // A question box; returns the identifier of the button "pressed".
    virtual int QuestionBox(const String &Text, const String &Caption, int Flags) = 0;
    // A box with only OK: nothing to choose, so it takes no answer.
    virtual void InformationBox(const String &Caption, const String &Text) = 0;
    // An error box, acknowledged at once.
    virtual void ErrorBox(const String &Caption, const String &Text) = 0;
    // Long work on the main thread shows its progress window and handles its
    // messages: the script's turn to act inside it as a user would.
    virtual void DuringWork() {}
    // True when the run must use no display whatever the environment says;
    // otherwise the caller's platform choice is kept.
    virtual bool Headless() const { return false; }
};
