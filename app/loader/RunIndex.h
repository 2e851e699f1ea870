#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// The wide scanners use SSE2 where the target has it; TARNELL_PORTABLE_SCAN
// builds the byte-at-a-time path instead, so that it is tested too.
#if defined(__SSE2__) && !defined(TARNELL_PORTABLE_SCAN)
#define TARNELL_WIDE_SCAN 1
#include <emmintrin.h>
#endif

namespace Loader {

// The white space of the C locale: blank, \t, \n, \v, \f, \r.
inline bool IsSpace(unsigned char c)
{
    return c == ' ' || unsigned(c - '\t') <= unsigned('\r' - '\t');
}
inline bool IsDigit(unsigned char c)
{
    return unsigned(c - '0') < 10u;
}
#if defined(TARNELL_WIDE_SCAN)

// Bit i set when byte i is white space.
inline unsigned SpaceMask(__m128i bytes)
{
    const __m128i blank = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
    const __m128i control = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));
    const __m128i isControl = _mm_cmpeq_epi8(_mm_min_epu8(control, _mm_set1_epi8('\r' - '\t')), control);
    return unsigned(_mm_movemask_epi8(_mm_or_si128(blank, isControl)));
}

// Bit i set when byte i is a digit.
inline unsigned DigitMask(__m128i bytes)
{
    const __m128i value = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(value, _mm_set1_epi8(9)), value)));
}

#endif

// The kinds of byte whose long runs a damaged file can hold and every record
// starting inside such a run would otherwise scan to its end.
enum ByteClass { SpaceRun, DigitRun, ZeroRun };

template <ByteClass Class> bool IsOf(unsigned char c)
{
    if constexpr (Class == SpaceRun)
        return IsSpace(c);
    else if constexpr (Class == DigitRun)
        return IsDigit(c);
    else
        return c == '0';
}

#if defined(TARNELL_WIDE_SCAN)
template <ByteClass Class> unsigned MaskOf(__m128i bytes)
{
    if constexpr (Class == SpaceRun)
        return SpaceMask(bytes);
    else if constexpr (Class == DigitRun)
        return DigitMask(bytes);
    else
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('0'))));
}
#endif

// The first byte at or after `p` that is not of the class, looking as far as
// `limit`: a result before `limit` is that byte, one at or after it may also
// mean that every byte up to `limit` is of the class. The zero bytes after the
// text belong to no class, so no scan goes beyond them; the wide loads may
// read up to 15 bytes further.
template <ByteClass Class> const char *FirstOutside(const char *p, const char *limit)
{
#if defined(TARNELL_WIDE_SCAN)
    for (; p < limit; p += 16) {
        const unsigned other =
            ~MaskOf<Class>(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))) & 0xFFFFu;
        if (other) return p + __builtin_ctz(other);
    }
    return p;
#else
    while (p < limit && IsOf<Class>(*p))
        ++p;
    return p;
#endif
}

// Where the long runs of blanks, digits and zeros of the text end, learnt as
// the records ask: per block of the text, the offset of the first byte at or
// after the block's start that ends a run, per byte class. Every record of a
// file that is one long run starts in that run, and without this table each
// would scan it to its end, so the load time would grow with the square of
// the run's length; with it a record jumps over the whole blocks of its run.
// The table takes 24 bytes per 4 KiB of text and is made only when a run
// outgrows the first look; a file with no such run never has one. Threads
// share it: each entry only ever goes from unknown to its one true value, so
// they may fill it in any order, and at worst two of them scan a block both.
class RunIndex {
  public:
    RunIndex(const char *text, std::int64_t length)
        : Text(text), Length(length), Blocks((length + BlockBytes - 1) / BlockBytes)
    {
    }
    RunIndex(const RunIndex &) = delete;
    RunIndex &operator=(const RunIndex &) = delete;

    // The first byte at or after `p` (inside the text or at its end) that is
    // not of the class. std::bad_alloc when the table cannot be made.
    template <ByteClass Class> [[gnu::noinline]] const char *Skip(const char *p)
    {
        // Most runs end within a few hundred bytes: no table for them.
        p = FirstOutside<Class>(p, p + FirstLook);
        if (!IsOf<Class>(*p)) return p;
        const std::int64_t at = p - Text;
        const std::int64_t block = at / BlockBytes;
        std::atomic<std::int64_t> *const ends = Ends(Class);
        const std::int64_t end = RunEnd<Class>(ends, block);
        if (end >= at) return Text + end; // the block's first run reaches past p
        // A later run of the block: scan it to the block's end, then go on by
        // the table.
        const char *const blockEnd = Text + (block + 1) * BlockBytes;
        p = FirstOutside<Class>(p, blockEnd);
        if (p < blockEnd || !IsOf<Class>(*p)) return p;
        return Text + RunEnd<Class>(ends, block + 1);
    }

  private:
    static constexpr std::int64_t BlockBytes = 4096;
    static constexpr std::int64_t FirstLook = 256;
    static constexpr int ClassCount = 3;

    // The offset of the first byte of another class at or after the start of
    // `block`, at most the length of the text.
    template <ByteClass Class> std::int64_t RunEnd(std::atomic<std::int64_t> *ends, std::int64_t block)
    {
        const std::int64_t known = ends[block].load(std::memory_order_relaxed);
        if (known) return known - 1;
        std::int64_t result = Length;
        std::int64_t b = block;
        for (; b < Blocks; ++b) {
            const std::int64_t other = ends[b].load(std::memory_order_relaxed);
            if (other) {
                result = other - 1;
                break;
            }
            const std::int64_t start = b * BlockBytes;
            const std::int64_t found = FirstOutside<Class>(Text + start, Text + start + BlockBytes) - Text;
            if (found < start + BlockBytes) {
                result = found;
                ends[b].store(result + 1, std::memory_order_relaxed);
                break;
            }
        }
        for (std::int64_t d = block; d < b; ++d)
            ends[d].store(result + 1, std::memory_order_relaxed);
        return result;
    }

    std::atomic<std::int64_t> *Ends(int classIndex)
    {
        std::atomic<std::int64_t> *table = Table.load(std::memory_order_acquire);
        if (!table) {
            const std::lock_guard lock(TableLock);
            table = Table.load(std::memory_order_relaxed);
            if (!table) {
                const std::size_t entries = std::size_t(Blocks) * ClassCount;
                Storage.reset(new std::atomic<std::int64_t>[entries]);
                for (std::size_t i = 0; i < entries; ++i)
                    Storage[i].store(0, std::memory_order_relaxed);
                table = Storage.get();
                Table.store(table, std::memory_order_release);
            }
        }
        return table + std::size_t(classIndex) * std::size_t(Blocks);
    }

    const char *const Text;
    const std::int64_t Length;
    const std::int64_t Blocks;
    std::mutex TableLock;
    std::unique_ptr<std::atomic<std::int64_t>[]> Storage;
    std::atomic<std::atomic<std::int64_t> *> Table{nullptr};
};

} // namespace Loader
