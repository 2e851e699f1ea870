// Array new and delete of the programs for small arrays: the sample store is
// millions of rows of a few floats, and a general allocator rounds each to
// its 16-byte classes (a row of 9 floats, 36 bytes, takes 48). Here arrays of
// up to 64 bytes come in classes of 8 bytes from one reserved stretch of
// address space, each thread cutting blocks from chunks of its own; freed
// blocks go to a list of their class, first the freeing thread's, then, in
// batches, to a stack of batches that all threads share and take whole. Everything else, and every pointer
// outside the stretch, is the general allocator's.
//
// Alignment: a block is aligned to 16 bytes whenever its size is a multiple
// of 16; an array whose size is not holds no type that needs more than 8.
//
// Linked only into the programs; the tests and the sanitizer builds keep the
// standard operators.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t Largest = 64;
constexpr std::size_t ClassCount = Largest / 8;
// Two MiB, aligned to them: each chunk has a page table of its own, so that
// threads filling their chunks at once do not wait for each other's page
// faults.
constexpr std::size_t ChunkBytes = 2 * 1024 * 1024;
constexpr std::size_t BatchBlocks = 16384;
// Address space only: pages are taken from the system as they are touched.
constexpr std::size_t ReservedBytes = std::size_t(1) << 38;

struct FreeBlock {
    FreeBlock *Next;
};

struct FreeList {
    FreeBlock *Head = nullptr;
    FreeBlock *Tail = nullptr;
    std::size_t Count = 0;

    void Push(FreeBlock *block)
    {
        block->Next = Head;
        Head = block;
        if (!Tail) Tail = block;
        ++Count;
    }
};

class Pool {
  public:
    static Pool &Instance()
    {
        static Pool *const pool = new Pool; // never destroyed: threads may free during the end
        return *pool;
    }

    bool Holds(const void *p) const
    {
        return Base && static_cast<const char *>(p) >= Base &&
               static_cast<const char *>(p) < Base + ReservedBytes;
    }

    // A new chunk for blocks of class `c`, or nullptr when the stretch is
    // used up.
    char *Chunk(std::size_t c)
    {
        if (!Base) return nullptr;
        const std::size_t at = Used.fetch_add(ChunkBytes, std::memory_order_relaxed);
        if (at + ChunkBytes > ReservedBytes) return nullptr;
        Classes[at / ChunkBytes].store(std::uint8_t(c), std::memory_order_relaxed);
        return Base + at;
    }

    // A block's class: its chunk holds blocks of one size only. The chunk was
    // handed out before the block, to the thread that allocated the block,
    // and the block reached the freeing thread after that.
    std::size_t ClassOf(const void *block) const
    {
        return Classes[std::size_t(static_cast<const char *>(block) - Base) / ChunkBytes].load(
            std::memory_order_relaxed);
    }

    // A batch of shared free blocks of the class, or an empty list.
    FreeList Take(std::size_t c)
    {
        if (Batches[c].Count.load(std::memory_order_relaxed) == 0) return FreeList();
        const std::lock_guard lock(Batches[c].Lock);
        std::vector<FreeList> &lists = Batches[c].Lists;
        if (lists.empty()) return FreeList();
        const FreeList batch = lists.back();
        lists.pop_back();
        Batches[c].Count.store(lists.size(), std::memory_order_relaxed);
        return batch;
    }

    // Hands a thread's free blocks of the class on, as one batch.
    void Give(std::size_t c, FreeList &list)
    {
        if (!list.Head) return;
        const std::lock_guard lock(Batches[c].Lock);
        Batches[c].Lists.push_back(std::exchange(list, FreeList()));
        Batches[c].Count.store(Batches[c].Lists.size(), std::memory_order_relaxed);
    }

  private:
    Pool()
    {
        const int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
        void *base = mmap(nullptr, ReservedBytes + ChunkBytes, PROT_READ | PROT_WRITE, flags, -1, 0);
        void *classes = mmap(nullptr, ReservedBytes / ChunkBytes, PROT_READ | PROT_WRITE, flags, -1, 0);
        if (base == MAP_FAILED || classes == MAP_FAILED) return; // all goes to the general allocator
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(base);
        Base = static_cast<char *>(base) + ((ChunkBytes - at % ChunkBytes) % ChunkBytes);
        Classes = static_cast<std::atomic<std::uint8_t> *>(classes);
    }

    char *Base = nullptr;
    std::atomic<std::uint8_t> *Classes = nullptr;
    std::atomic<std::size_t> Used{0};
    struct Shared {
        std::mutex Lock;
        std::vector<FreeList> Lists;
        std::atomic<std::size_t> Count{0};
    };
    Shared Batches[ClassCount];
};

// One thread's blocks: a chunk being cut and a free list per class. What is
// left when the thread ends goes to the shared lists.
class ThreadBlocks {
  public:
    ThreadBlocks(const ThreadBlocks &) = delete;
    ThreadBlocks &operator=(const ThreadBlocks &) = delete;
    ThreadBlocks() = default;
    ~ThreadBlocks()
    {
        for (std::size_t c = 0; c < ClassCount; ++c)
            Pool::Instance().Give(c, Lists[c]);
        Ended = true;
    }

    // Nullptr when the pool has no block to give.
    void *Allocate(std::size_t c)
    {
        if (Ended) return nullptr; // a thread's last destructors: the general allocator
        FreeList &free = Lists[c];
        const std::size_t size = (c + 1) * 8;
        if (!free.Head && std::size_t(End[c] - Next[c]) < size) {
            // The chunk is used up: blocks others freed first, then a new chunk.
            free = Pool::Instance().Take(c);
            if (!free.Head) {
                char *chunk = Pool::Instance().Chunk(c);
                if (!chunk) return nullptr;
                Next[c] = chunk;
                End[c] = chunk + ChunkBytes;
            }
        }
        if (FreeBlock *block = free.Head) {
            free.Head = block->Next;
            if (!free.Head) free.Tail = nullptr;
            --free.Count;
            return block;
        }
        void *block = Next[c];
        Next[c] += size;
        return block;
    }

    void Free(void *p, std::size_t c)
    {
        FreeList &free = Lists[c];
        free.Push(static_cast<FreeBlock *>(p));
        if (Ended) return Pool::Instance().Give(c, free);
        // A thread that frees what others allocated (the store's releaser)
        // hands its blocks on, so that the next load can use them.
        if (free.Count >= BatchBlocks) Pool::Instance().Give(c, free);
    }

  private:
    FreeList Lists[ClassCount];
    char *Next[ClassCount] = {};
    char *End[ClassCount] = {};
    bool Ended = false;
};

thread_local ThreadBlocks Blocks;

// The class of a size: 0 for 1 to 8 bytes (and for an empty array, which
// still needs an address of its own), up to 7 for 57 to 64.
std::size_t ClassOf(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / 8;
}

} // namespace

void *operator new[](std::size_t size)
{
    if (size <= Largest)
        if (void *block = Blocks.Allocate(ClassOf(size))) return block;
    return ::operator new(size);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete[](void *p) noexcept
{
    if (!p) return;
    Pool &pool = Pool::Instance();
    if (pool.Holds(p))
        Blocks.Free(p, pool.ClassOf(p));
    else
        ::operator delete(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    operator delete[](p);
}

void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    operator delete[](p);
}
