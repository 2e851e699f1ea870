#pragma once

#include <vector>

#include "String.h"

// Every key the additions answer, once: the keys, the window that takes
// them, the line of the key list (F1) and what they do. The key list, the
// windows' key handlers and the README's key tables all follow this table.
class TPlotKeys {
  public:
    enum TWindows { kPlot = 1, kMain = 2, kBoth = kPlot | kMain };
    struct TEntry {
        std::vector<String> Keys; // as Qt writes them; none for a line of the list only
        const char *Label;        // the key list's name for them; null: the keys, ", " apart
        const char *Help;
        TWindows Windows;
        void (*Action)(const String &Keys);
    };

    static const std::vector<TEntry> &Table();
    // The key list F1 shows: a line per entry, its keys, a tab, its help.
    static String HelpText();
    // Adds the keys to the windows; after the windows and the additions exist.
    static void Install();
};
