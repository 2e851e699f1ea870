#include "TTemporaryFiles.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

namespace {

constexpr const char *Mark = ".tarnell-";
constexpr std::size_t RandomLength = 6; // mkstemp's XXXXXX

// The names the signal handler removes, in memory it may read: a slot is
// taken by moving its state from Free to Filling, and read only while Armed.
enum TState { Free, Filling, Armed };
struct TSlot {
    std::atomic<int> State{Free};
    char Name[PATH_MAX];
};
constexpr int SlotCount = 16;
TSlot g_slots[SlotCount];

const int g_signals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[std::size(g_signals)];

void OnEndingSignal(int Signal)
{
    const int savedErrno = errno;
    for (TSlot &slot : g_slots)
        if (slot.State.load(std::memory_order_acquire) == Armed) unlink(slot.Name);
    for (std::size_t i = 0; i < std::size(g_signals); ++i) {
        if (g_signals[i] != Signal) continue;
        const struct sigaction &previous = g_previous[i];
        if (previous.sa_handler == SIG_DFL) {
            // Ends the program as the signal would have, once this handler returns.
            sigaction(Signal, &previous, nullptr);
            raise(Signal);
        } else if (previous.sa_flags & SA_SIGINFO) {
            siginfo_t info{};
            info.si_signo = Signal;
            previous.sa_sigaction(Signal, &info, nullptr);
        } else if (previous.sa_handler != SIG_IGN) {
            previous.sa_handler(Signal);
        }
    }
    errno = savedErrno;
}

void InstallOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::size_t i = 0; i < std::size(g_signals); ++i) {
            sigaction(g_signals[i], nullptr, &g_previous[i]);
            if (g_previous[i].sa_handler == SIG_IGN) continue; // as nohup asked
            struct sigaction action {};
            action.sa_handler = OnEndingSignal;
            sigemptyset(&action.sa_mask);
            for (const int other : g_signals)
                sigaddset(&action.sa_mask, other);
            sigaction(g_signals[i], &action, nullptr);
        }
    });
}

void Keep(const String &Name)
{
    if (Name.size() >= PATH_MAX) return;
    for (TSlot &slot : g_slots) {
        int expected = Free;
        if (!slot.State.compare_exchange_strong(expected, Filling)) continue;
        std::memcpy(slot.Name, Name.c_str(), Name.size() + 1);
        slot.State.store(Armed, std::memory_order_release);
        return;
    }
}

String FolderOf(const String &Path)
{
    const auto slash = Path.rfind('/');
    return slash == String::npos ? String() : Path.substr(0, slash + 1);
}

} // namespace

String TTemporaryFiles::Prefix(const String &Target)
{
    const String folder = FolderOf(Target);
    String base = Target.substr(folder.size());
    const long longest = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const std::size_t room =
        std::size_t(longest > 0 ? longest : NAME_MAX) - 1 - std::strlen(Mark) - RandomLength;
    if (base.size() > room) {
        // Cut at a character's start, so that the name stays readable text.
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base.resize(cut);
    }
    return "." + base + Mark;
}

int TTemporaryFiles::Create(const String &Target, String &Name)
{
    InstallOnce();
    const String pattern = FolderOf(Target) + Prefix(Target) + String(RandomLength, 'X');
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Kept before this thread handles one of the signals: a file made here is
    // always removed by them. (Another thread may still take one meanwhile;
    // then the next write of the target removes the left-over.)
    sigset_t signals, before;
    sigemptyset(&signals);
    for (const int signal : g_signals)
        sigaddset(&signals, signal);
    pthread_sigmask(SIG_BLOCK, &signals, &before);
    const int fd = mkstemp(name.data());
    const int error = errno;
    if (fd >= 0) {
        Name = name.data();
        Keep(Name);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return fd;
}

void TTemporaryFiles::Forget(const String &Name)
{
    for (TSlot &slot : g_slots)
        if (slot.State.load(std::memory_order_acquire) == Armed && Name == slot.Name) {
            slot.State.store(Free, std::memory_order_release);
            return;
        }
}

void TTemporaryFiles::Remove(const String &Name)
{
    unlink(Name.c_str());
    Forget(Name);
}

void TTemporaryFiles::RemoveStale(const String &Target)
{
    const String folder = FolderOf(Target);
    const String prefix = Prefix(Target);
    DIR *const directory = opendir(folder.empty() ? "." : folder.c_str());
    if (!directory) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent *entry = readdir(directory)) {
        const String name = entry->d_name;
        if (name.size() != prefix.size() + RandomLength || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        struct stat status {};
        const String path = folder + name;
        // Only the program's own files, no longer written.
        if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid())
            continue;
        if (now - status.st_mtime > StaleSeconds) unlink(path.c_str());
    }
    closedir(directory);
}
