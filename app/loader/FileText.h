#pragma once

#include <cstdint>
#include <memory>

namespace Loader {

// The whole file in memory, followed by at least the scanners' slack of zero
// bytes: mapped where the file system allows it (no copy; the pages come from
// the page cache as the threads touch them), read into anonymous memory
// otherwise. A mapped file that another program cuts short during the load
// makes the missing pages fault; files are not expected to change while they
// load.
class FileText {
  public:
    FileText(const FileText &) = delete;
    FileText &operator=(const FileText &) = delete;
    ~FileText();

    // False when the file cannot be read; std::bad_alloc without the memory.
    static bool Open(int fd, std::int64_t fileLength, std::unique_ptr<FileText> &text);

    const char *Data() const { return static_cast<const char *>(Base); }
    char *Data() { return static_cast<char *>(Base); }

  private:
    explicit FileText(std::int64_t length);

    void *Base;
    std::int64_t Length;
};

// Reads `size` bytes at `offset` of the file; false on an error or a file that
// ends sooner.
bool ReadRange(int fd, char *to, std::int64_t offset, std::int64_t size);

} // namespace Loader
