#include "DataFile.h"
#include "DataFileLayout.h"
#include "FloatBits.h"
#include "ReferenceLoader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <malloc.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ---- Building files ------------------------------------------------------

// The header text, then the two count fields as given.
std::string Header(const std::string &rowField, const std::string &columnField)
{
    return DataFileLayout::HeaderText("Test data") + rowField + columnField;
}

std::string Header(int rows, int columns)
{
    return DataFileLayout::Header("Test data", rows, columns);
}

std::string Row(double abscissa, std::initializer_list<double> values)
{
    std::string row;
    DataFileLayout::AppendRow(row, abscissa, std::data(values), values.size());
    return row;
}

// Free text laid out as a record body of `length` bytes: blanks, then CR LF.
std::string Body(const std::string &text, std::size_t length)
{
    EXPECT_LE(text.size() + 2, length) << "record text too long: " << text;
    std::string body = text;
    body.resize(length - 2, ' ');
    return body + "\r\n";
}

std::string Body(const std::string &text, int rows, int columns)
{
    return Body(text, std::size_t(rows * DataFileLayout::RowLength(columns)));
}

const std::string Gap = DataFileLayout::GapLine(std::string(32, '-'));

// The worked example's kind of file: every number exact in binary, so the
// expected table follows from the values written.
struct FormattedFile {
    std::string Bytes;
    std::vector<std::vector<float>> Values;
};

FormattedFile Formatted(int records, int rows, int columns, bool finalGap)
{
    FormattedFile file;
    file.Bytes = Header(rows, columns);
    for (int n = 0; n < records; ++n) {
        std::vector<float> values;
        for (int j = 0; j < rows; ++j) {
            const double x = 0.5 * j;
            std::vector<double> row;
            for (int k = 1; k < columns; ++k)
                row.push_back((n % 2 ? -1 : 1) * (k + 0.25 * j));
            DataFileLayout::AppendRow(file.Bytes, x, row.data(), row.size());
            values.push_back(float(x));
            for (double v : row)
                values.push_back(float(v));
        }
        if (n + 1 < records || finalGap) file.Bytes += Gap;
        file.Values.push_back(values);
    }
    return file;
}

// ---- Loading -------------------------------------------------------------

struct Loader {
    const char *Name;
    std::function<bool(const String &, int, int, SampleTable &)> Load;
};

const std::vector<Loader> &Loaders()
{
    static const std::vector<Loader> loaders = {
        {"reference",
         [](const String &p, int r, int c, SampleTable &t) { return ReferenceLoader::Load(p, r, c, t); }},
        {"fast, 1 thread",
         [](const String &p, int r, int c, SampleTable &t) { return DataFile::Load(p, r, c, t, 1); }},
        {"fast, 4 threads",
         [](const String &p, int r, int c, SampleTable &t) { return DataFile::Load(p, r, c, t, 4); }},
    };
    return loaders;
}

// Counts first, then every element compared bit for bit (so -0 differs from 0).
::testing::AssertionResult SameTable(const SampleTable &expected, const SampleTable &actual)
{
    if (expected.RecordCount != actual.RecordCount || expected.RowCount != actual.RowCount ||
        expected.ColumnCount != actual.ColumnCount)
        return ::testing::AssertionFailure()
               << "counts " << actual.RecordCount << "/" << actual.RowCount << "/" << actual.ColumnCount
               << ", expected " << expected.RecordCount << "/" << expected.RowCount << "/"
               << expected.ColumnCount;
    for (int r = 0; r < expected.RecordCount; ++r)
        for (int j = 0; j < expected.RowCount; ++j)
            for (int k = 0; k < expected.ColumnCount; ++k)
                if (!SameBits(expected.At(r, j, k), actual.At(r, j, k)))
                    return ::testing::AssertionFailure()
                           << "element [" << r << "][" << j << "][" << k << "] is " << Hex(actual.At(r, j, k))
                           << ", expected " << Hex(expected.At(r, j, k));
    return ::testing::AssertionSuccess();
}

class DataFileTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tarnell-datafile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(Dir, ignored);
    }

    std::string Write(const std::string &name, const std::string &bytes)
    {
        const std::string path = (Dir / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }

    fs::path Dir;
};

// ---- The format's edge cases, through every loader -------------------------

struct Case {
    const char *Name;
    std::string Bytes;
    int PreviousRows, PreviousColumns;
    int Records, Rows, Columns;
    std::vector<std::vector<float>> Values; // per record, row after row; missing elements are 0
    std::size_t Size = 0;                   // the file's length when it matters to the case
};

constexpr float Inf = std::numeric_limits<float>::infinity();

