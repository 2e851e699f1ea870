#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The fixed layout of the data files, the one place that names it: the loader
// reads by it, and the data generator, the random sessions' files, the tests
// and the benchmarks write by it.
//
//   0     118 bytes of free header text
//   118   the rows per record, a decimal integer ("%4d" when written)
//   122   the numbers per row, the abscissa included ("%2d" and CR LF)
//   126   record 1: its rows, each an abscissa "%7.2f", one "%12.4e" per
//         value and CR LF; then a 34-byte gap, then record 2, and so on; the
//         last record needs no gap
namespace DataFileLayout {

constexpr std::int64_t HeaderLength = 118;
constexpr std::int64_t RowCountOffset = 118;
constexpr std::int64_t ColumnCountOffset = 122;
constexpr std::int64_t FirstRecordOffset = 126;
constexpr std::int64_t GapLength = 34;
constexpr int AbscissaWidth = 7;
constexpr int ValueWidth = 12;

// One row with its CR LF: 7 + 12 x (columns - 1) + 2.
constexpr std::int64_t RowLength(std::int64_t columns)
{
    return ValueWidth * columns - 3;
}
constexpr std::int64_t Stride(std::int64_t rows, std::int64_t columns)
{
    return rows * RowLength(columns) + GapLength;
}

// ---- Writing ---------------------------------------------------------------

// The header text cut or padded with blanks to its 118 bytes, the last two of
// which are a CR LF.
inline std::string HeaderText(std::string_view text)
{
    std::string header(text.substr(0, std::size_t(HeaderLength) - 2));
    header.resize(std::size_t(HeaderLength) - 2, ' ');
    return header + "\r\n";
}

// The two count fields as written: "%4d%2d" and CR LF.
inline std::string CountFields(long long rows, long long columns)
{
    char fields[64];
    std::snprintf(fields, sizeof fields, "%4lld%2lld\r\n", rows, columns);
    return fields;
}

inline std::string Header(std::string_view text, long long rows, long long columns)
{
    return HeaderText(text) + CountFields(rows, columns);
}

// Appends one row; `values` are the ColumnCount - 1 values after the abscissa.
inline void AppendRow(std::string &out, double abscissa, const double *values, std::size_t count)
{
    char field[64];
    out.append(field, std::size_t(std::snprintf(field, sizeof field, "%7.2f", abscissa)));
    for (std::size_t k = 0; k < count; ++k)
        out.append(field, std::size_t(std::snprintf(field, sizeof field, "%12.4e", values[k])));
    out += "\r\n";
}

// The gap after a record: `text` cut or padded to 32 bytes, and CR LF.
inline std::string GapLine(std::string_view text)
{
    std::string gap(text.substr(0, std::size_t(GapLength) - 2));
    gap.resize(std::size_t(GapLength) - 2, ' ');
    return gap + "\r\n";
}

} // namespace DataFileLayout
