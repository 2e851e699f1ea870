#include "FileText.h"

#include "NumberScanner.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace Loader {

bool ReadRange(int fd, char *to, std::int64_t offset, std::int64_t size)
{
    while (size > 0) {
        const ssize_t got = pread(fd, to, std::size_t(size), off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) // an error, or the file shrank under us
            return false;
        to += got;
        offset += got;
        size -= got;
    }
    return true;
}

FileText::FileText(std::int64_t length) : Length(length)
{
    Base = mmap(nullptr, std::size_t(length), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Base == MAP_FAILED) throw std::bad_alloc();
}

FileText::~FileText()
{
    munmap(Base, std::size_t(Length));
}

bool FileText::Open(int fd, std::int64_t fileLength, std::unique_ptr<FileText> &text)
{
    const std::int64_t page = sysconf(_SC_PAGESIZE);
    const std::int64_t fileSpan = (fileLength + page - 1) / page * page;
    const std::int64_t slackSpan = (Slack + page - 1) / page * page;
    if (fileLength < 0 || fileSpan > std::int64_t(SIZE_MAX / 2) - slackSpan) throw std::bad_alloc();
    text.reset(new FileText(fileSpan + slackSpan));
    if (fileLength == 0) return true;
    // The file's pages replace the front of the zeroed region; the bytes of
    // its last page beyond the end of the file read as zero.
    const int flags = MAP_PRIVATE | MAP_FIXED;
    if (mmap(text->Base, std::size_t(fileSpan), PROT_READ, flags, fd, 0) != MAP_FAILED) return true;
    // A failed fixed mapping may have taken part of the region away.
    text.reset(new FileText(fileSpan + slackSpan));
    return ReadRange(fd, text->Data(), 0, fileLength);
}

} // namespace Loader
