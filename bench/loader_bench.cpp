// The loader as users meet it: a first load in a fresh process (the allocator
// holds nothing yet), timed from opening the file to the store replaced, for
// generated files of about 200 MB and 2 GB (records of 1000 rows, ColumnCount
// 9), on one thread and on every core. Each figure comes from a process of
// its own, three times over; printed are MB/s, the peak resident memory, the
// store's bytes (the resident memory it adds) and its float payload, and the
// same for a straightforward parallel std::from_chars loader written here as
// the yardstick, and for a reload that replaces the store of a first load.
// Then, labelled warm, repeated loads in one process (where
// the allocator already holds the memory), the reference loader, and the
// loader on damaged files that are one long run of blanks or digits, whose
// times must grow with the length of the run, not with its square.
//
//   loader_bench [--sizes-mb 200,2000] [--run-mb N] [--no-warm] [Google Benchmark flags]
//
// The files are written to a scratch folder under TMPDIR (default /tmp) and
// deleted at the end.

#include "DataFile.h"
#include "DataFileLayout.h"
#include "FromCharsLoader.h"
#include "ReferenceLoader.h"
#include "TRunTimes.h"
#include "TableReleaser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int Rows = 1000;
constexpr int Columns = 9; // the abscissa and eight values
constexpr std::int64_t Stride = DataFileLayout::Stride(Rows, Columns);

unsigned Cores = 1;
// The yardstick built without the program's allocator, beside this program.
std::string YardstickPath;

// ---- Files -------------------------------------------------------------------

// One record of values as an instrument would write them: smooth curves whose
// magnitudes span a few decades, with some noise; every row within its fixed
// width. Each record has a seed of its own, so that records can be written
// in any order.
void AppendRecord(std::string &text, std::int64_t n)
{
    std::uint64_t state = 12345 + 0x9e3779b97f4a7c15ULL * std::uint64_t(n);
    const auto uniform = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) * 0x1p-53;
    };
    double scale[Columns], frequency[Columns], values[Columns - 1];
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
}