// clang-format off
std::vector<Case> EdgeCases()
{
    const std::string oneRecord = Row(1.25, {0.25}) + Row(2.5, {-3});
    const std::string secondRecord = Row(4, {0.5}) + Row(5, {6});
    const std::vector<float> first = {1.25f, 0.25f, 2.5f, -3.0f};
    const std::vector<float> second = {4, 0.5f, 5, 6};
    const std::string file168 = Header(2, 2) + oneRecord;
    const float tiny = std::numeric_limits<float>::denorm_min();
    // name, bytes, previous rows and columns, expected records, rows, columns, values, length
    std::vector<Case> cases = {
        {"168-byte file: one record of two rows", file168, 0, 0, 1, 2, 2, {first}, 168},
        {"a final CR LF adds no record", file168 + "\r\n", 0, 0, 1, 2, 2, {first}},
        {"a final gap adds no record", file168 + Gap, 0, 0, 1, 2, 2, {first}},
        {"trailing bytes one short of a stride add no record", file168 + Gap + secondRecord.substr(1),
         0, 0, 1, 2, 2, {first}},
        {"a second whole record counts", file168 + Gap + secondRecord, 0, 0, 2, 2, 2, {first, second}},
        {"a last row without CR LF drops its record",
         file168 + Gap + secondRecord.substr(0, secondRecord.size() - 2), 0, 0, 1, 2, 2, {first}},
        {"number forms, cases of e and blanks do not matter",
         Header(2, 5) + Body("1.5 1.5e0 15E-1 +1.5 .15e+1\r\n150.0e-2\t0.0015e3   1.5E+00\v\f-1.5e0-15e-1", 2, 5),
         0, 0, 1, 2, 5, {{1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, -1.5f, -1.5f}}},
        {"a point without fraction digits", Header(1, 4) + Body("7 1. 2 -1.e1", 1, 4), 0, 0, 1, 1, 4,
         {{7, 1, 2, -10}}},
        {"a bad number in record 2 leaves record 3 intact",
         Header(2, 2) + oneRecord + Gap + "   3.00  x.0000e-01\r\n   4.00  1.2500e+00\r\n" + Gap + secondRecord,
         0, 0, 3, 2, 2, {first, {3}, second}},
        {"an unreadable header keeps the previous counts", Header("abcd", "xy\r\n") + oneRecord, 2, 2, 1, 2, 2,
         {first}},
        {"an unreadable column count keeps only that count", Header("   2", "xy\r\n") + oneRecord, 9, 2, 1, 2, 2,
         {first}},
        {"a sign without digits is no count", Header("+  2", " 2\r\n") + oneRecord, 2, 7, 1, 2, 2, {first}},
        {"counts after tabs and line ends", Header("\t\r\n2", "\v\f2\r") + oneRecord, 0, 0, 1, 2, 2, {first}},
        {"blank count fields read on into the records", Header("    ", "    ") + Body("   7.00  1.0e+00", 1, 2),
         0, 0, 0, 7, 7, {}},
        {"a two-digit column count runs on from the row count", Header(2, 16) + oneRecord, 0, 0, 0, 216, 16, {}},
        {"a negative row count gives no records", Header(-3, 2) + oneRecord, 0, 0, 0, 0, 2, {}},
        {"a zero row count gives no records", Header(0, 2) + oneRecord, 0, 0, 0, 0, 2, {}},
        {"a zero column count gives no records", Header(11, 0) + oneRecord, 0, 0, 0, 11, 0, {}},
        {"a negative column count gives no records", Header(2, -1) + oneRecord, 0, 0, 0, 2, 0, {}},
        {"both counts negative", Header(-2, -1) + oneRecord, 0, 0, 0, 0, 0, {}},
        {"counts beyond 32 bits saturate", Header("9999", "9999999999\r\n") + oneRecord, 0, 0, 0, INT_MAX, INT_MAX,
         {}},
        {"a negative count beyond 32 bits saturates", Header("-999", "9999999999\r\n") + oneRecord, 0, 0, 0, 0,
         INT_MAX, {}},
        {"a file shorter than the header keeps both counts", "short file", 3, 4, 0, 3, 4, {}},
        {"an empty file keeps both counts", "", 3, 4, 0, 3, 4, {}},
        {"a file that ends at the column count keeps it", Header("  12", ""), 1, 6, 0, 12, 6, {}},
        {"a file that ends inside the column count field", Header("  12", " "), 1, 6, 0, 12, 6, {}},
        {"beyond the float range: infinities, subnormals, signed zeros",
         Header("  2 ", "16\r\n") +
             Body("1e39 -1e39 3.5e38 1e99999999999 -1e-99999999999 1e-40 1.4e-45 7.1e-46 7e-46 -7e-46 "
                  "3.40282356779733661637539395458142568448e38 3.40282356779733661637539395458142568447e38 "
                  "0e999999 -0.0 +0", 2, 16),
         0, 0, 1, 2, 16,
         {{Inf, -Inf, Inf, Inf, -0.0f, 1e-40f, tiny, tiny, 0.0f, -0.0f, Inf, FLT_MAX, 0.0f, -0.0f, 0.0f}}},
        {"rounding of long and borderline texts",
         Header("  2 ", "12\r\n") +
             Body("16777217 16777216e-10 16777217e-10 1.000000059604644775390625 "
                  "1.00000005960464477539062500000000001 9999999999999999999 99999999999999999999 "
                  "0.000000000000000000000000000000000000011754942 1e10 1e11 1e-10 1e-11", 2, 12),
         0, 0, 1, 2, 12,
         {{16777217.0f, 16777216e-10f, 16777217e-10f, 1.0f, 1.00000005960464477539062500000000001f,
           9999999999999999999.0f, 99999999999999999999.0f, 0.000000000000000000000000000000000000011754942f,
           1e10f, 1e11f, 1e-10f, 1e-11f}}},
        {"an incomplete exponent ends the number before its e",
         Header(1, 4) + Body("1.5e+ 2", 1, 4) + Gap + Body("1.5E", 1, 4) + Gap + Body("1 2e-x 3 4", 1, 4),
         0, 0, 3, 1, 4, {{1.5f}, {1.5f}, {1, 2}}},
        {"forms that are no numbers end their record",
         Header(1, 3) + Body("7 inf 5", 1, 3) + Gap + Body("7 nan 5", 1, 3) + Gap + Body("7 0x10 5", 1, 3) + Gap +
             Body("7 - 5", 1, 3) + Gap + Body("7 .e1 5", 1, 3) + Gap + Body("7 8 9", 1, 3),
         0, 0, 6, 1, 3, {{7}, {7}, {7, 0}, {7}, {7}, {7, 8, 9}}},
        {"a short record reads on into its gap",
         Header(1, 2) + Body("   1.00", 1, 2) + Body("  4.0e+00", 34) + Row(2, {3}), 0, 0, 2, 1, 2, {{1, 4}, {2, 3}}},
        {"a NUL byte ends its record",
         Header(1, 3) + Body(std::string("7 \0 5", 5), 1, 3) + Gap + Body("8 9 10", 1, 3), 0, 0, 2, 1, 3,
         {{7}, {8, 9, 10}}},
        {"the end of the file ends the last record", Header(1, 3) + Body("7", 1, 3), 0, 0, 1, 1, 3, {{7}}},
    };
    const FormattedFile worked = Formatted(3, 100, 5, false);
    cases.push_back({"worked example: 17294 bytes give 3 records", worked.Bytes, 0, 0, 3, 100, 5, worked.Values,
                     17294});
    const FormattedFile workedGap = Formatted(3, 100, 5, true);
    cases.push_back({"worked example with a final gap: 17328 bytes give 3 records", workedGap.Bytes, 0, 0, 3, 100,
                     5, workedGap.Values, 17328});
    return cases;
}
// clang-format on

