// The programs' operator new (memory/ThrowingNew.cpp) over mimalloc, linked
// into this test as into the programs: memory that runs out is std::bad_alloc,
// never an abort. Each case runs in a child whose address space is limited.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct alignas(64) TLine {
    char Bytes[64];
};

constexpr std::size_t Huge = std::size_t(1) << 36; // 64 GiB, far beyond the limit

// Where the allocations go, so that none is left out as unused.
void *volatile g_kept = nullptr;

TEST(ThrowingNew, MemoryThatRunsOutThrowsInEveryFormOfNew)
{
    struct TCase {
        const char *Name;
        std::function<bool()> Allocate; // true when it failed as the standard says
    };
    const TCase cases[] = {
        {"new",
         [] {
             try {
                 g_kept = ::operator new(Huge);
             } catch (const std::bad_alloc &) {
                 return true;
             }
             return false;
         }},
        {"new[] (beyond the pool's small arrays)",
         [] {
             try {
                 g_kept = new char[Huge];
             } catch (const std::bad_alloc &) {
                 return true;
             }
             return false;
         }},
        {"aligned new[]",
         [] {
             try {
                 g_kept = new TLine[Huge / sizeof(TLine)];
             } catch (const std::bad_alloc &) {
                 return true;
             }
             return false;
         }},
        {"aligned new",
         [] {
             try {
                 g_kept = ::operator new(Huge, std::align_val_t(64));
             } catch (const std::bad_alloc &) {
                 return true;
             }
             return false;
         }},
        {"nothrow new",
         [] {
             g_kept = ::operator new(Huge, std::nothrow);
             return g_kept == nullptr;
         }},
        {"nothrow new[]",
         [] {
             g_kept = new (std::nothrow) char[Huge];
             return g_kept == nullptr;
         }},
        {"a vector that grows",
         [] {
             std::vector<float> values;
             try {
                 for (;;)
                     values.reserve(values.capacity() * 2 + (std::size_t(1) << 20));
             } catch (const std::bad_alloc &) {
                 return true;
             }
         }},
    };
    for (const TCase &c : cases) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = rlim_t(1) << 30;
            setrlimit(RLIMIT_AS, &limit);
            _exit(c.Allocate() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << c.Name << ": " << (WIFSIGNALED(status) ? "killed by signal " : "exit status ")
            << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    }
}

} // namespace
