#pragma once

#include <vector>

#include "String.h"
#include "TOverlay.h"
#include "TPictureFile.h"

class TBitmap;

// The kinds of picture the plot is written as: one entry each, from which
// the save dialog's filters, the command line's accepted names and the
// export's writers all come.
class TPictureFormats {
  public:
    // Writes the plot: the canvas, its texts, and what is drawn over it.
    using TWriter = void (*)(const String &Path, TPictureFormat Format, const TBitmap &Canvas,
                             const TPictureTexts &Texts, const TOverlay &Over);
    struct TEntry {
        const char *Extension; // with its dot, matched in any case
        const char *Label;     // the save dialog's name for it
        TPictureFormat Format;
        TWriter Write;
    };

    static const std::vector<TEntry> &All();
    // The entry Path's name ends in; null for none.
    static const TEntry *Of(const String &Path);
    // ".png, .svg or .pdf", for messages.
    static String Extensions();
};