TEST_F(DataFileTest, EdgeCasesOfTheFormat)
{
    int index = 0;
    for (const Case &c : EdgeCases()) {
        SCOPED_TRACE(c.Name);
        if (c.Size != 0) {
            ASSERT_EQ(c.Bytes.size(), c.Size);
        }
        const std::string path = Write("case" + std::to_string(index++) + ".dat", c.Bytes);

        // The expected table, zero wherever the file supplies nothing.
        SampleTable expected = SampleTable::Build(c.Records, c.Rows, c.Columns);
        ASSERT_LE(c.Values.size(), std::size_t(c.Records));
        for (std::size_t r = 0; r < c.Values.size(); ++r) {
            ASSERT_LE(c.Values[r].size(), std::size_t(c.Rows) * std::size_t(c.Columns));
            for (std::size_t i = 0; i < c.Values[r].size(); ++i)
                expected.Samples[r][i / c.Columns][i % c.Columns] = c.Values[r][i];
        }
        for (const Loader &loader : Loaders()) {
            SCOPED_TRACE(loader.Name);
            SampleTable table;
            ASSERT_TRUE(loader.Load(path, c.PreviousRows, c.PreviousColumns, table));
            EXPECT_TRUE(SameTable(expected, table));
        }
    }
}

// A file loaded over a good one: the caller passes the counts it holds.
TEST_F(DataFileTest, UnreadableHeaderAfterGoodFileReusesItsCounts)
{
    const FormattedFile good = Formatted(3, 100, 5, false);
    const std::string goodPath = Write("good.dat", good.Bytes);
    std::string damaged = good.Bytes;
    damaged.replace(std::size_t(DataFileLayout::RowCountOffset), 8, "noneno\r\n");
    const std::string damagedPath = Write("damaged.dat", damaged);
    for (const Loader &loader : Loaders()) {
        SCOPED_TRACE(loader.Name);
        SampleTable store;
        ASSERT_TRUE(loader.Load(goodPath, store.RowCount, store.ColumnCount, store));
        SampleTable again;
        ASSERT_TRUE(loader.Load(goodPath, 0, 0, again));
        ASSERT_TRUE(loader.Load(damagedPath, store.RowCount, store.ColumnCount, store));
        EXPECT_TRUE(SameTable(again, store));
    }
}

TEST_F(DataFileTest, FileThatCannotBeReadLeavesTableUntouched)
{
    const std::string good = Write("good.dat", Formatted(2, 3, 3, false).Bytes);
    fs::create_directory(Dir / "folder");
    const std::string pipe = (Dir / "pipe").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::vector<std::string> paths = {(Dir / "missing.dat").string(), (Dir / "folder").string(), pipe, ""};
    const std::string locked = Write("locked.dat", Formatted(2, 3, 3, false).Bytes);
    chmod(locked.c_str(), 0);
    if (geteuid() != 0) // the superuser reads it anyway
        paths.push_back(locked);

    for (const Loader &loader : Loaders()) {
        SCOPED_TRACE(loader.Name);
        SampleTable table;
        ASSERT_TRUE(loader.Load(good, 0, 0, table));
        float ***const samples = table.Samples;
        const float value = table.At(1, 2, 2);
        for (const std::string &path : paths) {
            SCOPED_TRACE("path '" + path + "'");
            EXPECT_FALSE(loader.Load(path, 0, 0, table));
            EXPECT_EQ(table.Samples, samples);
            EXPECT_EQ(table.RecordCount, 2);
            EXPECT_EQ(table.RowCount, 3);
            EXPECT_EQ(table.ColumnCount, 3);
            EXPECT_EQ(table.At(1, 2, 2), value);
        }
    }
}

// Why a load failed, in the words of "Cannot read FILE: WHY". A name holding
// a NUL byte names nothing, although the system would read it up to the NUL.
TEST_F(DataFileTest, FileThatCannotBeReadSaysWhy)
{
    const std::string good = Write("good.dat", Formatted(2, 3, 3, false).Bytes);
    fs::create_directory(Dir / "folder");
    const std::string pipe = (Dir / "pipe").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string link = (Dir / "link").string();
    ASSERT_EQ(symlink(pipe.c_str(), link.c_str()), 0);
    struct WhyCase {
        std::string Path;
        const char *Why;
    };
    std::vector<WhyCase> cases = {
        {(Dir / "missing.dat").string(), "No such file or directory"},
        {"", "No such file or directory"},
        {good + std::string(1, '\0') + ".png", "No such file or directory"},
        {(Dir / "folder").string(), "Is a directory"},
        {pipe, "not a regular file"},
        {link, "not a regular file"},
        {"/dev/null", "not a regular file"},
        {good + "/x", "Not a directory"},
    };
    const std::string locked = Write("locked.dat", Formatted(2, 3, 3, false).Bytes);
    chmod(locked.c_str(), 0);
    if (geteuid() != 0) // the superuser reads it anyway
        cases.push_back({locked, "Permission denied"});
    for (const WhyCase &c : cases) {
        SampleTable table;
        String why;
        EXPECT_FALSE(DataFile::Load(c.Path, 0, 0, table, 2, nullptr, &why)) << "path '" << c.Path << "'";
        EXPECT_EQ(why, c.Why) << "path '" << c.Path << "'";
        EXPECT_EQ(table.Samples, nullptr);
    }
}

