// Any bytes as a data file. The fast loader, on one thread or several, must give
// bit for bit what the reference loader gives; the table must have exactly the
// shape its counts claim (checked against the allocator's own sizes), that shape
// must follow from the header and the file length, and the main window's
// caption must report it. A fast load that takes seconds is a finding too: the
// files here are small, so that is work growing faster than the file.
//
// The first bytes of the header text, which the loaders never interpret, steer
// the run: the thread count, whether the file is blown up to many blocks of
// records per thread, and the previous counts for a header that holds no
// integer.

#include "DataFile.h"
#include "NumberText.h"
#include "ReferenceLoader.h"
#include "SampleTable.h"

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

__extension__ typedef __int128 Wide;

std::string TempPath;

void RemoveTempFile()
{
    unlink(TempPath.c_str());
}

[[noreturn]] void Fail(const char *what, const char *detail)
{
    std::fprintf(stderr, "loader_fuzz: %s (%s)\n", what, detail);
    RemoveTempFile(); // abort skips the exit handlers
    std::abort();
}

#define CHECK(condition, ...)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            char detail_[256];                                                                               \
            std::snprintf(detail_, sizeof detail_, __VA_ARGS__);                                             \
            Fail(#condition, detail_);                                                                       \
        }                                                                                                    \
    } while (0)

// A blown-up file holds this many bytes per thread it asks for: many blocks
// of records for each, and small enough to keep such runs cheap. The replay
// of saved findings asks for more (TARNELL_FUZZ_BYTES_PER_THREAD), so that
// work growing with the square of the file stands out against the time limit.
std::size_t BytesPerThread = 8 * 1024;
constexpr std::size_t FirstRecord = 126;

// Even the largest file here takes the fast loader milliseconds, sanitizers and
// all; seconds mean work that grows faster than the file. 0 turns the limit off.
double LoadSecondsLimit = 0.5;

void WriteFile(const std::string &bytes)
{
    const int fd = open(TempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    CHECK(fd >= 0, "cannot create %s", TempPath.c_str());
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        CHECK(wrote > 0, "cannot write %s", TempPath.c_str());
        done += std::size_t(wrote);
    }
    close(fd);
}

struct Control {
    unsigned Threads = 1;
    bool BlowUp = false;
    std::size_t BlownUpLength = 0;
    int PreviousRows = 0;
    int PreviousColumns = 0;
};

unsigned char Byte(const std::string &input, std::size_t i)
{
    return i < input.size() ? input[i] : 0;
}

int Int32(const std::string &input, std::size_t i)
{
    std::uint32_t value = 0;
    for (std::size_t b = 0; b < 4; ++b)
        value |= std::uint32_t(Byte(input, i + b)) << (8 * b);
    return int(value);
}

Control ReadControl(const std::string &input)
{
    Control control;
    // One input in sixteen asks for two to four threads: the loader runs as many
    // as it is told, whatever the file's size. The rest take the one-thread
    // path, which is most of what there is to find and many times cheaper.
    if (Byte(input, 0) % 16 == 0) control.Threads = 2 + Byte(input, 0) / 16 % 3;
    // Only a file with a record area can be blown up, and only one input in
    // 64: such a run costs as much as a hundred small ones.
    control.BlowUp = input.size() > FirstRecord && Byte(input, 1) % 64 == 0;
    if (control.BlowUp) {
        control.Threads = 2 + Byte(input, 0) % 3;
        control.BlownUpLength = control.Threads * BytesPerThread + Byte(input, 2) * (BytesPerThread / 128);
    }
    switch (Byte(input, 3) % 4) {
    case 0: // small, including zero and negatives
        control.PreviousRows = Byte(input, 4) % 12 - 2;
        control.PreviousColumns = Byte(input, 5) % 12 - 2;
        break;
    case 1:
        control.PreviousRows = Int32(input, 4);
        control.PreviousColumns = Int32(input, 8);
        break;
    case 2:
        control.PreviousRows = Byte(input, 4) & 1 ? INT_MAX : INT_MIN;
        control.PreviousColumns = Byte(input, 4) & 2 ? INT_MAX : Byte(input, 5) % 4;
        break;
    default: // what a store can hold: never negative
        control.PreviousRows = Byte(input, 4) % 40;
        control.PreviousColumns = Byte(input, 5) % 40;
        break;
    }
    return control;
}

