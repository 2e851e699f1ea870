// The loader benchmark's yardstick in a process of its own, with the system's
// default allocator (this program links neither the program's allocator nor
// its small-array pool): one first load, its figures on one line.
//
//   loader_yardstick FILE THREADS

#include "FromCharsLoader.h"

#include <chrono>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 3) return 2;
    const long before = FromCharsLoader::StatusKilobytes("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    FromCharsLoader::Table store; // replaces an empty store
    const bool ok = FromCharsLoader::Load(argv[1], unsigned(std::atoi(argv[2])), store);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) return 1;
    FromCharsLoader::PrintFigures(
        seconds, before, double(store.RecordCount) * store.RowCount * store.ColumnCount * sizeof(float));
    _exit(0); // the arrays are left to the end of the process, as the program leaves its store
}