// The layout rule on its own, where files to match would be huge.
TEST(DataFileLayout, CountsStayWithinWhatTheFileHolds)
{
    struct LayoutCase {
        std::int64_t Length;
        int Rows, Columns;
        int Records;
    };
    const LayoutCase cases[] = {
        {17294, 100, 5, 3},
        {17328, 100, 5, 3},
        {10, 2, 2, 0},                          // shorter than 92 bytes: a negative count
        {std::int64_t(1) << 40, 1, 1, INT_MAX}, // a terabyte of 43-byte records: capped
        {std::int64_t(1) << 40, 0, 1, 0},
        {std::int64_t(1) << 40, 11, 0, 0},
        {std::int64_t(1) << 40, INT_MAX, INT_MAX, 0},
        {std::int64_t(1) << 40, INT_MIN, INT_MAX, 0},
        {INT64_MAX, INT_MIN, INT_MIN, 0},
    };
    for (const LayoutCase &c : cases) {
        const DataFile::Layout layout = DataFile::ComputeLayout(c.Length, c.Rows, c.Columns);
        EXPECT_EQ(layout.RecordCount, c.Records) << c.Length << " bytes, " << c.Rows << " x " << c.Columns;
        EXPECT_EQ(layout.RowCount, std::max(c.Rows, 0));
        EXPECT_EQ(layout.ColumnCount, std::max(c.Columns, 0));
    }
}

// ---- Bit for bit against the reference ---------------------------------------

// A well-formed file whose values span the float range and beyond.
std::string RandomFile(std::mt19937_64 &random, int records, int rows, int columns)
{
    std::string bytes = Header(rows, columns);
    for (int n = 0; n < records; ++n) {
        for (int j = 0; j < rows; ++j) {
            const double abscissa = double(random() % 200000) / 100.0 - 999.0;
            std::vector<double> values;
            for (int k = 1; k < columns; ++k) {
                const double mantissa = double(random() % 2000000) / 100000.0 - 10.0;
                const int exponent = int(random() % 100) - 52;
                values.push_back(mantissa * std::pow(10.0, exponent));
            }
            DataFileLayout::AppendRow(bytes, abscissa, values.data(), values.size());
        }
        if (n + 1 < records) bytes += Gap;
    }
    return bytes;
}

// A few random edits: byte flips, insertions and deletions that shift the
// layout, truncations, damaged count fields.
std::string Damage(std::mt19937_64 &random, std::string bytes)
{
    static const std::string alphabet = std::string("0123456789+-.eE \t\r\n\v\fx") + '\0';
    static const char *const pieces[] = {
        "1e",   "-",   ".",   "e+", "  ", "9999999999", "1e-45", "3.5e38", "00000000000000000000001",
        "\r\n", "1.e", "-.5", "+"};
    static const char *const fields[] = {"   1", "  -1", "   0", "abcd", "    ", "9999", " 1 1", "  20"};
    const int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const std::size_t at = random() % bytes.size();
        switch (random() % 6) {
        case 0:
            bytes[at] = alphabet[random() % alphabet.size()];
            break;
        case 1:
            bytes[at] = char(random() % 256);
            break;
        case 2:
            bytes.insert(at, pieces[random() % std::size(pieces)]);
            break;
        case 3:
            bytes.erase(at, 1 + random() % 50);
            break;
        case 4:
            bytes.resize(random() % 3 ? bytes.size() - random() % std::min<std::size_t>(bytes.size(), 200)
                                      : random() % std::min<std::size_t>(bytes.size(), 140));
            break;
        case 5:
            if (bytes.size() > std::size_t(DataFileLayout::FirstRecordOffset))
                bytes.replace(std::size_t(DataFileLayout::RowCountOffset + 4 * std::int64_t(random() % 2)), 4,
                              fields[random() % std::size(fields)]);
            break;
        }
    }
    return bytes;
}