// The records are of one length, so each thread writes its share in place.
bool Generate(const std::string &path, std::int64_t targetBytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::int64_t records = std::max<std::int64_t>(
        1, (targetBytes - DataFileLayout::FirstRecordOffset + DataFileLayout::GapLength) / Stride);
    const std::string header =
        DataFileLayout::Header("Loader benchmark data\r\n1000 rows of 8 values per record", Rows, Columns);
    std::atomic<bool> ok = pwrite(fd, header.data(), header.size(), 0) == ssize_t(header.size());
    std::atomic<std::int64_t> next{0};
    std::vector<std::thread> writers;
    for (unsigned t = 0; t < Cores; ++t)
        writers.emplace_back([&] {
            std::string text;
            for (std::int64_t n; (n = next.fetch_add(1)) < records;) {
                text.clear();
                AppendRecord(text, n);
                if (n + 1 < records) text += DataFileLayout::GapLine("------------- gap --------------");
                const off_t at = off_t(DataFileLayout::FirstRecordOffset + n * Stride);
                if (pwrite(fd, text.data(), text.size(), at) != ssize_t(text.size())) ok = false;
            }
        });
    for (std::thread &writer : writers)
        writer.join();
    return close(fd) == 0 && ok;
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

// ---- One first load in a process of its own ------------------------------------

struct FirstLoad {
    double Seconds = 0;
    double PeakMiB = 0;    // the whole process at its peak
    double StoreMiB = 0;   // resident memory the finished store adds
    double PayloadMiB = 0; // its floats
    double BeforeMiB = 0;  // the process before the load
};

// The child's side: loads once, replaces an empty store with the result and
// prints the figures. Its exit skips freeing the store, as the program does.
int RunFirstLoad(const std::string &path, unsigned threads, const std::string &kind)
{
    SampleTable store; // the store the load replaces, as the main window holds it
    // A reload replaces the store of a first load, whose arrays go to the
    // releasing thread as the main window's replace hands them over.
    if (kind == "reload" && !DataFile::Load(path, 0, 0, store, threads)) return 1;
    const long before = FromCharsLoader::StatusKilobytes("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    SampleTable loaded;
    bool ok = false;
    if (kind == "from_chars") {
        FromCharsLoader::Table table;
        ok = FromCharsLoader::Load(path, threads, table);
        loaded.RecordCount = table.RecordCount;
        loaded.RowCount = table.RowCount;
        loaded.ColumnCount = table.ColumnCount;
        loaded.Samples = table.Samples;
    } else
        ok = DataFile::Load(path, 0, 0, loaded, threads);
    TableReleaser::Release(std::exchange(store, std::move(loaded)));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) return 1;
    FromCharsLoader::PrintFigures(
        seconds, before, double(store.RecordCount) * store.RowCount * store.ColumnCount * sizeof(float));
    _exit(0);
}

// Starts this program afresh for one first load and reads its figures.
bool MeasureFirstLoad(const std::string &path, unsigned threads, const std::string &kind, FirstLoad &result)
{
    int channel[2];
    if (pipe(channel) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        dup2(channel[1], 1);
        close(channel[0]);
        close(channel[1]);
        const std::string threadText = std::to_string(threads);
        if (kind == "from_chars/system")
            execl(YardstickPath.c_str(), "loader_yardstick", path.c_str(), threadText.c_str(),
                  static_cast<char *>(nullptr));
        else
            execl("/proc/self/exe", "loader_bench", "--first-load", path.c_str(), threadText.c_str(),
                  kind.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    std::string output;
    char buffer[256];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, std::size_t(got));
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    std::istringstream in(output);
    in >> result.Seconds >> result.PeakMiB >> result.StoreMiB >> result.PayloadMiB >> result.BeforeMiB;
    return bool(in);
}

struct Summary {
    std::vector<double> Speeds; // MB/s of each run
    FirstLoad Best;
};

Summary MeasureRuns(const std::string &path, std::int64_t size, unsigned threads, const std::string &kind,
                    int runs)
{
    Summary summary;
    for (int i = 0; i < runs; ++i) {
        FirstLoad load;
        if (!MeasureFirstLoad(path, threads, kind, load)) {
            std::fprintf(stderr, "first load (%s, %u threads) failed\n", kind.c_str(), threads);
            continue;
        }
        summary.Speeds.push_back(double(size) / 1e6 / load.Seconds);
        if (summary.Speeds.size() == 1 || load.Seconds < summary.Best.Seconds) summary.Best = load;
    }
    std::sort(summary.Speeds.begin(), summary.Speeds.end());
    return summary;
}

double Median(const std::vector<double> &speeds)
{
    return TRunTimes::Quantile(speeds, 0.5);
}

void PrintRow(const char *name, unsigned threads, const Summary &s)
{
    if (s.Speeds.empty()) {
        std::printf("  %-42s %3u thr   failed\n", name, threads);
        return;
    }
    std::printf("  %-42s %3u thr  %7.0f MB/s (runs %.0f..%.0f)  peak RSS %7.0f MiB  store %7.0f MiB  "
                "payload %6.0f MiB  store/payload %.3f  peak/(1.15 store + 64 MiB) %.2f\n",
                name, threads, Median(s.Speeds), s.Speeds.front(), s.Speeds.back(), s.Best.PeakMiB,
                s.Best.StoreMiB, s.Best.PayloadMiB, s.Best.StoreMiB / s.Best.PayloadMiB,
                s.Best.PeakMiB / (1.15 * s.Best.StoreMiB + 64));
}

const char *Verdict(bool met)
{
    return met ? "met" : "MISSED";
}

// The first-load table for one file, with the goals.
void FirstLoads(const std::string &path, std::int64_t size)
{
    std::printf("\nfirst load in a fresh process, %.0f MB (%lld records), median of 3 runs:\n", size / 1e6,
                (long long)((size - DataFileLayout::FirstRecordOffset + DataFileLayout::GapLength) / Stride));
    const Summary one = MeasureRuns(path, size, 1, "tarnell", 3);
    PrintRow("tarnell", 1, one);
    const Summary all = MeasureRuns(path, size, Cores, "tarnell", 3);
    PrintRow("tarnell", Cores, all);
    const Summary reload = MeasureRuns(path, size, Cores, "reload", 3);
    PrintRow("tarnell, reload", Cores, reload);
    // The yardstick twice: as anyone would build it, with the system's
    // allocator, and linked with the program's allocator and pool, which
    // speed it up too.
    const char *const systemName = "yardstick, system allocator";
    const char *const programName = "yardstick, with the program's allocator";
    const Summary systemOne = MeasureRuns(path, size, 1, "from_chars/system", 3);
    PrintRow(systemName, 1, systemOne);
    const Summary systemAll = MeasureRuns(path, size, Cores, "from_chars/system", 3);
    PrintRow(systemName, Cores, systemAll);
    const Summary programOne = MeasureRuns(path, size, 1, "from_chars", 3);
    PrintRow(programName, 1, programOne);
    const Summary programAll = MeasureRuns(path, size, Cores, "from_chars", 3);
    PrintRow(programName, Cores, programAll);
    if (all.Speeds.empty() || one.Speeds.empty()) return;
    const double allSpeed = Median(all.Speeds), oneSpeed = Median(one.Speeds);
    std::printf("  goals: all cores %.0f MB/s (>= 4000: %s); one core %.0f MB/s (>= 1000: %s)\n", allSpeed,
                Verdict(allSpeed >= 4000), oneSpeed, Verdict(oneSpeed >= 1000));
    for (const auto &[name, yardAll, yardOne] :
         {std::tuple(systemName, &systemAll, &systemOne), std::tuple(programName, &programAll, &programOne)})
        if (!yardAll->Speeds.empty() && !yardOne->Speeds.empty()) {
            const double ratio = allSpeed / Median(yardAll->Speeds);
            std::printf("  goal: against the %s: all cores %.2f x (>= 3: %s), one core %.2f x\n", name, ratio,
                        Verdict(ratio >= 3), oneSpeed / Median(yardOne->Speeds));
        }
    if (!reload.Speeds.empty())
        std::printf(
            "  goal: a reload on all cores (the old store freed on the releasing thread) takes %.2f x "
            "the first load (<= 1: %s; the peak and store figures of that row include the old store)\n",
            Median(all.Speeds) / Median(reload.Speeds), Verdict(Median(reload.Speeds) >= Median(all.Speeds)));
    const FirstLoad &b = all.Best;
    std::printf(
        "  goals: peak RSS %.0f MiB <= 1.15 x store + 64 MiB = %.0f MiB: %s; store %.3f x payload (<= 1.4: "
        "%s)\n",
        b.PeakMiB, 1.15 * b.StoreMiB + 64, Verdict(b.PeakMiB <= 1.15 * b.StoreMiB + 64),
        b.StoreMiB / b.PayloadMiB, Verdict(b.StoreMiB <= 1.4 * b.PayloadMiB));
}

// ---- Warm loads in one process ---------------------------------------------------

std::string WarmPath;
std::int64_t WarmSize = 0;
std::map<std::string, double> BestSeconds;

struct Variant {
    std::string Name;
    std::function<bool(SampleTable &)> Load;
};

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
    state.SetBytesProcessed(std::int64_t(state.iterations()) * WarmSize);
}

// The figures mean something only if every record is read to its end and the
// loaders agree bit for bit.
bool SameAsReference(const std::string &path)
{
    SampleTable fast, reference;
    if (!DataFile::Load(path, 0, 0, fast, Cores) || !ReferenceLoader::Load(path, 0, 0, reference))
        return false;
    bool same = fast.RecordCount == reference.RecordCount && fast.RowCount == Rows &&
                fast.ColumnCount == Columns && reference.RowCount == Rows && reference.ColumnCount == Columns;
    for (int r = 0; same && r < fast.RecordCount; ++r) {
        same = fast.At(r, Rows - 1, 0) == float(0.75 * (Rows - 1));
        for (int j = 0; same && j < Rows; ++j)
            same = std::memcmp(fast.Samples[r][j], reference.Samples[r][j], sizeof(float) * Columns) == 0;
    }
    return same;
}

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

} // namespace

