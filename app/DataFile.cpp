#include "DataFile.h"
#include "DataFileLayout.h"
#include "FileText.h"
#include "NumberScanner.h"
#include "RunIndex.h"
#include "TSafeOpen.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <thread>
#include <utility>
#include <vector>

// How a load runs, and where each step lives:
//
//   Load                 opens the file (TSafeOpen), reads the counts (ScanInt),
//                        computes the layout, hands out blocks of records to
//                        threads, and fails if the file changed meanwhile
//   BlockText            each thread reads its block of records (and a few KB
//                        more) into memory of its own with pread; the file is
//                        never in memory as a whole
//   WholeText            the whole file, mapped only when a damaged record or
//                        count reads on beyond its block (FileText; pages of a
//                        file cut short meanwhile read as zeros, TMappingGuard)
//   BuildRecord          one record: rows allocated one by one and filled by
//     ReadLaidOutRow       a row exactly as the file writes it, each number
//                          read at its column's place (wide path only)
//     ReadRecord           otherwise, from the first row that is not: number
//                          after number wherever the white space puts them,
//                          as a stream reader takes them; hands over to
//     ReadOneByOne         where a number ends at something other than blanks
//   ScanNumber           one number (NumberScanner.h): the two layouts of the
//                        file's own numbers inline, any other shape through
//                        ScanNumberGenerally, long texts through
//                        ScanFloatPlainly and ConvertLong
//   RunIndex             where long runs of blanks, digits and zeros end, so
//                        that a damaged file costs no more than its length
//
// Built with TARNELL_PORTABLE_SCAN (or without SSE2) every record is read by
// the byte-at-a-time ReadRecord and ScanFloatPlainly.

namespace {

using namespace Loader;
using DataFileLayout::ColumnCountOffset;
using DataFileLayout::FirstRecordOffset;
using DataFileLayout::GapLength;
using DataFileLayout::RowCountOffset;

// The default gives each thread at least this much of the file: below it
// another thread costs more than it saves.
constexpr std::int64_t MinBytesPerThread = 512 * 1024;
constexpr unsigned MaxThreads = 256;
constexpr std::int64_t RecordBlockBytes = 256 * 1024;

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
    // Everything the file did not supply is zero; returns `at`, where the
    // reading stopped.
    const char *ZeroRest(const char *at)
    {
        for (; Row < RowCount; ++Row, Column = 0)
            std::fill(Rows[Row] + Column, Rows[Row] + ColumnCount, 0.0f);
        return at;
    }

  private:
    float **Rows;
    int RowCount, ColumnCount;
    float *Out;
    int Row = 0, Column = 0;
};

#if defined(TARNELL_WIDE_SCAN)

// The readers of a record return where they stopped: the end of its last
// number, or the first byte of what could not be read. Whatever decided the
// result lies before that point or at most two bytes after it.

// Number after number from p, each after its white space, as a stream reader
// would take them.
const char *ReadOneByOne(const char *p, RowWriter out, RunIndex &runs)
{
    for (;;) {
        float value;
        const char *const start = SkipSpace(p, runs);
        p = ScanNumber(start, value, runs);
        if (!p) return out.ZeroRest(start);
        if (out.Put(value)) return p;
    }
}

