#pragma once

#include <cstdint>

#include "String.h"

// What the file system says about a file at one moment, enough to tell that
// it changed: written (size, times), or replaced (another file under the name).
struct TFileStamp {
    bool Exists = false;
    std::uint64_t Device = 0, Inode = 0;
    std::int64_t Size = 0;
    std::int64_t Modified = 0, Changed = 0; // nanoseconds

    static TFileStamp Of(const String &Path);
    bool operator==(const TFileStamp &) const = default;
};