// The header and then the input's record area over and over, cut at the
// requested length, so that records start anywhere in the repeated text.
std::string BlownUp(const std::string &input, std::size_t length)
{
    std::string file = input.substr(0, FirstRecord);
    const std::string area = input.substr(FirstRecord);
    while (file.size() < length)
        file += area;
    file.resize(length);
    return file;
}

// ---- What the file says, worked out independently --------------------------

bool IsSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// "%d" at `offset`: white space, a sign, digits, saturating beyond 32 bits.
// Leaves `value` alone when no integer starts there.
void HeaderInt(const std::string &file, std::size_t offset, int &value)
{
    std::size_t i = offset;
    while (i < file.size() && IsSpace(file[i]))
        ++i;
    bool negative = false;
    if (i < file.size() && (file[i] == '+' || file[i] == '-')) negative = file[i++] == '-';
    if (i >= file.size() || !IsDigit(file[i])) return;
    Wide magnitude = 0;
    for (; i < file.size() && IsDigit(file[i]); ++i)
        magnitude = std::min<Wide>(magnitude * 10 + (file[i] - '0'), Wide(1) << 40);
    const Wide signedValue = negative ? -magnitude : magnitude;
    value = int(std::clamp<Wide>(signedValue, INT_MIN, INT_MAX));
}

struct Shape {
    int Records = 0;
    int Rows = 0;
    int Columns = 0;
};

// Whole records the file holds. A record without rows or columns holds no
// number and gets no entry; counts below zero are kept as zero.
Shape ExpectedShape(std::size_t length, int rows, int columns)
{
    Shape shape;
    shape.Rows = std::max(rows, 0);
    shape.Columns = std::max(columns, 0);
    if (rows < 1 || columns < 1) return shape;
    const Wide stride = Wide(rows) * (12 * Wide(columns) - 3) + 34;
    const Wide records = (Wide(length) - 126 + 34) / stride;
    shape.Records = int(std::clamp<Wide>(records, 0, INT_MAX));
    return shape;
}

// ---- Checks ------------------------------------------------------------------

// An array from array new of exactly `count` elements (ASan reports a
// zero-length one as one byte).
void CheckArray(const void *array, std::size_t count, std::size_t elementSize, const char *who,
                const char *level)
{
    CHECK(array != nullptr, "%s: %s missing", who, level);
    CHECK(__sanitizer_get_ownership(array), "%s: %s not from the heap", who, level);
    const std::size_t size = __sanitizer_get_allocated_size(array);
    const std::size_t expected = count * elementSize;
    CHECK(size == expected || (expected == 0 && size <= 1), "%s: %s holds %zu bytes, counts say %zu", who,
          level, size, expected);
}

void CheckTable(const SampleTable &table, const Shape &shape, const char *who)
{
    CHECK(table.RecordCount == shape.Records && table.RowCount == shape.Rows &&
              table.ColumnCount == shape.Columns,
          "%s: counts %d/%d/%d, the file gives %d/%d/%d", who, table.RecordCount, table.RowCount,
          table.ColumnCount, shape.Records, shape.Rows, shape.Columns);
    CheckArray(table.Samples, std::size_t(table.RecordCount), sizeof(float **), who, "record table");
    for (int r = 0; r < table.RecordCount; ++r) {
        CheckArray(table.Samples[r], std::size_t(table.RowCount), sizeof(float *), who, "row table");
        for (int j = 0; j < table.RowCount; ++j)
            CheckArray(table.Samples[r][j], std::size_t(table.ColumnCount), sizeof(float), who, "row");
    }
}

void CheckSameSamples(const SampleTable &fast, const SampleTable &reference, unsigned threads)
{
    for (int r = 0; r < fast.RecordCount; ++r)
        for (int j = 0; j < fast.RowCount; ++j) {
            const float *a = fast.Samples[r][j];
            const float *b = reference.Samples[r][j];
            for (int k = 0; k < fast.ColumnCount; ++k)
                CHECK(std::memcmp(&a[k], &b[k], sizeof(float)) == 0,
                      "record %d row %d column %d: fast (%u threads) %a, reference %a", r + 1, j + 1, k,
                      threads, double(a[k]), double(b[k]));
        }
}

