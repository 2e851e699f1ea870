#pragma once

// The loader benchmark's yardstick, shared by the benchmark (built with the
// program's allocator) and by a small program of its own built without it:
// what anyone would write in an afternoon. The file mapped, one std::thread
// per core over equal shares of the records, white space skipped by hand and
// each number converted with std::from_chars, into a table of arrays as the
// store holds them. Also the figures a first-load process prints.

#include "DataFileLayout.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace FromCharsLoader {

struct Table {
    int RecordCount = 0;
    int RowCount = 0;
    int ColumnCount = 0;
    float ***Samples = nullptr;
};

inline bool Load(const std::string &path, unsigned threads, Table &table)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    fstat(fd, &info);
    const std::size_t length = std::size_t(info.st_size);
    void *mapped = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) return false;
    const char *const text = static_cast<const char *>(mapped);
    const char *const end = text + length;
    int rows = 0, columns = 0;
    const char *p = text + DataFileLayout::RowCountOffset;
    while (*p == ' ')
        ++p;
    std::from_chars(p, end, rows);
    p = text + DataFileLayout::ColumnCountOffset;
    while (*p == ' ')
        ++p;
    std::from_chars(p, end, columns);
    const std::int64_t stride = DataFileLayout::Stride(rows, columns);
    const std::int64_t records =
        (std::int64_t(length) - DataFileLayout::FirstRecordOffset + DataFileLayout::GapLength) / stride;
    float ***samples = new float **[records];
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (std::int64_t r = records * t / threads; r < records * (t + 1) / threads; ++r) {
                const char *q = text + DataFileLayout::FirstRecordOffset + r * stride;
                samples[r] = new float *[rows];
                for (int j = 0; j < rows; ++j) {
                    float *row = samples[r][j] = new float[columns]();
                    for (int k = 0; k < columns; ++k) {
                        while (q < end && (*q == ' ' || *q == '\r' || *q == '\n'))
                            ++q;
                        q = std::from_chars(q, end, row[k]).ptr;
                    }
                }
            }
        });
    for (std::thread &worker : workers)
        worker.join();
    munmap(mapped, length);
    table.RecordCount = int(records);
    table.RowCount = rows;
    table.ColumnCount = columns;
    table.Samples = samples;
    return true;
}

inline long StatusKilobytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length + 1);
    return -1;
}

// One line for the benchmark that started the process: the seconds, the peak
// resident memory, what the load added to it, the float payload and the
// process before the load, the memory in MiB.
inline void PrintFigures(double seconds, long beforeKilobytes, double payloadBytes)
{
    const long after = StatusKilobytes("VmRSS:");
    const long peak = StatusKilobytes("VmHWM:");
    std::printf("%.6f %.3f %.3f %.3f %.3f\n", seconds, peak / 1024.0, (after - beforeKilobytes) / 1024.0,
                payloadBytes / 1048576.0, beforeKilobytes / 1024.0);
    std::fflush(stdout);
}

} // namespace FromCharsLoader
