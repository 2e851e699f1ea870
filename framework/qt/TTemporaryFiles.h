#pragma once

#include "String.h"

// The files written beside their targets before they take the targets' place.
// Each is named after its target, ".NAME.tarnell-XXXXXX" (NAME cut to what
// the folder's longest name leaves room for), so that a later write of the
// same target finds the left-overs of a program that ended meanwhile and
// removes those older than a minute (no writer touches them any more). While
// one exists, SIGINT, SIGTERM and SIGHUP remove it before they end the
// program as they would have; a signal the program was started ignoring stays
// ignored.
class TTemporaryFiles {
  public:
    static constexpr int StaleSeconds = 60;

    // A new file beside Target (which names a file, not a link), open for
    // writing; its name in Name. -1 with errno set when it cannot be made.
    static int Create(const String &Target, String &Name);
    // Removes the file and forgets it.
    static void Remove(const String &Name);
    // Forgets the file, which has taken its target's place.
    static void Forget(const String &Name);
    // Removes the left-overs beside Target older than StaleSeconds.
    static void RemoveStale(const String &Target);

    // The prefix of Target's temporary files' names in its folder.
    static String Prefix(const String &Target);
};