TEST_F(DataFileTest, FastLoaderEqualsReferenceOnGeneratedAndDamagedFiles)
{
    struct Shape {
        int Records, Rows, Columns;
    };
    // 60 to 210 KB each, so that several threads get work.
    const Shape shapes[] = {{40, 50, 9}, {150, 30, 3}, {2000, 2, 2}, {1, 3000, 5}, {300, 8, 6}, {100, 10, 2}};
    std::mt19937_64 random(20240611);
    int index = 0;
    for (const Shape &shape : shapes) {
        const std::string original = RandomFile(random, shape.Records, shape.Rows, shape.Columns);
        for (int variant = 0; variant < 50; ++variant) {
            const std::string bytes = variant == 0 ? original : Damage(random, original);
            const std::string name = "random" + std::to_string(index++) + ".dat";
            SCOPED_TRACE(name + ": " + std::to_string(shape.Records) + " x " + std::to_string(shape.Rows) +
                         " x " + std::to_string(shape.Columns) + ", variant " + std::to_string(variant));
            const std::string path = Write(name, bytes);
            SampleTable reference;
            ASSERT_TRUE(ReferenceLoader::Load(path, 3, 4, reference));
            if (variant == 0) {
                ASSERT_EQ(reference.RecordCount, shape.Records);
            }
            for (unsigned threads : {1u, 3u, 8u}) {
                SCOPED_TRACE(std::to_string(threads) + " threads");
                SampleTable fast;
                ASSERT_TRUE(DataFile::Load(path, 3, 4, fast, threads));
                ASSERT_TRUE(SameTable(reference, fast));
            }
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    }
}

// One field of a laid-out row replaced by a text of the file's own form or
// one byte away from it: the abscissa, and a value in a middle column and in
// the last; the text may run on into what follows it. Rows laid out otherwise
// are read the general way, and either way the numbers are the reference's.
TEST_F(DataFileTest, FieldsNearTheFileFormLoadAsTheReferenceDoes)
{
    const char *const abscissae[] = {
        "   1.50",     "  -1.50",  "-999.99",  "9999.99", "   0.00", "  -0.00", " -12.25",
        "\t  1.50",    "  \t1.50", "  - 1.5",  " --1.50", "  1-.50", "12345.6", "   1.5e",
        "   1.5E",     "  1.500",  "   .500",  " 1 2.50", "  +1.50", "   1,50", "  1.5 0",
        "   1.50e+01", "   1.507", "   1.50-", "  01.50", "-1.5000",
    };
    const char *const values[] = {
        "  1.2345e+01",  " -1.2345e-01",   " +1.2345e+01", "  1.2345E-01", " -9.9999E+09", "\t 1.2345e+01",
        " \t1.2345e+01", "  1.2345e 01",   "  1.2345e*01", "  1.2345f+01", "  1,2345e+01", "  1.23a5e+01",
        "  1.2345e+0a",  "  12345e+012",   "- 1.2345e+01", "--1.2345e+01", "  1.2345e+1 ", " 1.2345e+015",
        "  1.2345e+017", "  1.2345e+01.5", "  0.0000e+00", " -0.0000e-99", "  9.9999e+38", "  3.4028e+38",
        "  1.4013e-45",  "  7.0065e-46",   "  1.1755e-38", "  1.6777e+07", "  1.6777e-13", "  8.3886e+06",
        "  9.9999e+99",  "  1.2345e-10",   "  1.2345e+10", "  1.2345e-11", "  1.2345e+11", "  1.2345e-22",
        "  1.2345e+22",  "  1.2345e-23",   "  1.2345e+23", "  9.9999e-05", " -5.0000e-01",
    };
    struct Case {
        std::string Text;
        int Column;
    };
    std::vector<Case> cases;
    for (const char *text : abscissae)
        cases.push_back({text, 0});
    for (const char *text : values)
        for (int column : {2, 3})
            cases.push_back({text, column});
    const int rows = 3, columns = 4;
    const std::int64_t rowLength = DataFileLayout::RowLength(columns);
    const std::string record = Row(1.5, {2.5e-3, -3.25e1, 4.0}) + Row(2.75, {-1.0e-5, 6.5e2, 7.125}) +
                               Row(3.0, {8.0e10, -9.5e-20, 1.0});
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE("\"" + c.Text + "\" in column " + std::to_string(c.Column));
        std::string body = record;
        body.replace(std::size_t(rowLength + (c.Column == 0 ? 0 : 7 + 12 * (c.Column - 1))), c.Text.size(),
                     c.Text);
        body.resize(record.size());
        const std::string path =
            Write("field" + std::to_string(index++) + ".dat", Header(rows, columns) + body + Gap + record);
        SampleTable reference;
        ASSERT_TRUE(ReferenceLoader::Load(path, 0, 0, reference));
        ASSERT_EQ(reference.RecordCount, 2);
        SampleTable fast;
        ASSERT_TRUE(DataFile::Load(path, 0, 0, fast, 1));
        EXPECT_TRUE(SameTable(reference, fast));
    }
}

// Numbers of every shape in one long record, among them many that lie on or
// next to a point halfway between two floats, where a quick conversion is
// most likely to round the wrong way.
TEST_F(DataFileTest, NumbersConvertExactlyAsTheReferenceDoes)
{
    std::mt19937_64 random(99);
    const int rows = 6, columns = 9999, count = rows * columns;
    std::string text = " "; // ends the column count
    char number[96];
    for (int i = 0; i < count; ++i) {
        const int kind = int(random() % 4);
        if (kind == 0) { // a halfway point, written with more or fewer digits
            float f;
            const std::uint32_t bits = std::uint32_t(random() % 0x7F7FFFFFu);
            std::memcpy(&f, &bits, sizeof f);
            const double halfway = (double(f) + double(std::nextafter(f, INFINITY))) / 2;
            std::snprintf(number, sizeof number, "%.*e", int(5 + random() % 20), halfway);
        } else if (kind == 1) { // digits and a point anywhere, with or without an exponent
            std::string digits;
            const int length = 1 + int(random() % 22);
            for (int d = 0; d < length; ++d)
                digits += char('0' + random() % 10);
            digits.insert(random() % (digits.size() + 1), ".");
            if (digits == ".") digits = "0";
            if (random() % 2) digits += (random() % 2 ? "e" : "E") + std::to_string(int(random() % 90) - 45);
            std::snprintf(number, sizeof number, "%s%s", random() % 3 ? "" : "-", digits.c_str());
        } else if (kind == 2) { // the file layout's own forms, any exponent
            std::snprintf(number, sizeof number, random() % 2 ? "%12.4e" : "%7.2f",
                          double(int64_t(random() % 2000001) - 1000000) *
                              std::pow(10.0, int(random() % 90) - 50));
        } else { // exactly representable values scaled into the quick ranges
            std::snprintf(number, sizeof number, "%.17g",
                          double(random() % (1ULL << 53)) * std::pow(10.0, -int(random() % 23)));
        }
        text += number;
        text += i % 7 ? " " : "\r\n";
    }
    // At least one record body long, less than two.
    text.resize(std::max(text.size(), std::size_t(rows * DataFileLayout::RowLength(columns))), ' ');
    const std::string path = Write("numbers.dat", Header(" 6  ", "9999") + text);
    SampleTable reference;
    ASSERT_TRUE(ReferenceLoader::Load(path, 0, 0, reference));
    ASSERT_EQ(reference.RecordCount, 1);
    ASSERT_EQ(reference.ColumnCount, columns);
    ASSERT_NE(reference.At(0, rows - 1, columns - 1), 0.0f); // every number was read
    SampleTable fast;
    ASSERT_TRUE(DataFile::Load(path, 0, 0, fast, 1));
    EXPECT_TRUE(SameTable(reference, fast));
}

