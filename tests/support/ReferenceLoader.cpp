#include "ReferenceLoader.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

__extension__ typedef __int128 Wide;

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

// "%d", saturating beyond 32 bits. Leaves `value` alone when no integer is there.
void ReadInt(std::FILE *file, int &value)
{
    int c = getc_unlocked(file);
    while (IsSpace(c))
        c = getc_unlocked(file);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = getc_unlocked(file);
    }
    if (!IsDigit(c)) return;
    long long magnitude = 0;
    for (; IsDigit(c); c = getc_unlocked(file)) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > 1LL << 32) magnitude = 1LL << 32;
    }
    if (negative)
        value = magnitude >= -static_cast<long long>(INT_MIN) ? INT_MIN : static_cast<int>(-magnitude);
    else
        value = magnitude >= INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

// "%f" / "%e": white space, then [sign] digits [. [digits]] or [sign] . digits,
// then e|E [sign] digits when complete (otherwise the stream goes back to the
// e). False when no number starts here.
bool ReadFloat(std::FILE *file, float &value)
{
    std::string text;
    int c = getc_unlocked(file);
    while (IsSpace(c))
        c = getc_unlocked(file);
    if (c == '+' || c == '-') {
        text += static_cast<char>(c);
        c = getc_unlocked(file);
    }
    bool anyDigit = false;
    for (; IsDigit(c); c = getc_unlocked(file)) {
        text += static_cast<char>(c);
        anyDigit = true;
    }
    if (c == '.') {
        c = getc_unlocked(file);
        if (!anyDigit && !IsDigit(c)) return false;
        text += '.';
        for (; IsDigit(c); c = getc_unlocked(file)) {
            text += static_cast<char>(c);
            anyDigit = true;
        }
    }
    if (!anyDigit) return false;
    if (c == 'e' || c == 'E') {
        const off_t atE = ftello(file) - 1;
        std::string exponent(1, 'e');
        c = getc_unlocked(file);
        if (c == '+' || c == '-') {
            exponent += static_cast<char>(c);
            c = getc_unlocked(file);
        }
        if (IsDigit(c)) {
            for (; IsDigit(c); c = getc_unlocked(file))
                exponent += static_cast<char>(c);
            text += exponent;
        } else {
            fseeko(file, atE, SEEK_SET);
            c = EOF;
        }
    }
    if (c != EOF) ungetc(c, file);
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    value = strtof_l(text.c_str(), nullptr, cLocale);
    return true;
}

} // namespace

bool ReferenceLoader::Load(const String &path, int previousRowCount, int previousColumnCount,
                           SampleTable &table)
{
    // Only regular files: a folder opens as a stream on this system, and a
    // pipe would block the open.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const File file(std::fopen(path.c_str(), "r"));
    if (!file || fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const long long length = info.st_size;

    int rowCount = previousRowCount;
    int columnCount = previousColumnCount;
    fseeko(file.get(), 118, SEEK_SET);
    ReadInt(file.get(), rowCount);
    fseeko(file.get(), 122, SEEK_SET);
    ReadInt(file.get(), columnCount);

    // Counts below 1 are stored as 0; a record without rows or columns gets no
    // entry at all; a stride too large for 64 bits leaves no record.
    const int rows = rowCount < 1 ? 0 : rowCount;
    const int columns = columnCount < 1 ? 0 : columnCount;
    const Wide wideStride = static_cast<Wide>(rowCount) * (12 * static_cast<Wide>(columnCount) - 3) + 34;
    long long records = 0;
    long long stride = 0;
    if (wideStride <= INT64_MAX && wideStride >= INT64_MIN) {
        stride = static_cast<long long>(wideStride);
        records = (length - 126 + 34) / stride;
    }
    if (rows == 0 || columns == 0 || records < 0) records = 0;
    if (records > INT_MAX) records = INT_MAX;

    SampleTable loaded = SampleTable::Build(static_cast<int>(records), rows, columns);
    for (long long n = 0; n < records; ++n) {
        fseeko(file.get(), 126 + n * stride, SEEK_SET);
        bool reading = true;
        for (int j = 0; j < rows && reading; ++j)
            for (int k = 0; k < columns && reading; ++k)
                reading = ReadFloat(file.get(), loaded.Samples[n][j][k]);
    }
    if (std::ferror(file.get())) return false;
    table = std::move(loaded);
    return true;
}
