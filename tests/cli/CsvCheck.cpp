// csv-check DATA CSV FIRST-COLUMN LAST-COLUMN FIRST-RECORD LAST-RECORD:
// reads the data file's text by its layout on its own (no loader of the
// program's) and the CSV with a parser of its own, and checks that the CSV
// holds exactly the curves of those columns and records, every row of each
// record, each number the very float the file's text gives. Prints what
// differs first and exits 1; 0 when all agree.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Fail(const std::string &Why)
{
    std::fprintf(stderr, "csv-check: %s\n", Why.c_str());
    return 1;
}

std::string Slurp(const char *Path)
{
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A field of the fixed layout as strtof reads its text.
float Field(const std::string &Text, std::size_t At, std::size_t Width)
{
    return std::strtof(Text.substr(At, Width).c_str(), nullptr);
}

// One CSV line's cells; quoted cells may hold commas and doubled quotes.
std::vector<std::string> Cells(const std::string &Line)
{
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < Line.size(); ++i) {
        const char c = Line[i];
        if (quoted && c == '"' && i + 1 < Line.size() && Line[i + 1] == '"')
            cells.back() += '"', ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

bool Same(float A, float B)
{
    return std::memcmp(&A, &B, sizeof A) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 7) return Fail("usage: csv-check DATA CSV FIRST-COLUMN LAST-COLUMN FIRST-RECORD LAST-RECORD");
    const std::string data = Slurp(argv[1]), csv = Slurp(argv[2]);
    const int firstColumn = std::atoi(argv[3]), lastColumn = std::atoi(argv[4]);
    const int firstRecord = std::atoi(argv[5]), lastRecord = std::atoi(argv[6]);
    const long rows = std::atol(data.substr(118, 4).c_str()),
               numbers = std::atol(data.substr(122, 2).c_str());
    const std::size_t rowLength = std::size_t(12 * numbers - 3), stride = rows * rowLength + 34;
    const auto at = [&](int Record, long Row, int Column) {
        const std::size_t start = 126 + std::size_t(Record - 1) * stride + std::size_t(Row) * rowLength;
        return Column == 0 ? Field(data, start, 7)
                           : Field(data, start + 7 + 12 * std::size_t(Column - 1), 12);
    };
    std::istringstream lines(csv);
    std::string line;
    if (!std::getline(lines, line)) return Fail("no header");
    std::vector<std::string> want = {"横坐标"};
    for (int r = firstRecord; r <= lastRecord; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c)
            want.push_back("记录 " + std::to_string(r) + " 列 " + std::to_string(c));
    if (Cells(line) != want) return Fail("header: " + line);
    const int curves = lastColumn - firstColumn + 1;
    for (int r = firstRecord; r <= lastRecord; ++r)
        for (long row = 0; row < rows; ++row) {
            if (!std::getline(lines, line))
                return Fail("missing the row " + std::to_string(row + 1) + " of record " + std::to_string(r));
            const std::vector<std::string> cells = Cells(line);
            if (cells.size() != want.size()) return Fail("cells: " + line);
            if (!Same(std::strtof(cells[0].c_str(), nullptr), at(r, row, 0)))
                return Fail("abscissa: " + line);
            for (std::size_t k = 1; k < cells.size(); ++k) {
                const int record = firstRecord + int(k - 1) / curves;
                const int column = firstColumn + int(k - 1) % curves;
                if (record != r) {
                    if (!cells[k].empty()) return Fail("a value in another record's column: " + line);
                    continue;
                }
                char *end = nullptr;
                const float value = std::strtof(cells[k].c_str(), &end);
                if (cells[k].empty() || *end != '\0' || !Same(value, at(r, row, column)))
                    return Fail("record " + std::to_string(r) + " row " + std::to_string(row + 1) +
                                " column " + std::to_string(column) + ": " + cells[k]);
            }
        }
    if (std::getline(lines, line)) return Fail("a row too many: " + line);
    return 0;
}