// The same numbers as ReadOneByOne, found faster: the white space of 64 bytes
// at a time gives where the next few numbers begin, so they are converted
// independently of each other instead of each waiting for the end of the one
// before. A number that does not end at white space (a sign or a stray
// character right after it) hands over to the one-by-one reading. Long runs
// of blanks, and numbers that run far beyond their 64 bytes, are jumped over.
const char *ReadRecord(const char *p, RowWriter out, RunIndex &runs)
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
            const char *const start = p + __builtin_ctzll(starts);
            const char *end = ScanNumber(start, value, runs);
            starts &= starts - 1;
            if (!end) return out.ZeroRest(start);
            if (out.Put(value)) return end;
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
// The form nearly every value of the file has, as "%12.4e" writes it: a
// blank, a blank or '-', d.dddd, e or E, a sign and two digits. The whole
// field is checked at once, by its bytes against the two forms of each place,
// and its digits are combined in 16-bit lanes. Whatever else the field holds
// is read by ScanNumber (false). The result is ScanNumber's for the field but
// for the byte after it, which must not be a digit: the reading of the row
// checks it as the next field's blank or the line end.
inline bool ReadValueField(const char *field, float &value)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(field));
    const __m128i folded =
        _mm_or_si128(bytes, _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0));
    const __m128i formed = _mm_or_si128(
        _mm_cmpeq_epi8(folded, _mm_setr_epi8(' ', ' ', 0, '.', 0, 0, 0, 0, 'e', '+', 0, 0, 0, 0, 0, 0)),
        _mm_cmpeq_epi8(folded, _mm_setr_epi8(' ', '-', 0, '.', 0, 0, 0, 0, 'e', '-', 0, 0, 0, 0, 0, 0)));
    const __m128i digits = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(9)), digits);
    const __m128i digitPlaces = _mm_setr_epi8(0, 0, -1, 0, -1, -1, -1, -1, 0, 0, -1, -1, 0, 0, 0, 0);
    const __m128i good =
        _mm_or_si128(_mm_and_si128(isDigit, digitPlaces), _mm_andnot_si128(digitPlaces, formed));
    if ((_mm_movemask_epi8(good) & 0xFFF) != 0xFFF) return false;
    // d.dddd as ddddd, and the exponent's two digits.
    const __m128i low = _mm_madd_epi16(_mm_unpacklo_epi8(digits, _mm_setzero_si128()),
                                       _mm_setr_epi16(0, 0, 10000, 0, 1000, 100, 10, 1));
    const __m128i high = _mm_madd_epi16(_mm_unpackhi_epi8(digits, _mm_setzero_si128()),
                                        _mm_setr_epi16(0, 0, 10, 1, 0, 0, 0, 0));
    __m128i sum = _mm_add_epi32(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
    const std::uint64_t mantissa = std::uint32_t(_mm_cvtsi128_si32(sum));
    const int exponent = _mm_extract_epi16(high, 2);
    const bool negative = field[1] == '-';
    if (!ConvertQuickly(mantissa, (field[9] == '-' ? -exponent : exponent) - 4, negative, value))
        value = ConvertSlowly(field + 2 - negative, field + 12);
    return true;
}

// The abscissa as "%7.2f" writes it: blanks, an optional '-', one to four
// digits ending at the fourth byte, the point and two digits. As with the
// values, the byte after it is left to the reading of the row.
inline bool ReadAbscissaField(const char *field, float &value)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(field));
    const __m128i digits = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(9)), digits);
    const unsigned digitBits = unsigned(_mm_movemask_epi8(isDigit));
    const unsigned integerBits = digitBits & 0xF;
    const unsigned lowest = integerBits & (0u - integerBits);
    if ((digitBits & 0x60) != 0x60 || field[4] != '.' || integerBits + lowest != 0x10) return false;
    const unsigned blanks = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
    const unsigned minus =
        unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')))) & (lowest >> 1);
    if (((blanks | minus) & (lowest - 1)) != lowest - 1) return false;
    // The integer digits' value and the two after the point, in 16-bit
    // lanes, the blanks and the sign as zeros.
    __m128i parts = _mm_madd_epi16(_mm_unpacklo_epi8(_mm_and_si128(digits, isDigit), _mm_setzero_si128()),
                                   _mm_setr_epi16(1000, 100, 10, 1, 0, 10, 1, 0));
    parts = _mm_madd_epi16(_mm_packs_epi32(parts, parts), _mm_setr_epi16(100, 100, 1, 1, 0, 0, 0, 0));
    const std::uint32_t mantissa =
        std::uint32_t(_mm_cvtsi128_si32(parts)) + std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(parts, 4)));
    ConvertQuickly(mantissa, -2, minus != 0, value); // always quick: at most six digits
    return true;
}

inline bool ReadLaidOutRow(const char *p, float *row, int columnCount, RunIndex &runs)
{
    // Numbers go straight into the row: when the row turns out to be laid out
    // otherwise, the general reading writes all of it again.
    const char *field = p + 7;
    if (!ReadAbscissaField(p, row[0])) {
        const unsigned lead =
            unsigned(__builtin_ctz(~SpaceMask(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)))));
        if (lead > 6) return false;
        if (ScanNumber(p + lead, row[0], runs) != field) return false;
    }
    for (int k = 1; k < columnCount; ++k, field += 12) {
        if (ReadValueField(field, row[k])) continue;
        if (!IsSpace(field[0])) return false;
        if (ScanNumber(field + 2 - !IsSpace(field[1]), row[k], runs) != field + 12) return false;
    }
    return IsSpace(field[0]) && IsSpace(field[1]);
}

