// Files that another program cuts short, grows or writes into while they load,
// at chosen points of the load, on each way the loader reads a file: the head
// and the blocks of records read by the threads, and the whole file mapped (or
// read) for the records and counts that read on beyond their block. Every such
// load fails, says why and leaves the table alone; none brings the program down.
#include "DataFile.h"
#include "DataFileLayout.h"
#include "TSafeOpen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Where in a load the file changes: before or after the Nth read of it
// (counted from 1), or as soon as it is mapped whole.
enum TWhen { BeforeRead, AfterRead, AfterReadToTheEnd, OnceMapped };

struct TTap {
    std::mutex Lock;
    bool Armed = false;
    TWhen When = BeforeRead;
    int Nth = 0;
    int Reads = 0;
    bool RefuseMapping = false; // the whole file is then read instead
    std::function<void()> Change;

    // Runs the change once, at its point: Now is what the loader does, End
    // where a read ended.
    void At(TWhen Now, std::int64_t End = 0)
    {
        std::function<void()> change;
        {
            const std::lock_guard lock(Lock);
            if (!Armed) return;
            if (Now == BeforeRead) ++Reads;
            if (Now != When) return;
            // After the Nth read: the first to end once N have begun.
            if ((When == BeforeRead && Reads != Nth) || (When == AfterRead && Reads < Nth)) return;
            if (When == AfterReadToTheEnd && End != Length) return;
            Armed = false;
            change = Change;
        }
        change();
    }
    std::int64_t Length = -1; // the file's length at the start of the load
};

TTap g_tap;

} // namespace

// The loader's reads and mappings of this program come through here.
extern "C" ssize_t pread(int Fd, void *Buffer, std::size_t Count, off_t Offset)
{
    using TRead = ssize_t (*)(int, void *, std::size_t, off_t);
    static const auto real = reinterpret_cast<TRead>(dlsym(RTLD_NEXT, "pread"));
    g_tap.At(BeforeRead);
    const ssize_t got = real(Fd, Buffer, Count, Offset);
    g_tap.At(AfterRead);
    if (got > 0) g_tap.At(AfterReadToTheEnd, std::int64_t(Offset) + got);
    return got;
}

extern "C" void *mmap(void *Address, std::size_t Length, int Protection, int Flags, int Fd, off_t Offset)
{
    using TMap = void *(*)(void *, std::size_t, int, int, int, off_t);
    static const auto real = reinterpret_cast<TMap>(dlsym(RTLD_NEXT, "mmap"));
    if (Fd >= 0 && g_tap.RefuseMapping) {
        errno = ENODEV;
        return MAP_FAILED;
    }
    void *const mapped = real(Address, Length, Protection, Flags, Fd, Offset);
    if (Fd >= 0 && mapped != MAP_FAILED) g_tap.At(OnceMapped);
    return mapped;
}

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool UnderSanitizer = true;
#else
constexpr bool UnderSanitizer = false;
#endif

std::string Row(double abscissa, double value)
{
    std::string row;
    DataFileLayout::AppendRow(row, abscissa, &value, 1);
    return row;
}

// Records of the layout, plenty of blocks for every thread.
std::string LaidOut(int records)
{
    std::string bytes = DataFileLayout::Header("changing", 10, 2);
    for (int n = 0; n < records; ++n) {
        for (int j = 0; j < 10; ++j)
            bytes += Row(j, n + 0.25 * j);
        bytes += DataFileLayout::GapLine("--");
    }
    return bytes;
}

// Blank count fields and every record in a long run of blanks: the counts and
// the records read on to its end, beyond the head and their blocks, in the
// whole file.
std::string LongRun()
{
    return DataFileLayout::HeaderText("changing") + std::string(300000, ' ') + "2 2\r\n" + Row(1, 2e-3) +
           Row(2, 3e-3);
}

class ChangingFileTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tarnell-changing-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        const std::lock_guard lock(g_tap.Lock);
        g_tap.Armed = false;
        g_tap.RefuseMapping = false;
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // Written and dated a minute back, so that a change within the same clock
    // tick still moves its modification time.
    std::string Write(const std::string &Name, const std::string &Bytes)
    {
        const std::string path = (dir_ / Name).string();
        std::ofstream(path, std::ios::binary).write(Bytes.data(), std::streamsize(Bytes.size()));
        const timespec times[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path;
    }
    fs::path dir_;
};

struct TChangeCase {
    const char *Name;
    bool LongRun; // else laid out
    TWhen When;
    int Nth;
    bool RefuseMapping;
    enum { CutToNothing, CutToHalf, WriteInPlace, Grow } Change;
};

