#pragma once

#include "RunIndex.h"

// One record of a data file, read from its text into a new row table.
class RecordReader {
  public:
    // The record's row table and rows, read from `p` on; `stop` is where the
    // reading stopped. A number that cannot be read ends the record; it and
    // everything after it stay zero. Each row is made right before it is
    // read, while its memory is at hand. std::bad_alloc propagates with
    // nothing leaked.
    static float **Build(const char *p, int rowCount, int columnCount, Loader::RunIndex &runs,
                         const char *&stop);
    // The record read again from `p` into the rows Build made, number after
    // number, for a record whose reading went on beyond the text Build had.
    static void Reread(const char *p, float **rows, int rowCount, int columnCount, Loader::RunIndex &runs);
};
