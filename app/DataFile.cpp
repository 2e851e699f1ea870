#include "DataFile.h"
#include "DataFileLayout.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <locale.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using DataFileLayout::ColumnCountOffset;
using DataFileLayout::FirstRecordOffset;
using DataFileLayout::GapLength;
using DataFileLayout::RowCountOffset;

// Below this size another thread costs more than it saves.
constexpr std::int64_t MinBytesPerThread = 32 * 1024;
constexpr std::int64_t RecordBlockBytes = 256 * 1024;

// The white space of the C locale: blank, \t, \n, \v, \f, \r.
inline bool IsSpace(unsigned char c)
{
    return c == ' ' || unsigned(c - '\t') <= unsigned('\r' - '\t');
}
inline bool IsDigit(unsigned char c)
{
    return unsigned(c - '0') < 10u;
}
#if defined(__SSE2__)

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

#if defined(__SSE2__)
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
#if defined(__SSE2__)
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

// The text in memory is always followed by zero bytes, which no rule accepts,
// so the scanners below stop at the end of the file without bounds checks; a
// NUL inside the file stops them in the same way, just as the end of a stream
// would.

// "%d": white space, an optional sign, at least one digit; a value beyond 32
// bits saturates.
bool ScanInt(const char *p, int &value)
{
    while (IsSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!IsDigit(*p)) return false;
    std::int64_t magnitude = 0;
    const std::int64_t limit = negative ? -std::int64_t(INT_MIN) : INT_MAX;
    for (; IsDigit(*p); ++p)
        magnitude = std::min(magnitude * 10 + (*p - '0'), limit);
    value = int(negative ? -magnitude : magnitude);
    return true;
}

locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// Any number text of the grammar, exactly as strtof rounds it.
[[gnu::noinline]] float ConvertSlowly(const char *begin, const char *end)
{
    const char *digits = *begin == '+' ? begin + 1 : begin; // from_chars takes no '+'
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(digits, end, value);
    if (ec == std::errc() && ptr == end) return value;
    // Out of range (or anything unexpected): strtof gives the infinity or the
    // correctly rounded subnormal; the copy keeps it from reading on.
    const std::string text(begin, end);
    return strtof_l(text.c_str(), nullptr, CLocale());
}

// Exact in single precision, so that one multiplication or division by them
// rounds correctly.
constexpr float SinglePowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Powers of ten from 1e-22 to 1e22 as doubles: exact from 1 up, correctly
// rounded below.
constexpr double DoublePowersOfTen[] = {
    1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8,
    1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,  1e7,
    1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21, 1e22};

