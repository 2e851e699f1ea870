#pragma once

#include <cstdint>
#include <memory>

#include "TMappingGuard.h"

namespace Loader {

// The whole file in memory, followed by at least the scanners' slack of zero
// bytes: mapped where the file system allows it (no copy; the pages come from
// the page cache as the threads touch them), read into anonymous memory
// otherwise. A mapped file that another program cuts short during the load
// would make the missing pages fault; they read as zeros instead and the text
// tells that it was cut short (TMappingGuard).
class FileText {
  public:
    FileText(const FileText &) = delete;
    FileText &operator=(const FileText &) = delete;
    ~FileText();

    // False when the file cannot be read; std::bad_alloc without the memory.
    static bool Open(int fd, std::int64_t fileLength, std::unique_ptr<FileText> &text);

    const char *Data() const { return static_cast<const char *>(Base); }
    char *Data() { return static_cast<char *>(Base); }
    // Whether pages of the mapped file went missing while it was read.
    bool CutShort() const { return Guard && Guard->CutShort(); }

  private:
    explicit FileText(std::int64_t length);

    void *Base;
    std::int64_t Length;
    std::unique_ptr<TMappingGuard> Guard;
};

// Reads `size` bytes at `offset` of the file; false on an error (errno says
// which) or a file that ends sooner (errno 0).
bool ReadRange(int fd, char *to, std::int64_t offset, std::int64_t size);

} // namespace Loader