int main(int argc, char **argv)
{
    Cores = std::max(1u, std::thread::hardware_concurrency());
    YardstickPath =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "loader_yardstick").string();
    if (argc == 5 && std::strcmp(argv[1], "--first-load") == 0)
        return RunFirstLoad(argv[2], unsigned(std::atoi(argv[3])), argv[4]);

    std::vector<double> sizes = {200, 2000};
    double runMB = 16;
    bool warm = true;
    std::vector<char *> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sizes-mb") == 0 && i + 1 < argc) {
            sizes.clear();
            std::istringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');)
                sizes.push_back(std::atof(item.c_str()));
        } else if (std::strcmp(argv[i], "--run-mb") == 0 && i + 1 < argc)
            runMB = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--no-warm") == 0)
            warm = false;
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());

    std::string pattern = (std::filesystem::temp_directory_path() / "tarnell-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path dir = pattern;
    std::printf("%u cores; the default thread count for each file is %s\n", Cores,
                std::getenv("TARNELL_THREADS") ? "TARNELL_THREADS" : "by its size");
    int status = 0;
    for (const double mb : sizes) {
        const std::string path = (dir / ("bench-" + std::to_string(int(mb)) + ".dat")).string();
        if (!Generate(path, std::int64_t(mb * 1e6))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            status = 1;
            break;
        }
        const std::int64_t size = std::int64_t(std::filesystem::file_size(path));
        FirstLoads(path, size);
        if (warm && WarmPath.empty()) { // the smallest file serves the warm loads
            WarmPath = path;
            WarmSize = size;
            continue;
        }
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }

    if (warm && !WarmPath.empty() && status == 0) {
        if (!SameAsReference(WarmPath)) {
            std::fprintf(stderr, "the loaders disagree, or a record was not read to its end\n");
            status = 1;
        } else {
            std::printf("\n%.0f MB: the loader reads every record to its end and agrees bit for bit with the "
                        "reference\n\nwarm: repeated loads in one process, where the allocator already holds "
                        "the memory (not what a user meets):\n",
                        WarmSize / 1e6);
            const std::vector<Variant> variants = {
                {"reference", [](SampleTable &t) { return ReferenceLoader::Load(WarmPath, 0, 0, t); }},
                {"warm/1 thread", [](SampleTable &t) { return DataFile::Load(WarmPath, 0, 0, t, 1); }},
                {"warm/" + std::to_string(Cores) + " threads",
                 [](SampleTable &t) { return DataFile::Load(WarmPath, 0, 0, t, Cores); }},
            };
            for (const Variant &variant : variants)
                benchmark::RegisterBenchmark(variant.Name.c_str(), RunLoad, variant)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->MinTime(1.0);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            std::printf("warm, fastest run in MB/s:");
            for (const Variant &variant : variants)
                std::printf("  %s %.0f", variant.Name.c_str(), WarmSize / 1e6 / BestSeconds[variant.Name]);
            std::printf("\n");
        }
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
    return status;
}
