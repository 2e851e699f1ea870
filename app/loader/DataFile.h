#pragma once

#include "SampleTable.h"
#include "String.h"
#include "TLoadProgress.h"

#include <cstdint>

// The loader of the fixed-layout data files: the header counts at offsets 118
// and 122, then records of rows at 126 + (n - 1) * stride, each record read
// free-form, number after number.
//
// The records sit at known offsets, so blocks of them are read and parsed
// independently on several threads, each block into memory of its thread,
// every number converted straight into its place in a freshly built table.
// The result
// equals, bit for bit, what a stream reader that seeks to each record and
// scans number by number gives.
class DataFile {
  public:
    // The shape of the table that a file of `length` bytes with the given
    // header counts gives. All arithmetic is in 64 bits. A count below 1 is
    // stored as 0, and so is a negative record count. A record that can hold
    // no number (no rows or no columns) is not worth a table entry, so then
    // the record count is 0 as well: a small file can never make a table of
    // millions of empty records or rows. With rows and columns both at least
    // 1 every record spans at least 43 bytes of the file, so the table never
    // holds more numbers than the file has room for. A record count beyond
    // 32 bits is capped.
    struct Layout {
        int RecordCount = 0;
        int RowCount = 0;
        int ColumnCount = 0;
        std::int64_t Stride = 0; // distance between record starts, in bytes
    };
    static Layout ComputeLayout(std::int64_t length, int rowCount, int columnCount);

    // Fills `table` from the file at `path` and returns true. A header field
    // that holds no integer keeps the previous count passed in. Returns false,
    // leaving `table` untouched and `why` (when given) saying why, when the
    // file cannot be opened or read (no such file, not a regular file, no
    // permission, a read error) or changed while it was read (cut short,
    // grown or written into: what was read would mix two states of it).
    // `threads` 0 means DefaultThreads; any other count is run as given (at
    // most one thread per block of records). std::bad_alloc propagates with
    // nothing leaked and `table` untouched.
    // The thread count for a file of `length` bytes: TARNELL_THREADS when it
    // holds a whole number from 1 on (at most 256), otherwise one thread per
    // 512 KiB of the file, at least one and at most one per core.
    static unsigned DefaultThreads(std::int64_t length);

    // With `progress`, the calling thread reports before the first block and
    // after each block it reads; a report that answers false makes Load
    // return false as for a read error.
    static bool Load(const String &path, int previousRowCount, int previousColumnCount, SampleTable &table,
                     unsigned threads = 0, TLoadProgress *progress = nullptr, String *why = nullptr);
};