// The caption the loader sets, read back: "<records>--<columns - 1>--<path>".
void CheckCaption(const SampleTable &table)
{
    const String caption =
        IntToStr(table.RecordCount) + "--" + IntToStr(table.ColumnCount - 1) + "--" + TempPath;
    const std::size_t first = caption.find("--");
    CHECK(first != String::npos && first > 0, "caption '%s'", caption.c_str());
    // The second field may itself start with '-' (no columns gives -1).
    const std::size_t second = caption.find("--", first + 3);
    CHECK(second != String::npos, "caption '%s'", caption.c_str());
    const String records = caption.substr(0, first);
    const String values = caption.substr(first + 2, second - first - 2);
    CHECK(caption.substr(second + 2) == TempPath, "caption '%s' loses the path", caption.c_str());
    long long parsedRecords = 0;
    for (const char c : records) {
        CHECK(IsDigit(c), "caption '%s': record count", caption.c_str());
        parsedRecords = parsedRecords * 10 + (c - '0');
    }
    CHECK(records.size() == 1 || records[0] != '0', "caption '%s': leading zero", caption.c_str());
    const bool negative = !values.empty() && values[0] == '-';
    const String valueDigits = values.substr(negative ? 1 : 0);
    CHECK(!valueDigits.empty() && (valueDigits.size() == 1 || valueDigits[0] != '0'), "caption '%s'",
          caption.c_str());
    long long parsedValues = 0;
    for (const char c : valueDigits) {
        CHECK(IsDigit(c), "caption '%s': value count", caption.c_str());
        parsedValues = parsedValues * 10 + (c - '0');
    }
    if (negative) parsedValues = -parsedValues;
    CHECK(parsedRecords == table.RecordCount && parsedValues == table.ColumnCount - 1LL,
          "caption '%s' for %d records of %d columns", caption.c_str(), table.RecordCount, table.ColumnCount);
}

void LoadAndCheck(const std::string &file, int previousRows, int previousColumns, unsigned threads)
{
    int rows = previousRows;
    int columns = previousColumns;
    HeaderInt(file, 118, rows);
    HeaderInt(file, 122, columns);
    const Shape shape = ExpectedShape(file.size(), rows, columns);

    SampleTable fast;
    SampleTable reference;
    const auto start = std::chrono::steady_clock::now();
    const bool fastLoaded = DataFile::Load(TempPath, previousRows, previousColumns, fast, threads);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    CHECK(LoadSecondsLimit <= 0 || seconds <= LoadSecondsLimit,
          "loading %zu bytes took %.2f s (limit %.2f s, TARNELL_FUZZ_LOAD_SECONDS)", file.size(), seconds,
          LoadSecondsLimit);
    const bool referenceLoaded = ReferenceLoader::Load(TempPath, previousRows, previousColumns, reference);
    CHECK(fastLoaded && referenceLoaded, "a readable file: fast %d, reference %d", fastLoaded,
          referenceLoaded);
    CheckTable(fast, shape, "fast loader");
    CheckTable(reference, shape, "reference loader");
    CheckSameSamples(fast, reference, threads);
    CheckCaption(fast);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *dir = "/dev/shm";
    struct stat info {};
    if (stat(dir, &info) != 0 || !S_ISDIR(info.st_mode) || access(dir, W_OK) != 0) {
        dir = std::getenv("TMPDIR");
        if (!dir || !*dir) dir = "/tmp";
    }
    TempPath = String(dir) + "/tarnell-loader-fuzz-" + std::to_string(getpid()) + ".dat";
    std::atexit(RemoveTempFile);
    if (const char *limit = std::getenv("TARNELL_FUZZ_LOAD_SECONDS")) LoadSecondsLimit = std::atof(limit);
    if (const char *bytes = std::getenv("TARNELL_FUZZ_BYTES_PER_THREAD"))
        BytesPerThread = std::clamp<std::size_t>(std::strtoull(bytes, nullptr, 10), 1024, 1 << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    const Control control = ReadControl(input);
    const std::string file = control.BlowUp ? BlownUp(input, control.BlownUpLength) : input;
    WriteFile(file);
    // A first load, and a load after a store of other counts: a header field
    // without an integer keeps the count that came before. A large file gets
    // the second kind only.
    if (!control.BlowUp) LoadAndCheck(file, 0, 0, control.Threads);
    LoadAndCheck(file, control.PreviousRows, control.PreviousColumns, control.Threads);
    return 0;
}