// mantissa x 10^scale rounded to float, when that can be had quickly.
// Up to 2^24 with a scale of at most 10 either way, both factors are exact
// floats and one float operation rounds correctly. Otherwise, in double
// precision the product is within two units of its last place of the exact
// value and far inside the float range, so rounding it to float gives the
// correctly rounded result unless it lies that close to a point halfway
// between two floats; those few, and everything outside these ranges, are
// left to the slow conversion (false).
inline bool ConvertQuickly(std::uint64_t mantissa, std::int64_t scale, bool negative, float &value)
{
    float magnitude;
    if (mantissa <= (std::uint64_t(1) << 24) && scale >= -10 && scale <= 10) {
        const float m = float(std::int32_t(mantissa));
        magnitude = scale < 0 ? m / SinglePowersOfTen[-scale] : m * SinglePowersOfTen[scale];
    } else if (mantissa == 0) {
        magnitude = 0.0f; // whatever the exponent
    } else {
        if (mantissa >= (std::uint64_t(1) << 53) || scale < -22 || scale > 22) return false;
        const double product = double(std::int64_t(mantissa)) * DoublePowersOfTen[scale + 22];
        std::uint64_t bits;
        std::memcpy(&bits, &product, sizeof bits);
        // The 29 bits that rounding to float drops; halfway is 1 << 28.
        const std::uint32_t dropped = std::uint32_t(bits) & ((1u << 29) - 1);
        if (dropped - ((1u << 28) - 4) <= 8) return false;
        magnitude = float(product);
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// The end of a run of digits from `p`, long ones by the table.
inline const char *SkipDigits(const char *p, RunIndex &runs)
{
    for (int i = 0; i < 32; ++i, ++p)
        if (!IsDigit(*p)) return p;
    return runs.Skip<DigitRun>(p);
}

// Enough significant digits that no point halfway between two floats, nor the
// edge of their range, lies between the digits kept and the exact value: those
// points have at most 113 significant digits. A further '1' stands for any
// nonzero digit beyond them.
constexpr std::int64_t KeptDigits = 128;
// Beyond these the value is infinite or zero whatever the digits.
constexpr std::int64_t ExponentBound = 99999;
constexpr std::int64_t ExplicitExponentBound = 1000000000000000; // 1e15

// The digits of a number text, located.
struct NumberParts {
    bool Negative;
    const char *IntegerBegin, *IntegerEnd;
    const char *FractionBegin, *FractionEnd; // both at IntegerEnd when there is no fraction
    const char *ExponentBegin, *ExponentEnd; // both null when there is no exponent
    bool NegativeExponent;
};

// A number text of any length as strtof rounds it, in time independent of the
// length of its runs of digits and zeros: its leading zeros skipped, its
// significant digits cut to KeptDigits with a sticky digit for the rest, and
// its exponent saturated far outside the float range.
[[gnu::noinline]] float ConvertLong(const NumberParts &n, RunIndex &runs)
{
    const std::int64_t integerCount = n.IntegerEnd - n.IntegerBegin;
    const char *digit = runs.Skip<ZeroRun>(n.IntegerBegin); // stops at the end of the digits at the latest
    bool inInteger = digit < n.IntegerEnd;
    std::int64_t leadingZeros = digit - n.IntegerBegin;
    if (!inInteger) {
        digit = n.FractionBegin < n.FractionEnd ? runs.Skip<ZeroRun>(n.FractionBegin) : n.FractionEnd;
        if (digit >= n.FractionEnd) return n.Negative ? -0.0f : 0.0f; // whatever the exponent
        leadingZeros = integerCount + (digit - n.FractionBegin);
    }
    // 0.<significant digits>e<exponent>
    char text[KeptDigits + 40];
    int length = 0;
    if (n.Negative) text[length++] = '-';
    text[length++] = '0';
    text[length++] = '.';
    std::int64_t kept = 0;
    while (kept < KeptDigits) {
        if (inInteger && digit == n.IntegerEnd) {
            inInteger = false;
            digit = n.FractionBegin;
        }
        if (!inInteger && digit == n.FractionEnd) break;
        text[length++] = *digit++;
        ++kept;
    }
    if (kept == KeptDigits) {
        bool more = false;
        if (inInteger) {
            more = runs.Skip<ZeroRun>(digit) < n.IntegerEnd;
            digit = n.FractionBegin;
        }
        if (!more && digit < n.FractionEnd) more = runs.Skip<ZeroRun>(digit) < n.FractionEnd;
        if (more) text[length++] = '1';
    }
    std::int64_t exponent = 0;
    if (n.ExponentBegin) {
        const char *e = runs.Skip<ZeroRun>(n.ExponentBegin);
        if (n.ExponentEnd - e > 15) {
            exponent = ExplicitExponentBound;
        } else {
            for (; e < n.ExponentEnd; ++e)
                exponent = exponent * 10 + (*e - '0');
        }
        if (n.NegativeExponent) exponent = -exponent;
    }
    exponent =
        std::clamp<std::int64_t>(integerCount - leadingZeros + exponent, -ExponentBound, ExponentBound);
    text[length++] = 'e';
    const auto [end, ec] = std::to_chars(text + length, text + sizeof text - 1, exponent);
    (void)ec; // the buffer holds any bounded exponent
    *end = '\0';
    return strtof_l(text, nullptr, CLocale());
}

// Beyond this length a number text is converted by ConvertLong.
constexpr std::ptrdiff_t ShortText = 64;

// One number as "%f" and "%e" read it, from its first character on (white
// space already skipped): the longest text of the form
// [sign] digits [. [digits]] | [sign] . digits, followed by an exponent
// e|E [sign] digits if that is complete. No inf, nan or hex forms. Returns the
// end of the number, or nullptr when there is none.
const char *ScanFloatPlainly(const char *p, float &value, RunIndex &runs)
{
    const char *const begin = p;
    NumberParts n{};
    n.Negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    n.IntegerBegin = p;
    p = n.IntegerEnd = n.FractionBegin = n.FractionEnd = SkipDigits(p, runs);
    if (*p == '.' && (n.IntegerEnd > n.IntegerBegin || IsDigit(p[1]))) {
        n.FractionBegin = ++p;
        p = n.FractionEnd = SkipDigits(p, runs);
    }
    const std::int64_t integerDigits = n.IntegerEnd - n.IntegerBegin;
    const std::int64_t fractionDigits = n.FractionEnd - n.FractionBegin;
    if (integerDigits + fractionDigits == 0) return nullptr;
    if ((*p | 0x20) == 'e') {
        const char *q = p + 1;
        n.NegativeExponent = *q == '-';
        if (*q == '+' || *q == '-') ++q;
        if (IsDigit(*q)) {
            n.ExponentBegin = q;
            p = n.ExponentEnd = SkipDigits(q, runs);
        }
    }
    if (p - begin > ShortText) {
        value = ConvertLong(n, runs);
        return p;
    }
    std::uint64_t mantissa = 0; // wraps for long texts, which are converted slowly
    for (const char *d = n.IntegerBegin; d < n.IntegerEnd; ++d)
        mantissa = mantissa * 10 + unsigned(*d - '0');
    for (const char *d = n.FractionBegin; d < n.FractionEnd; ++d)
        mantissa = mantissa * 10 + unsigned(*d - '0');
    std::int64_t exponent = 0;
    for (const char *e = n.ExponentBegin; e && e < n.ExponentEnd; ++e)
        if (exponent < 1000000) exponent = exponent * 10 + (*e - '0');
    if (n.NegativeExponent) exponent = -exponent;
    if (integerDigits + fractionDigits > 19 ||
        !ConvertQuickly(mantissa, exponent - fractionDigits, n.Negative, value))
        value = ConvertSlowly(begin, p);
    return p;
}

// Fills the rows of one record in order, number after number. Passed by
// value, so that its place stays in registers while numbers are read.
class RowWriter {
  public:
    RowWriter(float **rows, int rowCount, int columnCount)
        : Rows(rows), RowCount(rowCount), ColumnCount(columnCount), Out(rows[0])
    {
    }
    // True once the record is full.
    bool Put(float value)
    {
        Out[Column] = value;
        if (++Column < ColumnCount) return false;
        Column = 0;
        if (++Row == RowCount) return true;
        Out = Rows[Row];
        return false;
    }
    // Everything the file did not supply is zero.
    void ZeroRest()
    {
        for (; Row < RowCount; ++Row, Column = 0)
            std::fill(Rows[Row] + Column, Rows[Row] + ColumnCount, 0.0f);
    }

  private:
    float **Rows;
    int RowCount, ColumnCount;
    float *Out;
    int Row = 0, Column = 0;
};

#if defined(__SSE2__)

// Readable zero bytes that follow the text, so that the wide loads below may
// run past its end.
constexpr std::int64_t Slack = 256;

inline std::uint64_t SpaceBits(const char *p)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= std::uint64_t(SpaceMask(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i))))
                << (16 * i);
    return bits;
}