TEST_F(ChangingFileTest, AFileThatChangesDuringItsLoadFailsTheLoad)
{
    // clang-format off
    const TChangeCase cases[] = {
        {"cut short before the counts are read",          false, BeforeRead,        1, false, TChangeCase::CutToNothing},
        {"cut to half between blocks of records",         false, BeforeRead,        3, false, TChangeCase::CutToHalf},
        {"cut short once every block was read",           false, AfterReadToTheEnd, 0, false, TChangeCase::CutToNothing},
        {"written into, same length, between blocks",     false, AfterRead,         2, false, TChangeCase::WriteInPlace},
        {"grown between blocks",                          false, AfterRead,         2, false, TChangeCase::Grow},
        {"whole file: cut short once mapped",             true,  OnceMapped,        0, false, TChangeCase::CutToNothing},
        {"whole file: cut to half once mapped",           true,  OnceMapped,        0, false, TChangeCase::CutToHalf},
        {"whole file: written into once mapped",          true,  OnceMapped,        0, false, TChangeCase::WriteInPlace},
        {"whole file read, not mapped: cut short before", true,  BeforeRead,        2, true,  TChangeCase::CutToNothing},
        {"long run's head: cut short after it was read",  true,  AfterRead,         1, false, TChangeCase::CutToHalf},
    };
    // clang-format on
    const std::string laidOut = LaidOut(2000), longRun = LongRun();
    int index = 0;
    for (const TChangeCase &c : cases) {
        for (const unsigned threads : {1u, 4u}) {
            SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(threads) + " threads");
            const std::string &bytes = c.LongRun ? longRun : laidOut;
            const std::string path = Write("file" + std::to_string(index++) + ".dat", bytes);
            SampleTable table = SampleTable::Build(1, 1, 1);
            float ***const samples = table.Samples;
            // Loads whole while nothing changes it.
            SampleTable before;
            ASSERT_TRUE(DataFile::Load(path, 0, 0, before, threads));
            ASSERT_GT(before.RecordCount, 0);
            {
                const std::lock_guard lock(g_tap.Lock);
                g_tap.Armed = true;
                g_tap.When = c.When;
                g_tap.Nth = c.Nth;
                g_tap.Reads = 0;
                g_tap.RefuseMapping = c.RefuseMapping;
                g_tap.Length = std::int64_t(bytes.size());
                g_tap.Change = [&] {
                    const int fd = open(path.c_str(), O_WRONLY);
                    ASSERT_GE(fd, 0);
                    switch (c.Change) {
                    case TChangeCase::CutToNothing:
                        EXPECT_EQ(ftruncate(fd, 0), 0);
                        break;
                    case TChangeCase::CutToHalf:
                        EXPECT_EQ(ftruncate(fd, off_t(bytes.size() / 2)), 0);
                        break;
                    case TChangeCase::WriteInPlace:
                        EXPECT_EQ(pwrite(fd, "9", 1, off_t(bytes.size() - 40)), 1);
                        break;
                    case TChangeCase::Grow:
                        EXPECT_EQ(pwrite(fd, "\r\n", 2, off_t(bytes.size())), 2);
                        break;
                    }
                    close(fd);
                };
            }
            String why;
            EXPECT_FALSE(DataFile::Load(path, 0, 0, table, threads, nullptr, &why));
            EXPECT_FALSE(g_tap.Armed) << "the change was never made";
            g_tap.RefuseMapping = false;
            EXPECT_EQ(why, TSafeOpen::Changed);
            EXPECT_EQ(table.Samples, samples);
            EXPECT_EQ(table.RecordCount, 1);
        }
    }
}

// A fault on a page of a file mapped by anyone else still ends the program:
// the loader's handler passes on what is not its own.
TEST(MappedFile, FaultsOutsideTheLoaderStillEndTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The run of the case, a program of its own, finds the file's name in the environment.
    if (!std::getenv("TARNELL_TEST_FAULT_FILE"))
        setenv("TARNELL_TEST_FAULT_FILE",
               (fs::temp_directory_path() / ("tarnell-fault-" + std::to_string(getpid()))).c_str(), 1);
    const std::string path = std::getenv("TARNELL_TEST_FAULT_FILE");
    std::ofstream(path) << std::string(8192, 'x');
    const auto faultOutside = [&path] {
        // The loader's handler in place first, as after any load of a damaged file.
        const std::string damaged = path + ".dat";
        std::ofstream(damaged) << DataFileLayout::HeaderText("x") << std::string(100000, ' ') << "1 2\r\n";
        SampleTable table;
        DataFile::Load(damaged, 0, 0, table, 1);
        const int fd = open(path.c_str(), O_RDWR);
        auto *const bytes = static_cast<volatile char *>(mmap(nullptr, 8192, PROT_READ, MAP_SHARED, fd, 0));
        if (ftruncate(fd, 0) != 0) _exit(3);
        _exit(bytes[4096] == 'x' ? 4 : 5); // the fault was swallowed
    };
    // Under a sanitizer its own handler reports the fault and exits.
    EXPECT_EXIT(
        faultOutside(),
        [](int status) {
            if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGBUS || UnderSanitizer;
            return UnderSanitizer && WIFEXITED(status) && WEXITSTATUS(status) < 3;
        },
        "");
    fs::remove(path);
    fs::remove(path + ".dat");
    unsetenv("TARNELL_TEST_FAULT_FILE");
}

} // namespace
