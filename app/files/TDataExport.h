#pragma once

#include "String.h"

// The curves of the last plot pass as CSV (UTF-8, a header row, '.' for
// decimals): a row per row of a record, the abscissa first, then a column
// per curve named "记录 r 列 c" holding the values as the file holds them
// (not scaled), empty in the rows of the other records. Written whole or not
// at all.
class TDataExport {
  public:
    // The text of the last pass's data: every row, or only the rows whose
    // abscissa lies inside the pass's view.
    static String Text(bool InsideView);
    // Throws an Exception naming the file when it cannot be written, or when
    // nothing has been plotted yet.
    static void Write(const String &Path, bool InsideView);
    // Ctrl+E: asks for a name and for the rows in the save dialog, then writes.
    static void Ask();
};