// ---- Long runs of blanks and digits -------------------------------------------

// Damaged files that are one long run: every record starts inside the run and
// reads on to its end. The reference takes time that grows with the square of
// the run, so the runs here are long enough to span many blocks of the fast
// loader's run table, no longer.
TEST_F(DataFileTest, RecordsStartingInLongRunsLoadAsTheReferenceDoes)
{
    std::mt19937_64 random(4242);
    const auto digits = [&](std::size_t count) {
        std::string text(count, '0');
        for (char &c : text)
            c = char('0' + random() % 10);
        return text;
    };
    // Runs of one kind of byte after another, of lengths from a few bytes to
    // a few blocks, so that runs begin and end anywhere in a block.
    const auto patchwork = [&](std::size_t length) {
        static const char *const kinds[] = {" ", "\r\n", "0", "d", ".", "e-", "+", "-"};
        std::string text;
        while (text.size() < length) {
            const std::string kind = kinds[random() % std::size(kinds)];
            const std::size_t count = random() % 3 ? 1 + random() % 300 : 1 + random() % 9000;
            if (kind == "d")
                text += digits(count);
            else
                for (std::size_t i = 0; i < count && text.size() < length + 9000; i += kind.size())
                    text += kind;
        }
        return text;
    };
    struct RunCase {
        const char *Name;
        std::string Bytes;
    };
    const RunCase cases[] = {
        {"160 KB of blanks", Header(1, 1) + std::string(160000, ' ')},
        {"160 KB of blanks and line ends",
         Header(1, 1) + std::string(80000, ' ') + "\r\n\t\v\f" + std::string(80000, '\n') + "1.5"},
        {"60 KB of digits", Header(1, 1) + digits(60000)},
        {"60 KB of zeros, then digits and an exponent", Header(1, 1) + std::string(60000, '0') + "123e-5"},
        {"a point, then 60 KB of digits", Header(1, 1) + "0." + digits(60000)},
        {"60 KB of zeros in an exponent", Header(1, 1) + "2.5e-" + std::string(60000, '0') + "39"},
        {"blanks, then a long number",
         Header(1, 1) + std::string(30000, ' ') + "-" + digits(30000) + "e-29990"},
        {"blank count fields, then 70 KB of blanks before both counts",
         DataFileLayout::HeaderText("Test data") + std::string(70000, ' ') + "1\r\n" + digits(70000)},
        {"patchwork of runs, one number per record", Header(1, 1) + patchwork(100000)},
        {"patchwork of runs, six numbers per record", Header(2, 3) + patchwork(100000)},
    };
    int index = 0;
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = Write("run" + std::to_string(index++) + ".dat", c.Bytes);
        SampleTable reference;
        ASSERT_TRUE(ReferenceLoader::Load(path, 0, 0, reference));
        ASSERT_GT(reference.RecordCount, 900);
        for (unsigned threads : {1u, 4u}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            SampleTable fast;
            ASSERT_TRUE(DataFile::Load(path, 0, 0, fast, threads));
            EXPECT_TRUE(SameTable(reference, fast));
        }
    }
}

// The records are read block by block, a few KB beyond each block's last
// record included: damaged records near a block's end that read on further
// (blank runs, digit runs, shifted rows) must read on from the whole file,
// as the reference does. The files hold enough records for eight blocks per
// thread; runs of 1 to 20 KB land anywhere.
TEST_F(DataFileTest, RecordsReadingOnBeyondTheirBlockLoadAsTheReferenceDoes)
{
    std::mt19937_64 random(515);
    int index = 0;
    for (const int columns : {2, 5}) {
        std::string bytes = RandomFile(random, columns == 2 ? 6000 : 1500, 1, columns);
        for (int variant = 0; variant < 6; ++variant) {
            std::string damaged = bytes;
            for (int e = 0; e < 12; ++e) {
                const std::size_t at =
                    std::size_t(DataFileLayout::FirstRecordOffset) + random() % (damaged.size() - 200);
                const std::size_t length = 1000 + random() % 20000;
                switch (random() % 4) {
                case 0:
                    damaged.insert(at, std::string(length, ' '));
                    break;
                case 1:
                    damaged.insert(at, std::string(length, random() % 2 ? '7' : '0'));
                    break;
                case 2:
                    damaged.replace(at, std::min(length, damaged.size() - at), std::string(length, '\n'));
                    break;
                default:
                    damaged.erase(at, 1 + random() % 40); // every later record off its offset
                    break;
                }
            }
            const std::string path = Write("block" + std::to_string(index++) + ".dat", damaged);
            SCOPED_TRACE(path);
            SampleTable reference;
            ASSERT_TRUE(ReferenceLoader::Load(path, 0, 0, reference));
            for (unsigned threads : {1u, 2u, 3u, 5u}) {
                SCOPED_TRACE(std::to_string(threads) + " threads");
                SampleTable fast;
                ASSERT_TRUE(DataFile::Load(path, 0, 0, fast, threads));
                ASSERT_TRUE(SameTable(reference, fast));
            }
        }
    }
}

