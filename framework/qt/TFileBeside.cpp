#include "TFileBeside.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Exception.h"

TFileBeside::TFileBeside(const String &Target) : target_(Target)
{
    const auto slash = Target.rfind('/');
    const String folder = slash == String::npos ? String() : Target.substr(0, slash + 1);
    const String base = slash == String::npos ? Target : Target.substr(slash + 1);
    std::vector<char> name(folder.begin(), folder.end());
    const String rest = "." + base + ".XXXXXX";
    name.insert(name.end(), rest.begin(), rest.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) Fail(std::strerror(errno));
    beside_ = name.data();
    // The target's mode when it exists, else what a new file gets.
    struct stat status {};
    mode_t mode = 0;
    if (stat(Target.c_str(), &status) == 0) {
        mode = status.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        Fail("cannot open the file beside it");
    }
}

TFileBeside::~TFileBeside()
{
    if (done_) return;
    file_.close();
    if (!beside_.empty()) std::remove(beside_.c_str());
}

void TFileBeside::Fail(const String &Reason) const
{
    throw Exception("Cannot write " + target_ + ": " + Reason);
}

void TFileBeside::Commit()
{
    if (!file_.flush()) Fail(file_.errorString().toStdString());
    if (fsync(file_.handle()) != 0) Fail(std::strerror(errno));
    file_.close();
    if (std::rename(beside_.c_str(), target_.c_str()) != 0) Fail(std::strerror(errno));
    done_ = true;
}
