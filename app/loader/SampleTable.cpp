#include "SampleTable.h"

#include <algorithm>
#include <utility>

SampleTable::SampleTable(SampleTable &&other) noexcept
    : RecordCount(std::exchange(other.RecordCount, 0)), RowCount(std::exchange(other.RowCount, 0)),
      ColumnCount(std::exchange(other.ColumnCount, 0)), Samples(std::exchange(other.Samples, nullptr))
{
}

SampleTable &SampleTable::operator=(SampleTable &&other) noexcept
{
    if (this != &other) {
        Release();
        RecordCount = std::exchange(other.RecordCount, 0);
        RowCount = std::exchange(other.RowCount, 0);
        ColumnCount = std::exchange(other.ColumnCount, 0);
        Samples = std::exchange(other.Samples, nullptr);
    }
    return *this;
}

SampleTable::~SampleTable()
{
    Release();
}

SampleTable SampleTable::Build(int recordCount, int rowCount, int columnCount)
{
    SampleTable table;
    table.RecordCount = std::max(recordCount, 0);
    table.RowCount = std::max(rowCount, 0);
    table.ColumnCount = std::max(columnCount, 0);
    // Records are added one by one so that a failed allocation releases
    // exactly what was built.
    const int records = table.RecordCount;
    table.Samples = new float **[records];
    table.RecordCount = 0;
    try {
        for (int r = 0; r < records; ++r) {
            float **rows = new float *[table.RowCount];
            int built = 0;
            try {
                for (; built < table.RowCount; ++built)
                    rows[built] = new float[table.ColumnCount]();
            } catch (...) {
                for (int j = 0; j < built; ++j)
                    delete[] rows[j];
                delete[] rows;
                throw;
            }
            table.Samples[r] = rows;
            table.RecordCount = r + 1;
        }
    } catch (...) {
        table.Release();
        throw;
    }
    return table;
}

void SampleTable::Release() noexcept
{
    if (Samples) {
        for (int r = 0; r < RecordCount; ++r) {
            for (int j = 0; j < RowCount; ++j)
                delete[] Samples[r][j];
            delete[] Samples[r];
        }
        delete[] Samples;
    }
    Samples = nullptr;
    RecordCount = RowCount = ColumnCount = 0;
}