// TARNELL_THREADS, when it holds a whole number, sets the default thread
// count; otherwise the file's size does, from one thread on.
TEST(DataFileThreads, DefaultFollowsTheSettingOrTheFileSize)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    struct ThreadCase {
        const char *Setting; // nullptr: unset
        std::int64_t Length;
        unsigned Threads;
    };
    const ThreadCase cases[] = {
        {nullptr, 0, 1},
        {nullptr, 20000, 1},
        {nullptr, std::int64_t(1) << 40, cores},
        {"3", 20000, 3},
        {"1", std::int64_t(1) << 40, 1},
        {"100000", 20000, 256},
        {"0", 20000, 1},
        {"-2", 20000, 1},
        {"4x", 20000, 1},
        {"", std::int64_t(1) << 40, cores},
    };
    for (const ThreadCase &c : cases) {
        if (c.Setting)
            setenv("TARNELL_THREADS", c.Setting, 1);
        else
            unsetenv("TARNELL_THREADS");
        EXPECT_EQ(DataFile::DefaultThreads(c.Length), c.Threads)
            << "TARNELL_THREADS " << (c.Setting ? c.Setting : "unset") << ", " << c.Length << " bytes";
    }
    unsetenv("TARNELL_THREADS");
    // More bytes never mean fewer threads.
    unsigned previous = 1;
    for (std::int64_t length = 1; length < std::int64_t(1) << 36; length *= 3) {
        const unsigned threads = DataFile::DefaultThreads(length);
        EXPECT_GE(threads, previous) << length << " bytes";
        previous = threads;
    }
}

// Numbers whose correct rounding hangs on a digit far out, beyond runs of
// zeros many blocks long, or whose leading zeros and exponent cancel.
TEST_F(DataFileTest, LongNumbersRoundAsTheirExactValues)
{
    const std::string zeros(20000, '0');
    const std::string halfwayAfterOne = "1.000000059604644775390625"; // halfway between 1 and its successor
    const std::string halfDenormMin = "7.00649232162408535461864791644958065640130970938257885878534141944895"
                                      "541342930300743319094181060791015625e-46"; // 2^-150
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct LongNumber {
        std::string Text;
        float Value;
    };
    const std::vector<LongNumber> numbers = {
        {halfwayAfterOne + zeros, 1.0f}, // a tie: to even
        {halfwayAfterOne + zeros + "1", std::nextafter(1.0f, 2.0f)},
        {"16777217" + zeros + "e-20000", 16777216.0f},
        {"16777217" + zeros + "1e-20001", 16777218.0f},
        {"16777217." + zeros + "1", 16777218.0f},
        {"0." + zeros + "16777217e20008", 16777216.0f},
        {"-0." + zeros + "167772170" + zeros + "1e20008", -16777218.0f},
        {zeros + ".25" + zeros, 0.25f},
        {halfDenormMin.substr(0, 106) + zeros + halfDenormMin.substr(106), 0.0f},
        {halfDenormMin.substr(0, 106) + zeros + "1" + halfDenormMin.substr(106), tiny},
        {"1.5e" + zeros + "38", 1.5e38f},
        {"1.5e+" + zeros + "39", Inf},
        {"-1.5e-" + zeros + "45", -tiny},
        {"1e-" + std::string(30, '9'), 0.0f},
        {"0." + zeros + "1e+" + std::string(30, '9'), Inf},
        {"-" + zeros, -0.0f},
        {"-" + zeros + "e" + zeros + "1", -0.0f},
        {"0." + zeros + "1", 0.0f},
        {"3" + zeros, Inf},
    };
    std::string text = " ";
    for (std::size_t i = 0; i < numbers.size(); ++i)
        text += numbers[i].Text + (i % 3 ? " " : std::string(9000, ' ')); // long blank runs inside a record
    // One record whose first row holds the numbers; the rest of it stays zero.
    const int columns = int(numbers.size());
    const int rows = int(text.size() / std::size_t(DataFileLayout::RowLength(columns)));
    char fields[16];
    std::snprintf(fields, sizeof fields, "%4d%3d ", rows, columns);
    const std::string path = Write("long.dat", Header(std::string(fields, 4), fields + 4) + text);
    SampleTable expected = SampleTable::Build(1, rows, columns);
    for (int k = 0; k < columns; ++k)
        expected.Samples[0][0][k] = numbers[std::size_t(k)].Value;
    for (const Loader &loader : Loaders()) {
        SCOPED_TRACE(loader.Name);
        SampleTable table;
        ASSERT_TRUE(loader.Load(path, 0, 0, table));
        EXPECT_TRUE(SameTable(expected, table));
    }
}

// ---- Out of memory -----------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool UnderSanitizer = true;
#else
constexpr bool UnderSanitizer = false;
#endif

long VirtualSize()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) return std::atol(line.c_str() + 7) * 1024;
    return 0;
}

// Out-of-memory probes run in a fresh process of this program, started with
// the allocator's per-thread caches and extra arenas turned off: then every
// thread allocates from the one heap that the address-space limit governs,
// and the allocator's in-use total is exact, so it must come back to the same
// figure after a failed load.
enum ProbeOutcome { Completed, ThrewCleanly, TouchedTable, Leaked, Refused, OtherError, ProbeBroken };

// One attempt, in a child of the probe, with `extra` bytes of address space to
// spare.
ProbeOutcome ProbeOnce(const Loader &loader, const std::string &big, const std::string &small, long extra)
{
    try {
        throw std::bad_alloc(); // the unwinder's first-use allocations
    } catch (const std::bad_alloc &) {
    }
    {
        // Thread stacks are kept for reuse together with blocks the C
        // library allocates for them; have them made before measuring.
        std::vector<std::thread> threads;
        for (int i = 0; i < 3; ++i)
            threads.emplace_back([] {});
        for (std::thread &thread : threads)
            thread.join();
    }
    SampleTable table;
    if (!loader.Load(small, 0, 0, table)) // also the loaders' statics
        return ProbeBroken;
    float ***const samples = table.Samples;
    const std::size_t before = mallinfo2().uordblks;
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = rlim_t(VirtualSize() + extra);
    setrlimit(RLIMIT_AS, &limit);
    try {
        return loader.Load(big, 0, 0, table) ? Completed : Refused;
    } catch (const std::bad_alloc &) {
    } catch (...) {
        return OtherError;
    }
    // Measured once the exception object is gone.
    if (table.Samples != samples || table.RecordCount != 1 || table.ColumnCount != 3) return TouchedTable;
    return mallinfo2().uordblks == before ? ThrewCleanly : Leaked;
}

