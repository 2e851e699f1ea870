#pragma once

#include <optional>

#include "String.h"

// What the program's command line asks for. Arguments are bytes, as the
// system passes them: a file name need not be valid UTF-8.
class TCommandLine {
  public:
    enum TAction {
        caStart,     // the windows, with File opened at start when given
        caRender,    // no window: File plotted into Out
        caExportCsv, // no window: the data of File's plot written to Out as CSV
        caHelp,      // print the usage
        caRefused,   // Error says why; print it with a hint to the usage
    };

    TAction Action = caStart;
    String File;
    String Error;

    // The render options, each standing for a text or a tick of the windows.
    String Out;
    String FirstColumn, LastColumn; // the main window's first and last column
    String FirstRecord, LastRecord; // and its first and last record
    std::optional<String> XZoom, YZoom, XStart, XEnd, YStart, YEnd;
    bool Axes = false;
    bool Palette = false;
    bool Legend = false;
    // The titles, and the picture's scale as given (checked when rendering).
    std::optional<String> Title, XTitle, YTitle, Scale;
    bool LogX = false, LogY = false;
    // --columns and --records as given, before they are split.
    std::optional<String> Columns, Records;

    static TCommandLine Parse(int Count, const char *const Arguments[]);
    static const char *Usage();
};