#else

const char *ReadRecord(const char *p, RowWriter out, RunIndex &runs)
{
    for (;;) {
        if (IsSpace(*p)) p = runs.Skip<SpaceRun>(p);
        float value;
        const char *const start = p;
        p = ScanFloatPlainly(p, value, runs);
        if (!p) return out.ZeroRest(start);
        if (out.Put(value)) return p;
    }
}

// Without the wide loads every record is read the general way.
inline bool ReadLaidOutRow(const char *, float *, int, RunIndex &)
{
    return false;
}

#endif

// One record: its row table and rows, read from `p` on; `stop` is where the
// reading stopped. A number that cannot be read ends the record; it and
// everything after it stay zero. Each row is made right before it is read,
// while its memory is at hand.
float **BuildRecord(const char *p, int rowCount, int columnCount, RunIndex &runs, const char *&stop)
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
                stop = ReadRecord(p, RowWriter(rows + j, rowCount - j, columnCount), runs);
                return rows;
            }
        }
        stop = p;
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

// A file that could not be read to the end: the system's error, or 0 when the
// file changed meanwhile.
struct ReadFailure {
    int Error;
};

// The records are read block by block, each block into memory of the thread
// that reads it: the file is never in memory as a whole. A block holds its
// records and this much more, so that a damaged record reading on into its
// gap or the next records is still read from the block.
constexpr std::int64_t Margin = 4096;
// The head of the file, where the counts are read.
constexpr std::int64_t HeadBytes = 64 * 1024;

// One stretch of the file read into memory, followed by the scanners' slack of
// zero bytes. The memory is kept for the next stretch, and mapped of its own:
// an allocator would keep its pages resident after the load, a few hundred
// KiB for every thread.
class BlockText {
  public:
    BlockText() = default;
    BlockText(const BlockText &) = delete;
    BlockText &operator=(const BlockText &) = delete;
    ~BlockText() { Unmap(); }

    void Read(int fd, std::int64_t offset, std::int64_t size, std::int64_t fileLength)
    {
        const std::int64_t need = size + Slack;
        if (need > Capacity) {
            Unmap();
            void *mapped =
                mmap(nullptr, std::size_t(need), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED) throw std::bad_alloc();
            Buffer = static_cast<char *>(mapped);
            Capacity = need;
        }
        if (!ReadRange(fd, Buffer, offset, size)) throw ReadFailure{errno};
        std::memset(Buffer + size, 0, std::size_t(Slack));
        End = Buffer + size;
        AtFileEnd = offset + size == fileLength;
    }

    const char *Data() const { return Buffer; }

    // Whether a reading that stopped at `stop` saw everything that decided it
    // (up to two bytes beyond that point): it did unless the stretch ends
    // before the file does and so close to that point.
    bool Decides(const char *stop) const { return AtFileEnd || stop + 2 < End; }

  private:
    void Unmap()
    {
        if (Buffer) munmap(Buffer, std::size_t(Capacity));
        Buffer = nullptr;
        Capacity = 0;
    }

    char *Buffer = nullptr;
    std::int64_t Capacity = 0;
    const char *End = nullptr;
    bool AtFileEnd = false;
};

// The whole file, for the few records and counts that read on beyond their
// block: mapped (no copy) the first time one does, shared by the threads.
class WholeText {
  public:
    WholeText(int fd, std::int64_t length) : Fd(fd), Length(length) {}

    const char *Data()
    {
        std::call_once(Once, [this] {
            if (!FileText::Open(Fd, Length, Text)) throw ReadFailure{errno};
            Index = std::make_unique<RunIndex>(Text->Data(), Length);
        });
        return Text->Data();
    }
    RunIndex &Runs()
    {
        Data();
        return *Index;
    }
    // Once the threads are done.
    bool CutShort() const { return Text && Text->CutShort(); }

