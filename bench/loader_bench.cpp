// Times the whole load of a data file of about 200 MB (records of 1000 rows,
// ColumnCount 9), from opening the file to the filled table, for the
// straightforward reference loader and for the real loader on one thread and
// on every core; then prints the throughputs, their ratios, the goals, and the
// peak memory of each loader relative to the table it builds. Last, the real
// loader on damaged files that are one long run of blanks or of digits after
// counts of 1 and 1, where every record starts inside the run: their times
// must grow with the length of the run, not with its square.
//
//   loader_bench [--size-mb N] [--run-mb N] [Google Benchmark flags]

#include "DataFile.h"
#include "DataFileLayout.h"
#include "ReferenceLoader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Rows = 1000;
constexpr int Columns = 9; // the abscissa and eight values
constexpr std::int64_t Stride = DataFileLayout::Stride(Rows, Columns);

std::string FilePath;
std::int64_t FileSize = 0;
unsigned Cores = 1;

// Values as an instrument would write them: smooth curves whose magnitudes
// span a few decades, with some noise; every row within its fixed width.
bool Generate(const std::string &path, std::int64_t targetBytes)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::vector<char> buffer(std::size_t(1) << 22);
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    std::string text =
        DataFileLayout::Header("Loader benchmark data\r\n1000 rows of 8 values per record", Rows, Columns);
    const std::int64_t records = std::max<std::int64_t>(
        1, (targetBytes - DataFileLayout::FirstRecordOffset + DataFileLayout::GapLength) / Stride);
    std::uint64_t state = 12345;
    const auto uniform = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) * 0x1p-53;
    };
    double values[Columns - 1];
    for (std::int64_t n = 0; n < records; ++n) {
        double scale[Columns], frequency[Columns];
        for (int k = 1; k < Columns; ++k) {
            scale[k] = std::pow(10.0, -6.0 + 6.0 * uniform());
            frequency[k] = 0.005 + 0.05 * uniform();
        }
        for (int j = 0; j < Rows; ++j) {
            const double x = 0.75 * j;
            for (int k = 1; k < Columns; ++k)
                values[k - 1] = scale[k] * (std::sin(frequency[k] * x + k) + 0.05 * (uniform() - 0.5));
            DataFileLayout::AppendRow(text, x, values, Columns - 1);
        }
        if (n + 1 < records) text += DataFileLayout::GapLine("------------- gap --------------");
        std::fwrite(text.data(), 1, text.size(), file);
        text.clear();
    }
    const bool ok = std::ferror(file) == 0;
    return std::fclose(file) == 0 && ok;
}

// Counts of 1 and 1, then `fill` to `runBytes`.
bool GenerateRun(const std::string &path, std::int64_t runBytes, char fill)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const std::string header = DataFileLayout::Header("Loader benchmark: one long run", 1, 1);
    std::fputs(header.c_str(), file);
    std::string run(std::size_t(runBytes), fill);
    if (fill != ' ') // digits, but not all alike
        for (std::size_t i = 0; i < run.size(); ++i)
            run[i] = char('0' + (i * 7 + i / 13) % 10);
    std::fwrite(run.data(), 1, run.size(), file);
    const bool ok = std::ferror(file) == 0;
    return std::fclose(file) == 0 && ok;
}

// The fastest of a few loads of `path` on `threads` threads, in seconds; a
// negative time when the load fails.
double BestLoadSeconds(const std::string &path, unsigned threads)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        SampleTable table;
        const auto start = std::chrono::steady_clock::now();
        if (!DataFile::Load(path, 0, 0, table, threads)) return -1;
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(table.Samples);
    }
    return best;
}

struct Variant {
    std::string Name;
    std::function<bool(SampleTable &)> Load;
};

