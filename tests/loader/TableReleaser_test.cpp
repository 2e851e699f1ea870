#include "TableReleaser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <thread>
#include <vector>

namespace {

struct Shape {
    int Records, Rows, Columns;
};
const Shape Shapes[] = {{0, 0, 0}, {1, 1, 1}, {300, 50, 9}, {3, 2000, 2}, {5000, 1, 3}, {2, 0, 4}};

void HandOver(const Shape &shape)
{
    SampleTable table = SampleTable::Build(shape.Records, shape.Rows, shape.Columns);
    TableReleaser::Release(std::move(table));
    EXPECT_EQ(table.Samples, nullptr);
    EXPECT_EQ(table.RecordCount, 0);
    EXPECT_EQ(table.RowCount, 0);
    EXPECT_EQ(table.ColumnCount, 0);
}

// A table handed over leaves its owner empty at once and is freed afterwards:
// the allocator's in-use total comes back to what it was. Chunks kept in a
// thread's cache count as in use, so ctest turns the caches off.
TEST(TableReleaser, TakesTablesAtOnceAndFreesThemAll)
{
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    if (!tunables || !std::strstr(tunables, "tcache_count=0"))
        GTEST_SKIP() << "needs GLIBC_TUNABLES=glibc.malloc.tcache_count=0, as ctest sets it";
    for (const Shape &shape : Shapes) // the thread and its queue
        HandOver(shape);
    TableReleaser::WaitUntilIdle();
    const std::size_t before = mallinfo2().uordblks;
    for (int round = 0; round < 3; ++round)
        for (const Shape &shape : Shapes)
            HandOver(shape);
    TableReleaser::WaitUntilIdle();
    EXPECT_EQ(mallinfo2().uordblks, before);
}

// Tables handed over from several threads at once (for the thread checks).
TEST(TableReleaser, TablesFromSeveralThreads)
{
    std::vector<std::thread> handing;
    for (int t = 0; t < 4; ++t)
        handing.emplace_back([] {
            for (const Shape &shape : Shapes)
                HandOver(shape);
        });
    for (std::thread &thread : handing)
        thread.join();
    TableReleaser::WaitUntilIdle();
}

} // namespace