  private:
    const int Fd;
    const std::int64_t Length;
    std::once_flag Once;
    std::unique_ptr<FileText> Text;
    std::unique_ptr<RunIndex> Index;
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

unsigned DataFile::DefaultThreads(std::int64_t length)
{
    if (const char *setting = std::getenv("TARNELL_THREADS")) {
        unsigned value = 0;
        const char *end = setting + std::strlen(setting);
        const auto [ptr, ec] = std::from_chars(setting, end, value);
        if (ec == std::errc() && ptr == end && value >= 1) return std::min(value, MaxThreads);
    }
    const std::int64_t cores = std::max(1u, std::thread::hardware_concurrency());
    return unsigned(
        std::clamp<std::int64_t>(length / MinBytesPerThread, 1, std::min<std::int64_t>(cores, MaxThreads)));
}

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
                    unsigned threads, String *why)
{
    const TSafeOpen file(path);
    if (!file.Opened()) {
        if (why) *why = file.Why();
        return false;
    }
    const std::int64_t length = file.Length();
    if (threads == 0) threads = DefaultThreads(length);

    try {
        WholeText whole(file.Fd(), length);

        // The counts, from the head of the file; a field of blanks reads on
        // into the records, and past the head only in the whole text. A header
        // field beyond the end of the file holds no integer either.
        int rowCount = previousRowCount;
        int columnCount = previousColumnCount;
        {
            BlockText head;
            head.Read(file.Fd(), 0, std::min(length, HeadBytes), length);
            for (const auto &[offset, count] :
                 {std::pair{RowCountOffset, &rowCount}, std::pair{ColumnCountOffset, &columnCount}}) {
                if (offset > length) continue;
                int value = *count;
                const char *stop = nullptr;
                const bool read = ScanInt(head.Data() + offset, value, &stop);
                if (!head.Decides(stop))
                    ScanInt(whole.Data() + offset, *count);
                else if (read)
                    *count = value;
            }
        }
        const Layout layout = ComputeLayout(length, rowCount, columnCount);
        const std::int64_t recordCount = layout.RecordCount;
        const std::int64_t body = layout.Stride - GapLength;

        float ***records = new float **[recordCount]();
        if (recordCount > 0) {
            // Blocks of records handed out one by one: large enough to keep
            // the hand-out cheap, small enough that every thread gets several.
            const std::int64_t block =
                std::max<std::int64_t>(1, std::min<std::int64_t>(RecordBlockBytes / layout.Stride,
                                                                 recordCount / (8 * std::int64_t(threads))));
            threads = unsigned(std::min<std::int64_t>(threads, (recordCount + block - 1) / block));
            std::atomic<std::int64_t> next{0};
            std::atomic<bool> failed{false};
            try {
                RunParallel(threads, [&] {
                    try {
                        BlockText text;
                        for (;;) {
                            const std::int64_t first = next.fetch_add(block, std::memory_order_relaxed);
                            if (first >= recordCount || failed.load(std::memory_order_relaxed)) return;
                            const std::int64_t last = std::min(first + block, recordCount);
                            const std::int64_t begin = FirstRecordOffset + first * layout.Stride;
                            const std::int64_t end = std::min(
                                length, FirstRecordOffset + (last - 1) * layout.Stride + body + Margin);
                            text.Read(file.Fd(), begin, end - begin, length);
                            RunIndex runs(text.Data(), end - begin);
                            for (std::int64_t r = first; r < last; ++r) {
                                const std::int64_t at = FirstRecordOffset + r * layout.Stride;
                                const char *stop = nullptr;
                                records[r] = BuildRecord(text.Data() + (at - begin), layout.RowCount,
                                                         layout.ColumnCount, runs, stop);
                                // Read on beyond the block: again, from the whole text.
                                if (!text.Decides(stop))
                                    ReadRecord(whole.Data() + at,
                                               RowWriter(records[r], layout.RowCount, layout.ColumnCount),
                                               whole.Runs());
                            }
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
        // What was read is one state of the file only if nobody wrote it meanwhile.
        if (whole.CutShort() || !file.Unchanged()) throw ReadFailure{0};
        table = std::move(loaded);
        return true;
    } catch (const ReadFailure &failure) {
        if (why) *why = failure.Error ? std::strerror(failure.Error) : TSafeOpen::Changed;
        return false;
    }
}
