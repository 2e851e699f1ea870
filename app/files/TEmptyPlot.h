#pragma once

#include "String.h"

// Why the last plot pass painted no curve at all, for a render to say beside
// the (empty) picture it still writes: the file holds no records, or the
// selection of the main window's rows 横 and 纵 lies outside the file's
// columns or records. Empty when a curve was painted.
class TEmptyPlot {
  public:
    static String Why();
};
