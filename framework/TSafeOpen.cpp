#include "TSafeOpen.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::int64_t Nanoseconds(const timespec &Time)
{
    return std::int64_t(Time.tv_sec) * 1000000000 + Time.tv_nsec;
}

} // namespace

TSafeOpen::TSafeOpen(const String &Path)
{
    if (Path.find('\0') != String::npos) {
        why_ = std::strerror(ENOENT);
        return;
    }
    // Non-blocking, so that a pipe without a writer is refused below instead
    // of waiting for one.
    const int fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why_ = std::strerror(errno);
        return;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0)
        why_ = std::strerror(errno);
    else if (S_ISDIR(status.st_mode))
        why_ = std::strerror(EISDIR); // worded as reading one would be
    else if (!S_ISREG(status.st_mode))
        why_ = NotRegular;
    if (!why_.empty()) {
        close(fd);
        return;
    }
    fd_ = fd;
    length_ = status.st_size;
    modified_ = Nanoseconds(status.st_mtim);
}

TSafeOpen::~TSafeOpen()
{
    if (fd_ >= 0) close(fd_);
}

bool TSafeOpen::Unchanged() const
{
    struct stat status {};
    return fd_ >= 0 && fstat(fd_, &status) == 0 && status.st_size == length_ &&
           Nanoseconds(status.st_mtim) == modified_;
}