inline const char *SkipSpace(const char *p, RunIndex &runs)
{
    for (int i = 0; i < 4; ++i, p += 16) {
        const unsigned other = ~SpaceMask(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))) & 0xFFFFu;
        if (other) return p + __builtin_ctz(other);
    }
    return runs.Skip<SpaceRun>(p);
}

inline std::uint64_t Load8(const char *p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The value of the first `count` (0 to 8) digits in `word`, eight at a time:
// shifted so that the digits fill the word's top bytes, below them zeros as
// leading digits, then combined pairwise.
inline std::uint64_t Digits(std::uint64_t word, unsigned count)
{
    word = count ? word << (64 - 8 * count) : 0;
    word = ((word & 0x0F0F0F0F0F0F0F0FULL) * 2561) >> 8;
    word = ((word & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
    return ((word & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;
}

constexpr std::uint64_t Scales[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// A number from its first character on (see ScanFloatPlainly), any shape:
// the digits before and after the point are found from one 16-byte load and
// converted eight at a time; long digit runs go the plain way.
[[gnu::noinline]] const char *ScanNumberGenerally(const char *p, const char *q, unsigned digits,
                                                  bool negative, float &value, RunIndex &runs)
{
    const unsigned integerDigits = unsigned(__builtin_ctz(~digits));
    const bool point = q[integerDigits] == '.';
    const unsigned fractionDigits = point ? unsigned(__builtin_ctz(~(digits >> (integerDigits + 1)))) : 0;
    if (integerDigits > 8 || fractionDigits > 8 || integerDigits + fractionDigits > 14)
        return ScanFloatPlainly(p, value, runs);
    if (integerDigits + fractionDigits == 0) return nullptr;
    std::uint64_t mantissa;
    if (integerDigits + fractionDigits <= 8) {
        // One word of all the digits: those after the point moved down over it.
        const std::uint64_t below = integerDigits == 8 ? ~0ULL : (1ULL << (8 * integerDigits)) - 1;
        mantissa = Digits((Load8(q) & below) | (Load8(q + 1) & ~below), integerDigits + fractionDigits);
    } else {
        mantissa = Digits(Load8(q), integerDigits) * Scales[fractionDigits] +
                   Digits(Load8(q + integerDigits + 1), fractionDigits);
    }
    const char *end = q + integerDigits + (point ? 1 + fractionDigits : 0);
    int exponent = 0;
    if ((*end | 0x20) == 'e') {
        const char *e = end + 1;
        const bool negativeExponent = *e == '-';
        e += (*e == '-') | (*e == '+');
        if (IsDigit(*e)) {
            const char *const exponentBegin = e;
            do {
                if (exponent < 1000000) exponent = exponent * 10 + (*e - '0');
                if (e - exponentBegin > 16) return ScanFloatPlainly(p, value, runs); // a long run of digits
            } while (IsDigit(*++e));
            if (negativeExponent) exponent = -exponent;
            end = e;
        }
    }
    if (!ConvertQuickly(mantissa, std::int64_t(exponent) - fractionDigits, negative, value))
        value = ConvertSlowly(p, end);
    return end;
}

// A number from its first character on. The two layouts of the file's own
// numbers are taken right here; everything else has a call of its own.
[[gnu::always_inline]] inline const char *ScanNumber(const char *p, float &value, RunIndex &runs)
{
    const bool negative = *p == '-';
    const char *const q = p + ((*p == '-') | (*p == '+'));
    const unsigned digits = DigitMask(_mm_loadu_si128(reinterpret_cast<const __m128i *>(q)));
    // Digits at 0, 2-5 and 8-9, none at 10; '.', 'e' or 'E' and a sign between.
    if ((digits & 0x7FF) == 0x33D && q[1] == '.' &&
        ((q[6] | 0x20) == 'e') & ((q[7] == '-') | (q[7] == '+'))) {
        std::uint64_t word;
        std::memcpy(&word, q, sizeof word);
        // The six bytes d.dddd read as the digits d0dddd (the point masked to
        // a zero digit), less the first digit's excess.
        std::uint64_t six = (word & 0x00000F0F0F0F000FULL) << 16;
        six = ((six * 2561) >> 8) & 0x00FF00FF00FF00FFULL;
        six = ((six * 6553601) >> 16) & 0x0000FFFF0000FFFFULL;
        const std::uint64_t mantissa = ((six * 42949672960001ULL) >> 32) - std::uint64_t(q[0] - '0') * 90000;
        const int exponent = (q[8] - '0') * 10 + (q[9] - '0');
        if (!ConvertQuickly(mantissa, (q[7] == '-' ? -exponent : exponent) - 4, negative, value))
            value = ConvertSlowly(p, q + 10);
        return q + 10;
    }
    // The abscissae' layout: one to four digits, the point, two digits and
    // no exponent after them.
    const unsigned integerDigits = unsigned(__builtin_ctz(~digits));
    if (integerDigits - 1 < 4 && ((digits >> integerDigits) & 0xF) == 0x6 && q[integerDigits] == '.' &&
        (q[integerDigits + 3] | 0x20) != 'e') {
        const std::uint64_t below = (1ULL << (8 * integerDigits)) - 1;
        const std::uint64_t mantissa =
            Digits((Load8(q) & below) | (Load8(q + 1) & ~below), integerDigits + 2);
        ConvertQuickly(mantissa, -2, negative, value); // always quick: at most six digits
        return q + integerDigits + 3;
    }
    return ScanNumberGenerally(p, q, digits, negative, value, runs);
}

// Number after number from p, each after its white space, as a stream reader
// would take them.
void ReadOneByOne(const char *p, RowWriter out, RunIndex &runs)
{
    for (;;) {
        float value;
        p = ScanNumber(SkipSpace(p, runs), value, runs);
        if (!p) return out.ZeroRest();
        if (out.Put(value)) return;
    }
}

// The same numbers as ReadOneByOne, found faster: the white space of 64 bytes
// at a time gives where the next few numbers begin, so they are converted
// independently of each other instead of each waiting for the end of the one
// before. A number that does not end at white space (a sign or a stray
// character right after it) hands over to the one-by-one reading. Long runs
// of blanks, and numbers that run far beyond their 64 bytes, are jumped over.
void ReadRecord(const char *p, RowWriter out, RunIndex &runs)
{
    std::uint64_t spaceBefore = 1; // a number may begin right at p
    for (;;) {
        const std::uint64_t space = SpaceBits(p);
        if (space == ~0ULL) {
            p = runs.Skip<SpaceRun>(p + 64);
            spaceBefore = 1;
            continue;
        }
        std::uint64_t starts = ~space & ((space << 1) | spaceBefore);
        spaceBefore = space >> 63;
        const char *next = p + 64;
        while (starts) {
            float value;
            const char *end = ScanNumber(p + __builtin_ctzll(starts), value, runs);
            starts &= starts - 1;
            if (!end) return out.ZeroRest();
            if (out.Put(value)) return;
            if (!IsSpace(*end)) return ReadOneByOne(end, out, runs);
            if (end - next >= 64) { // no later start in these 64 bytes
                next = end;
                spaceBefore = 0;
                break;
            }
        }
        p = next;
    }
}

// One row laid out as the file writes it: the abscissa right-aligned in its
// first 7 bytes, every further number in 12 bytes that begin with a blank and
// a blank or its sign, and a line end of two white-space bytes. Each number is
// read from where its column puts it, which spares finding where numbers
// begin; false as soon as something is laid out otherwise.
inline bool ReadLaidOutRow(const char *p, float *row, int columnCount, RunIndex &runs)
{
    const unsigned lead =
        unsigned(__builtin_ctz(~SpaceMask(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)))));
    if (lead > 6) return false;
    float value;
    const char *end = ScanNumber(p + lead, value, runs);
    const char *field = p + 7;
    if (end != field) return false;
    row[0] = value;
    for (int k = 1; k < columnCount; ++k, field += 12) {
        if (!IsSpace(field[0])) return false;
        end = ScanNumber(field + 2 - !IsSpace(field[1]), value, runs);
        if (end != field + 12) return false;
        row[k] = value;
    }
    return IsSpace(field[0]) && IsSpace(field[1]);
}

#else

constexpr std::int64_t Slack = 1;

void ReadRecord(const char *p, RowWriter out, RunIndex &runs)
{
    for (;;) {
        if (IsSpace(*p)) p = runs.Skip<SpaceRun>(p);
        float value;
        p = ScanFloatPlainly(p, value, runs);
        if (!p) return out.ZeroRest();
        if (out.Put(value)) return;
    }
}

// Without the wide loads every record is read the general way.
inline bool ReadLaidOutRow(const char *, float *, int, RunIndex &)
{
    return false;
}

#endif

// One record: its row table and rows, read from `p` on. A number that cannot
// be read ends the record; it and everything after it stay zero. Each row is
// made right before it is read, while its memory is at hand.
float **BuildRecord(const char *p, int rowCount, int columnCount, RunIndex &runs)
{
    float **rows = new float *[rowCount];
    int built = 0;
    try {
        const std::int64_t rowLength = DataFileLayout::RowLength(columnCount);
        for (int j = 0; j < rowCount; ++j, p += rowLength) {
            rows[j] = new float[columnCount];
            built = j + 1;
            if (!ReadLaidOutRow(p, rows[j], columnCount, runs)) {
                for (; built < rowCount; ++built)
                    rows[built] = new float[columnCount];
                ReadRecord(p, RowWriter(rows + j, rowCount - j, columnCount), runs);
                break;
            }
        }
    } catch (...) { // a row, the run table, or a long number's text, could not be had
        for (int j = 0; j < built; ++j)
            delete[] rows[j];
        delete[] rows;
        throw;
    }
    return rows;
}

// Runs `work` on up to `threads` threads, the calling one included; the work
// pulls its own pieces, so it completes even when fewer threads could be
// started. The first exception of any thread is rethrown after all joined.
template <typename Work> void RunParallel(unsigned threads, Work &&work)
{
    std::exception_ptr failure;
    std::mutex failureLock;
    auto guarded = [&] {
        try {
            work();
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(threads - 1);
        for (unsigned i = 1; i < threads; ++i)
            helpers.emplace_back(guarded);
    } catch (...) {
        // No more threads to be had: carry on with those that started.
    }
    guarded();
    for (std::thread &helper : helpers)
        helper.join();
    if (failure) std::rethrow_exception(failure);
}

class FileHandle {
  public:
    explicit FileHandle(int fd) : Fd(fd) {}
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle()
    {
        if (Fd >= 0) close(Fd);
    }
    int Fd;
};

bool ReadRange(int fd, char *to, std::int64_t offset, std::int64_t size)
{
    while (size > 0) {
        const ssize_t got = pread(fd, to, std::size_t(size), off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) // an error, or the file shrank under us
            return false;
        to += got;
        offset += got;
        size -= got;
    }
    return true;
}

// The whole file in memory, followed by at least `Slack` zero bytes: mapped
// where the file system allows it (no copy; the pages come from the page
// cache as the threads touch them), read into anonymous memory otherwise.
// A mapped file that another program cuts short during the load makes the
// missing pages fault; files are not expected to change while they load.
class FileText {
  public:
    FileText(const FileText &) = delete;
    FileText &operator=(const FileText &) = delete;
    ~FileText()
    {
        if (Base != MAP_FAILED) munmap(Base, std::size_t(Length));
    }

    // False when the file cannot be read; std::bad_alloc without the memory.
    static bool Open(int fd, std::int64_t fileLength, std::unique_ptr<FileText> &text)
    {
        const std::int64_t page = sysconf(_SC_PAGESIZE);
        const std::int64_t fileSpan = (fileLength + page - 1) / page * page;
        const std::int64_t slackSpan = (Slack + page - 1) / page * page;
        if (fileLength < 0 || fileSpan > std::int64_t(SIZE_MAX / 2) - slackSpan) throw std::bad_alloc();
        text.reset(new FileText(fileSpan + slackSpan));
        if (fileLength == 0) return true;
        // The file's pages replace the front of the zeroed region; the bytes
        // of its last page beyond the end of the file read as zero.
        const int flags = MAP_PRIVATE | MAP_FIXED;
        if (mmap(text->Base, std::size_t(fileSpan), PROT_READ, flags, fd, 0) != MAP_FAILED) return true;
        // A failed fixed mapping may have taken part of the region away.
        text.reset(new FileText(fileSpan + slackSpan));
        return ReadRange(fd, text->Data(), 0, fileLength);
    }

    const char *Data() const { return static_cast<const char *>(Base); }
    char *Data() { return static_cast<char *>(Base); }

  private:
    explicit FileText(std::int64_t length) : Length(length)
    {
        Base = mmap(nullptr, std::size_t(length), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (Base == MAP_FAILED) throw std::bad_alloc();
    }

    void *Base = MAP_FAILED;
    std::int64_t Length;
};

void ReleaseRecords(float ***records, std::int64_t recordCount, int rowCount) noexcept
{
    for (std::int64_t r = 0; r < recordCount; ++r) {
        if (!records[r]) continue;
        for (int j = 0; j < rowCount; ++j)
            delete[] records[r][j];
        delete[] records[r];
    }
    delete[] records;
}

} // namespace

DataFile::Layout DataFile::ComputeLayout(std::int64_t length, int rowCount, int columnCount)
{
    Layout layout;
    layout.RowCount = std::max(rowCount, 0);
    layout.ColumnCount = std::max(columnCount, 0);
    const std::int64_t rowLength = DataFileLayout::RowLength(columnCount);
    std::int64_t body = 0;
    if (__builtin_mul_overflow(std::int64_t(rowCount), rowLength, &body) || body > INT64_MAX - GapLength) {
        // Far beyond any file length: not even one record.
        layout.Stride = INT64_MAX;
        return layout;
    }
    layout.Stride = body + GapLength; // never 0: 12 * c - 3 divides no multiple of 34
    std::int64_t records = (length - FirstRecordOffset + GapLength) / layout.Stride;
    if (layout.RowCount == 0 || layout.ColumnCount == 0 || records < 0) records = 0;
    layout.RecordCount = int(std::min<std::int64_t>(records, INT_MAX));
    return layout;
}

bool DataFile::Load(const String &path, int previousRowCount, int previousColumnCount, SampleTable &table,
                    unsigned threads)
{
    // Non-blocking, so that a pipe is refused below instead of waiting for a writer.
    const FileHandle handle(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (handle.Fd < 0) return false;
    struct stat info {};
    if (fstat(handle.Fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const std::int64_t length = info.st_size;

    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = unsigned(std::clamp<std::int64_t>(length / MinBytesPerThread, 1, threads));

    std::unique_ptr<FileText> file;
    if (!FileText::Open(handle.Fd, length, file)) return false;
    const char *const text = file->Data();

    // A header field beyond the end of the file holds no integer either.
    int rowCount = previousRowCount;
    int columnCount = previousColumnCount;
    if (RowCountOffset <= length) ScanInt(text + RowCountOffset, rowCount);
    if (ColumnCountOffset <= length) ScanInt(text + ColumnCountOffset, columnCount);
    const Layout layout = ComputeLayout(length, rowCount, columnCount);

    const std::int64_t recordCount = layout.RecordCount;
    RunIndex runs(text, length);
    float ***records = new float **[recordCount]();
    if (recordCount > 0) {
        // Blocks of records handed out one by one: large enough to keep the
        // hand-out cheap, small enough that every thread gets several.
        const std::int64_t block =
            std::max<std::int64_t>(1, std::min<std::int64_t>(RecordBlockBytes / layout.Stride,
                                                             recordCount / (8 * std::int64_t(threads))));
        threads = unsigned(std::min<std::int64_t>(threads, (recordCount + block - 1) / block));
        std::atomic<std::int64_t> next{0};
        std::atomic<bool> failed{false};
        try {
            RunParallel(threads, [&] {
                try {
                    for (;;) {
                        const std::int64_t first = next.fetch_add(block, std::memory_order_relaxed);
                        if (first >= recordCount || failed.load(std::memory_order_relaxed)) return;
                        const std::int64_t last = std::min(first + block, recordCount);
                        for (std::int64_t r = first; r < last; ++r)
                            records[r] = BuildRecord(text + FirstRecordOffset + r * layout.Stride,
                                                     layout.RowCount, layout.ColumnCount, runs);
                    }
                } catch (...) {
                    failed.store(true, std::memory_order_relaxed);
                    throw;
                }
            });
        } catch (...) {
            ReleaseRecords(records, recordCount, layout.RowCount);
            throw;
        }
    }

    SampleTable loaded;
    loaded.RecordCount = layout.RecordCount;
    loaded.RowCount = layout.RowCount;
    loaded.ColumnCount = layout.ColumnCount;
    loaded.Samples = records;
    table = std::move(loaded);
    return true;
}
