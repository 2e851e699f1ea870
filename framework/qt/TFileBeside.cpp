#include "TFileBeside.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "Exception.h"
#include "TTemporaryFiles.h"

// The file beside, as a device for Qt's writers: bytes gathered and written in
// large pieces, every system call checked, the first error kept.
class TCheckedDevice final : public QIODevice {
  public:
    explicit TCheckedDevice(int Fd) : fd_(Fd) { open(QIODevice::WriteOnly); }
    ~TCheckedDevice() override
    {
        if (fd_ >= 0) ::close(fd_);
    }
    bool isSequential() const override { return true; }

    // 0, or the first error of any write, the flush to the disk or the close.
    int Finish()
    {
        Drain();
        if (error_ == 0 && fsync(fd_) != 0) error_ = errno;
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && error_ == 0) error_ = errno;
        return error_;
    }

  protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *Data, qint64 Size) override
    {
        // After a failure the rest is dropped: the file is not kept anyway.
        if (error_ == 0) {
            pending_.append(Data, Size);
            if (pending_.size() >= 1 << 16) Drain();
        }
        return Size;
    }

  private:
    void Drain()
    {
        const char *at = pending_.constData();
        qint64 left = pending_.size();
        while (error_ == 0 && left > 0) {
            const ssize_t written = ::write(fd_, at, std::size_t(left));
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) error_ = errno;
            if (written == 0) error_ = EIO;
            if (written > 0) {
                at += written;
                left -= written;
            }
        }
        pending_.clear();
    }

    int fd_;
    int error_ = 0;
    QByteArray pending_;
};

namespace {

// The file a name stands for once its symbolic links are followed; a link to
// nothing stands for the file it would name.
String Followed(const String &Path, int &Error)
{
    String path = Path;
    for (int links = 0; links < 40; ++links) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) return path;
        const String next(target, std::size_t(length));
        const auto slash = path.rfind('/');
        path = next[0] == '/' || slash == String::npos ? next : path.substr(0, slash + 1) + next;
    }
    Error = ELOOP;
    return path;
}

} // namespace

TFileBeside::TFileBeside(const String &Target) : target_(Target)
{
    // The system would take the name only up to a NUL.
    if (Target.find('\0') != String::npos) Fail(std::strerror(ENOENT));
    int error = 0;
    written_ = Followed(Target, error);
    if (error) Fail(std::strerror(error));
    // The target's mode when it exists, else what a new file gets.
    struct stat status {};
    mode_t mode = 0;
    if (stat(written_.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) Fail(std::strerror(EISDIR));
        if (!S_ISREG(status.st_mode)) Fail("not a regular file");
        // The superuser may write anything, but a file with no write
        // permission at all is still meant to stay as it is.
        if (access(written_.c_str(), W_OK) != 0 || (status.st_mode & 0222) == 0) Fail(std::strerror(EACCES));
        mode = status.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    TTemporaryFiles::RemoveStale(written_);
    const int fd = TTemporaryFiles::Create(written_, beside_);
    if (fd < 0) Fail(std::strerror(errno));
    fchmod(fd, mode);
    device_ = std::make_unique<TCheckedDevice>(fd);
}

TFileBeside::~TFileBeside()
{
    if (done_) return;
    device_.reset();
    if (!beside_.empty()) TTemporaryFiles::Remove(beside_);
}

QIODevice &TFileBeside::Device()
{
    return *device_;
}

void TFileBeside::Fail(const String &Reason) const
{
    throw Exception("Cannot write " + target_ + ": " + Reason);
}

void TFileBeside::Commit()
{
    if (const int error = device_->Finish()) Fail(std::strerror(error));
    if (std::rename(beside_.c_str(), written_.c_str()) != 0) Fail(std::strerror(errno));
    TTemporaryFiles::Forget(beside_);
    done_ = true;
}
