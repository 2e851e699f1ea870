// The programs' operator new and delete over the C library's allocation,
// which mimalloc serves: mimalloc's own operator new is built as C and aborts
// the program when memory runs out, where the standard one throws
// std::bad_alloc (after asking the new-handler, as here). Memory that runs
// out must reach the program as the error it can handle: a load that fails
// and keeps the store.
//
// Linked only with mimalloc, beside the pool of small arrays, whose array new
// hands everything else to the operator new here.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

void *Allocate(std::size_t size)
{
    for (;;) {
        if (void *block = std::malloc(size ? size : 1)) return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void *AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    const std::size_t align = std::max(std::size_t(alignment), sizeof(void *));
    for (;;) {
        void *block = nullptr;
        if (posix_memalign(&block, align, size ? size : 1) == 0) return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

template <typename Call> void *OrNull(Call call) noexcept
{
    try {
        return call();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void *operator new(std::size_t size)
{
    return Allocate(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return OrNull([size] { return Allocate(size); });
}

void *operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}

void *operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return OrNull([=] { return AllocateAligned(size, alignment); });
}

void *operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}

void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return OrNull([=] { return AllocateAligned(size, alignment); });
}

void operator delete(void *block) noexcept
{
    std::free(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void *block, const std::nothrow_t &) noexcept
{
    std::free(block);
}

void operator delete(void *block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete(void *block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete(void *block, std::align_val_t, const std::nothrow_t &) noexcept
{
    std::free(block);
}

void operator delete[](void *block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete[](void *block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete[](void *block, std::align_val_t, const std::nothrow_t &) noexcept
{
    std::free(block);
}