// The probe process: every limit from tight to ample, each in a child of its
// own so that memory freed by one attempt cannot serve the next. Writes how
// many attempts completed and how many threw.
int RunProbe(const char *request)
{
    std::istringstream in(request);
    std::size_t index = 0;
    std::string big, small, result;
    in >> index >> big >> small >> result;
    if (!in || index >= Loaders().size()) return 100 + ProbeBroken;
    int counts[ProbeBroken + 1] = {};
    for (long extra = 0; extra <= 16L << 20; extra += extra < 4L << 20 ? 128L << 10 : 1L << 20) {
        const pid_t child = fork();
        if (child == 0) _exit(ProbeOnce(Loaders()[index], big, small, extra));
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 100 + ProbeBroken;
        const int outcome = WEXITSTATUS(status);
        if (outcome != Completed && outcome != ThrewCleanly) {
            std::fprintf(stderr, "outcome %d with %ld bytes to spare\n", outcome, extra);
            return 100 + outcome;
        }
        ++counts[outcome];
    }
    std::ofstream(result) << counts[Completed] << ' ' << counts[ThrewCleanly];
    return 0;
}

const bool ProbeHook = [] {
    if (const char *request = std::getenv("TARNELL_OUT_OF_MEMORY_PROBE")) _exit(RunProbe(request));
    return false;
}();

// Under address-space limits from tight to ample, every load either completes
// or throws std::bad_alloc having freed all it took and left the table alone.
TEST_F(DataFileTest, OutOfMemoryLeavesTableUntouchedAndLeaksNothing)
{
    if (UnderSanitizer) GTEST_SKIP() << "address-space limits do not mix with the sanitizer's shadow memory";
    std::mt19937_64 random(7);
    const std::string big = Write("big.dat", RandomFile(random, 200, 100, 9)); // about 2 MB
    const std::string small = Write("small.dat", Header(1, 3) + Body("1 1e-40 2", 1, 3));
    const std::string result = (Dir / "result").string();
    for (std::size_t index = 0; index < Loaders().size(); ++index) {
        SCOPED_TRACE(Loaders()[index].Name);
        const std::string request =
            "TARNELL_OUT_OF_MEMORY_PROBE=" + std::to_string(index) + " " + big + " " + small + " " + result;
        const pid_t probe = fork();
        ASSERT_NE(probe, -1);
        if (probe == 0) {
            char tunables[] = "GLIBC_TUNABLES=glibc.malloc.tcache_count=0:glibc.malloc.arena_max=1";
            char *const environment[] = {tunables, const_cast<char *>(request.c_str()), nullptr};
            char name[] = "loader_tests";
            char *const arguments[] = {name, nullptr};
            execve("/proc/self/exe", arguments, environment);
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(probe, &status, 0), probe);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "100 + outcome; see the probe's message above";
        int completed = 0, threw = 0;
        std::ifstream(result) >> completed >> threw;
        EXPECT_GT(threw, 3);
        EXPECT_GT(completed, 0);
    }
}

} // namespace

// ---- Progress and cancel ----------------------------------------------------

// What a load's caller is told: reports from its own thread only, never going
// back, never past the file's length; a false answer at any report ends the
// load as a failed one with the table untouched (and nothing leaked, which
// the sanitizer build checks).
TEST_F(DataFileTest, ProgressComesFromTheCallerAndCancelLeavesTableUntouched)
{
    std::mt19937_64 random(20261226);
    const std::string path = Write("progress.dat", RandomFile(random, 600, 40, 6));
    const std::int64_t length = std::int64_t(fs::file_size(path));
    SampleTable reference;
    ASSERT_TRUE(ReferenceLoader::Load(path, 3, 4, reference));

    struct TCounting : TLoadProgress {
        std::thread::id Caller = std::this_thread::get_id();
        int Reports = 0, CancelAt = -1;
        std::int64_t Last = -1, Length = 0;
        bool Sound = true;
        bool Report(std::int64_t Done, std::int64_t Total) override
        {
            Sound = Sound && std::this_thread::get_id() == Caller && Done >= Last && Done <= Total &&
                    Total == Length;
            Last = Done;
            return Reports++ != CancelAt;
        }
    };
    struct TCase {
        unsigned Threads;
        int CancelAt; // -1: never
    };
    for (const TCase c : {TCase{1, -1}, TCase{4, -1}, TCase{1, 0}, TCase{4, 0}, TCase{1, 3}, TCase{4, 2}}) {
        SCOPED_TRACE(std::to_string(c.Threads) + " threads, cancel at report " + std::to_string(c.CancelAt));
        TCounting progress;
        progress.CancelAt = c.CancelAt;
        progress.Length = length;
        SampleTable table = SampleTable::Build(1, 1, 1);
        const bool loaded = DataFile::Load(path, 3, 4, table, c.Threads, &progress);
        EXPECT_TRUE(progress.Sound);
        if (c.CancelAt < 0) {
            ASSERT_TRUE(loaded);
            EXPECT_TRUE(SameTable(reference, table));
            EXPECT_GE(progress.Reports, 2);
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(progress.Reports, c.CancelAt + 1) << "reported on after the cancel";
            EXPECT_EQ(table.RecordCount, 1);
            EXPECT_EQ(table.ColumnCount, 1);
        }
    }
}
