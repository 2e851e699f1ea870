#pragma once

#include "SampleTable.h"
#include "String.h"

// The straightforward loader that the real one must equal bit for bit: a
// stream opened for reading, a seek to each record, and a plain character
// scanner with strtof for each number. Same grammar, same shape rules, same
// results; only slow.
class ReferenceLoader {
  public:
    static bool Load(const String &path, int previousRowCount, int previousColumnCount, SampleTable &table);
};
