#pragma once

#include "String.h"

class TSaveDialog;

// What the program's save dialogs share: their words in the program's
// language, and the name they first offer.
class TSaveAs {
  public:
    // Titled Title; its labels, buttons and question in Chinese.
    static void InProgramWords(TSaveDialog &Dialog, const String &Title);
    // The data file's name with Extension in place of its own, or Stem with
    // Extension when there is no data file.
    static String BesideData(const String &Data, const String &Extension, const String &Stem);
};