std::vector<Variant> Variants()
{
    return {
        {"reference", [](SampleTable &t) { return ReferenceLoader::Load(FilePath, 0, 0, t); }},
        {"fast/1 thread", [](SampleTable &t) { return DataFile::Load(FilePath, 0, 0, t, 1); }},
        {"fast/" + std::to_string(Cores) + " threads",
         [](SampleTable &t) { return DataFile::Load(FilePath, 0, 0, t, Cores); }},
    };
}

// The fastest single load of each variant, besides the framework's mean.
std::map<std::string, double> BestSeconds;

void RunLoad(benchmark::State &state, const Variant &variant)
{
    double &best = BestSeconds.try_emplace(variant.Name, 1e9).first->second;
    for (auto _ : state) {
        SampleTable table;
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = variant.Load(table);
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!loaded) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(table.Samples);
        state.PauseTiming(); // releasing the table is not part of the load
        table.Release();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * FileSize);
}

// Collects the mean real time per iteration of every run.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> Seconds;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.iterations > 0 && run.run_type == Run::RT_Iteration)
                Seconds[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

long StatusKilobytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length + 1);
    return -1;
}

struct Memory {
    double PeakMB = 0, StoreMB = 0;
};

// Peak resident memory during one load and the size of the finished table,
// both beyond what the process held before, measured in a child of its own.
bool MeasureMemory(const Variant &variant, Memory &memory)
{
    int channel[2];
    if (pipe(channel) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const long before = StatusKilobytes("VmRSS:");
        SampleTable table;
        const bool ok = variant.Load(table);
        const Memory measured{(StatusKilobytes("VmHWM:") - before) / 1024.0,
                              (StatusKilobytes("VmRSS:") - before) / 1024.0};
        const bool written = ok && write(channel[1], &measured, sizeof measured) == ssize_t(sizeof measured);
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    const bool read = child > 0 && ::read(channel[0], &memory, sizeof memory) == ssize_t(sizeof memory);
    close(channel[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    double sizeMB = 200;
    double runMB = 16;
    std::vector<char *> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size-mb") == 0 && i + 1 < argc)
            sizeMB = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--run-mb") == 0 && i + 1 < argc)
            runMB = std::atof(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());

    Cores = std::max(1u, std::thread::hardware_concurrency());
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnell-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path dir = pattern;
    FilePath = (dir / "bench.dat").string();
    if (!Generate(FilePath, std::int64_t(sizeMB * 1e6))) {
        std::fprintf(stderr, "cannot write %s\n", FilePath.c_str());
        return 1;
    }
    FileSize = std::int64_t(std::filesystem::file_size(FilePath));
    std::printf(
        "file: %.1f MB, %lld records of %d rows x %d numbers, %u cores\n\n", FileSize / 1e6,
        (long long)((FileSize - DataFileLayout::FirstRecordOffset + DataFileLayout::GapLength) / Stride),
        Rows, Columns, Cores);

    // Memory first, while this process holds nothing from earlier loads.
    const std::vector<Variant> variants = Variants();
    std::vector<Memory> memory(variants.size());
    std::vector<bool> measured(variants.size());
    for (std::size_t i = 0; i < variants.size(); ++i)
        measured[i] = MeasureMemory(variants[i], memory[i]);

    {
        // The figures mean something only if every record is read to its end
        // and both loaders agree.
        SampleTable fast, reference;
        if (!DataFile::Load(FilePath, 0, 0, fast, Cores) ||
            !ReferenceLoader::Load(FilePath, 0, 0, reference)) {
            std::fprintf(stderr, "cannot load %s\n", FilePath.c_str());
            return 1;
        }
        bool same = fast.RecordCount == reference.RecordCount && fast.RowCount == Rows &&
                    fast.ColumnCount == Columns && reference.RowCount == Rows &&
                    reference.ColumnCount == Columns;
        for (int r = 0; same && r < fast.RecordCount; ++r) {
            same = fast.At(r, Rows - 1, 0) == float(0.75 * (Rows - 1));
            for (int j = 0; same && j < Rows; ++j)
                same = std::memcmp(fast.Samples[r][j], reference.Samples[r][j], sizeof(float) * Columns) == 0;
        }
        if (!same) {
            std::fprintf(stderr, "the loaders disagree, or a record was not read to its end\n");
            return 1;
        }
        std::printf("both loaders read every record to its end and agree bit for bit\n\n");
    }
    for (const Variant &variant : variants)
        benchmark::RegisterBenchmark(variant.Name.c_str(), RunLoad, variant)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto speed = [&](const std::string &name) {
        const auto found = reporter.Seconds.find(name);
        return found == reporter.Seconds.end() ? 0.0 : FileSize / 1e6 / found->second;
    };
    const double reference = speed(variants[0].Name);
    const double one = speed(variants[1].Name);
    const double all = speed(variants[2].Name);
    const auto best = [&](const std::string &name) {
        const auto found = BestSeconds.find(name);
        return found == BestSeconds.end() ? 0.0 : FileSize / 1e6 / found->second;
    };
    std::printf(
        "\nthroughput in MB/s, mean of the runs: reference %.0f, fast on 1 thread %.0f, on %u threads %.0f\n",
        reference, one, Cores, all);
    std::printf(
        "throughput in MB/s, fastest run:      reference %.0f, fast on 1 thread %.0f, on %u threads %.0f\n",
        best(variants[0].Name), best(variants[1].Name), Cores, best(variants[2].Name));
    std::printf("goals, on the means:\n");
    if (reference > 0 && one > 0 && all > 0) {
        const double allGoal = std::min(0.7 * Cores * one, 3000.0);
        std::printf("1 thread: %.0f MB/s (goal >= 800): %s; %.1f x the reference (goal >= 5): %s\n", one,
                    one >= 800 ? "met" : "MISSED", one / reference, one / reference >= 5 ? "met" : "MISSED");
        std::printf(
            "%u threads: %.0f MB/s, %.1f x one thread, %.1f x the reference (goal >= %.0f MB/s): %s\n", Cores,
            all, all / one, all / reference, allGoal, all >= allGoal ? "met" : "MISSED");
    }
    std::printf("\npeak memory beyond the process before the load (file: %.1f MB):\n", FileSize / 1e6);
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (!measured[i]) {
            std::printf("  %-16s not measured\n", variants[i].Name.c_str());
            continue;
        }
        // The reference streams the file; the real loader maps all of it.
        const double mapped = i == 0 ? 0.0 : FileSize / 1048576.0;
        const double ratio = (memory[i].PeakMB - mapped) / memory[i].StoreMB;
        std::printf("  %-16s peak %7.1f MB, finished table %7.1f MB: (peak - %s) / table = %.2f%s\n",
                    variants[i].Name.c_str(), memory[i].PeakMB, memory[i].StoreMB, i == 0 ? "0" : "file",
                    ratio,
                    i == 0         ? ""
                    : ratio <= 1.3 ? " (goal <= 1.3: met)"
                                   : " (goal <= 1.3: MISSED)");
    }

    // A quarter of the run and the whole of it: a linear loader takes about
    // four times as long for the whole, a quadratic one sixteen times.
    std::printf("\nlong runs after counts 1 and 1 (every record starts inside the run), fastest of 3:\n");
    const std::string runPath = (dir / "run.dat").string();
    for (const char fill : {' ', '7'}) {
        for (const double mb : {runMB / 4, runMB}) {
            if (!GenerateRun(runPath, std::int64_t(mb * 1e6), fill)) {
                std::fprintf(stderr, "cannot write %s\n", runPath.c_str());
                return 1;
            }
            const double one = BestLoadSeconds(runPath, 1);
            const double all = BestLoadSeconds(runPath, Cores);
            std::printf("  %-6s %5.1f MB: %8.1f ms on 1 thread, %8.1f ms on %u threads\n",
                        fill == ' ' ? "blanks" : "digits", mb, one * 1e3, all * 1e3, Cores);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
