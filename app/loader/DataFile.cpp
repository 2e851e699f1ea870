#include "DataFile.h"
#include "DataFileLayout.h"
#include "FileText.h"
#include "NumberScanner.h"
#include "RecordReader.h"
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
//   RecordReader::Build  one record: its rows, read the fastest way the text
//                        allows (RecordReader.cpp has the map of that)
//   ScanNumber           one number (NumberScanner.h): the two layouts of the
//                        file's own numbers inline, any other shape through
//                        ScanNumberGenerally, long texts through
//                        ScanFloatPlainly and ConvertLong
//   RunIndex             where long runs of blanks, digits and zeros end, so
//                        that a damaged file costs no more than its length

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

// Runs `work` on up to `threads` threads, the calling one included (it is
// told so: work(true)); the work pulls its own pieces, so it completes even
// when fewer threads could be started. The first exception of any thread is
// rethrown after all joined.
template <typename Work> void RunParallel(unsigned threads, Work &&work)
{
    std::exception_ptr failure;
    std::mutex failureLock;
    auto guarded = [&](bool caller) {
        try {
            work(caller);
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(threads - 1);
        for (unsigned i = 1; i < threads; ++i)
            helpers.emplace_back(guarded, false);
    } catch (...) {
        // No more threads to be had: carry on with those that started.
    }
    guarded(true);
    for (std::thread &helper : helpers)
        helper.join();
    if (failure) std::rethrow_exception(failure);
}

// A file that could not be read to the end (the system's error, or 0 when
// the file changed meanwhile), or a load its caller cancelled.
struct ReadFailure {
    int Error = 0;
    bool Cancelled = false;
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
                    unsigned threads, TLoadProgress *progress, String *why)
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

        if (progress && !progress->Report(0, length)) throw ReadFailure{0, true};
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
            // Bytes of the blocks read so far: one relaxed addition a block
            // of up to 256 KiB, nothing a thread waits for.
            std::atomic<std::int64_t> done{0};
            try {
                RunParallel(threads, [&](bool caller) {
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
                                records[r] = RecordReader::Build(text.Data() + (at - begin), layout.RowCount,
                                                                 layout.ColumnCount, runs, stop);
                                // Read on beyond the block: again, from the whole text.
                                if (!text.Decides(stop))
                                    RecordReader::Reread(whole.Data() + at, records[r], layout.RowCount,
                                                         layout.ColumnCount, whole.Runs());
                            }
                            const std::int64_t span = (last - first) * layout.Stride;
                            const std::int64_t read = done.fetch_add(span, std::memory_order_relaxed) + span;
                            if (caller && progress && !progress->Report(std::min(read, length), length))
                                throw ReadFailure{0, true};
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
        // A cancelled load has nothing to say.
        if (why && !failure.Cancelled)
            *why = failure.Error ? std::strerror(failure.Error) : TSafeOpen::Changed;
        return false;
    }
}
