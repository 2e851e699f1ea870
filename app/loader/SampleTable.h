#pragma once

// A three-level table of samples (record, row, column), each level allocated
// with array new. It owns its arrays until ownership moves to the main window.
class SampleTable {
  public:
    int RecordCount = 0;
    int RowCount = 0;
    int ColumnCount = 0;
    float ***Samples = nullptr;

    SampleTable() = default;
    SampleTable(const SampleTable &) = delete;
    SampleTable &operator=(const SampleTable &) = delete;
    SampleTable(SampleTable &&other) noexcept;
    SampleTable &operator=(SampleTable &&other) noexcept;
    ~SampleTable();

    // The complete shape, every value zero. Counts below 1 give no entries at
    // that level. On out-of-memory nothing stays allocated and std::bad_alloc
    // propagates.
    static SampleTable Build(int recordCount, int rowCount, int columnCount);

    // Record by record, each row in order and then its row table, and finally
    // the record table; leaves the table empty.
    void Release() noexcept;

    float At(int r, int j, int k) const { return Samples[r][j][k]; }
};
