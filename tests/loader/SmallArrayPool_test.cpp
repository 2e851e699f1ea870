// The programs' array new and delete (memory/SmallArrayPool.cpp), linked into
// this test of its own.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

// Arrays of every small size and some larger ones: each its own place, none
// overlapping another, aligned to 16 bytes whenever the size is a multiple of
// 16 (to 8 otherwise), and holding what was written until deleted.
TEST(SmallArrayPool, ArraysOfEverySizeAreDistinctAlignedAndKeepTheirBytes)
{
    std::mt19937_64 random(77);
    struct Array {
        unsigned char *Bytes;
        std::size_t Size;
        unsigned char Fill;
    };
    std::vector<Array> arrays;
    for (int round = 0; round < 20000; ++round) {
        const std::size_t size = round % 5 ? random() % 80 : random() % 400;
        Array array{new unsigned char[size], size, static_cast<unsigned char>(random())};
        const auto at = reinterpret_cast<std::uintptr_t>(array.Bytes);
        EXPECT_EQ(at % (size > 0 && size % 16 == 0 ? 16 : 8), 0u) << size << " bytes at " << at;
        std::memset(array.Bytes, array.Fill, size);
        arrays.push_back(array);
        if (random() % 3 == 0) { // delete one at random, so that freed blocks are reused
            const std::size_t i = random() % arrays.size();
            for (std::size_t b = 0; b < arrays[i].Size; ++b)
                ASSERT_EQ(arrays[i].Bytes[b], arrays[i].Fill) << arrays[i].Size << " bytes, byte " << b;
            delete[] arrays[i].Bytes;
            arrays[i] = arrays.back();
            arrays.pop_back();
        }
    }
    std::set<std::pair<std::uintptr_t, std::size_t>> places;
    for (const Array &array : arrays) {
        for (std::size_t b = 0; b < array.Size; ++b)
            ASSERT_EQ(array.Bytes[b], array.Fill) << array.Size << " bytes, byte " << b;
        places.insert({reinterpret_cast<std::uintptr_t>(array.Bytes), std::max<std::size_t>(array.Size, 1)});
    }
    EXPECT_EQ(places.size(), arrays.size());
    std::uintptr_t end = 0;
    for (const auto &[at, size] : places) {
        EXPECT_GE(at, end) << "arrays overlap";
        end = at + size;
    }
    for (const Array &array : arrays)
        delete[] array.Bytes;
}

// Rows made on some threads and deleted on another, as the store's are, come
// back to later threads: a second round of the same takes no new memory.
TEST(SmallArrayPool, RowsFreedOnAnotherThreadAreReused)
{
    constexpr int Threads = 4, RowsPerThread = 200000;
    std::vector<float *> rows(std::size_t(Threads) * RowsPerThread);
    std::set<float *> first;
    for (int round = 0; round < 2; ++round) {
        std::vector<std::thread> makers;
        for (int t = 0; t < Threads; ++t)
            makers.emplace_back([&rows, t] {
                for (int i = 0; i < RowsPerThread; ++i)
                    rows[std::size_t(t) * RowsPerThread + std::size_t(i)] = new float[9];
            });
        for (std::thread &maker : makers)
            maker.join();
        if (round == 0)
            first.insert(rows.begin(), rows.end());
        else {
            std::size_t reused = 0;
            for (float *row : rows)
                reused += first.count(row);
            EXPECT_GT(reused, rows.size() * 9 / 10);
        }
        std::thread([&rows] {
            for (float *row : rows)
                delete[] row;
        }).join();
    }
}

} // namespace
