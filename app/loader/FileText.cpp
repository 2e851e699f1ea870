#include "FileText.h"

#include "NumberScanner.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace Loader {

bool ReadRange(int fd, char *to, std::int64_t offset, std::int64_t size)
{
    while (size > 0) {
        const ssize_t got = pread(fd, to, std::size_t(size), off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) { // the file shrank under us
            errno = 0;
            return false;
        }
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
    Guard.reset(); // before the pages go, so that no other mapping is taken for this one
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
    // its last page beyond the end of the file read as zero. Guarded before
    // the mapping is made, and read instead when it cannot be.
    auto guard = std::make_unique<TMappingGuard>(text->Base, std::size_t(fileSpan));
    const int flags = MAP_PRIVATE | MAP_FIXED;
    if (guard->Guarded() && mmap(text->Base, std::size_t(fileSpan), PROT_READ, flags, fd, 0) != MAP_FAILED) {
        text->Guard = std::move(guard);
        return true;
    }
    guard.reset();
    // A failed fixed mapping may have taken part of the region away.
    text.reset(new FileText(fileSpan + slackSpan));
    return ReadRange(fd, text->Data(), 0, fileLength);
}

} // namespace Loader
