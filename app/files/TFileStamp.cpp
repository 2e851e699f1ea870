#include "TFileStamp.h"

#include <sys/stat.h>

TFileStamp TFileStamp::Of(const String &Path)
{
    struct stat status {};
    // A NUL would cut the name short: it names nothing.
    if (Path.empty() || Path.find('\0') != String::npos || stat(Path.c_str(), &status) != 0) return {};
    const auto nanoseconds = [](const timespec &t) {
        return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    return {true,
            std::uint64_t(status.st_dev),
            std::uint64_t(status.st_ino),
            std::int64_t(status.st_size),
            nanoseconds(status.st_mtim),
            nanoseconds(status.st_ctim)};
}
