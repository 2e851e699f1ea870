#pragma once

#include "String.h"

// A file written whole or not at all: its bytes go to a file beside it,
// which takes its place only once complete. A failure throws an Exception
// "Cannot write PATH: reason"; the name is bytes, as the system takes it.
class TWholeFile {
  public:
    static void Write(const String &Path, const String &Bytes);
};
