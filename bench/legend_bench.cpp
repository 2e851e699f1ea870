// The plot pass with the legend window shown beside the same pass with it
// hidden (the yardstick), on the offscreen platform, over 1,000, 12,000 and
// 100,000 curves of 1,000 points. Each pass is timed from the click until the
// program is idle, in pairs, each first every other time (on a shared host,
// runs seconds apart can differ by half); the summary gives the median and
// quartiles of shown / hidden against the goal of 1.05, and what the legend
// added in milliseconds beside one repaint of its lines in sight (what a
// shown legend costs a pass at the least: it paints its new lines once).
// Then the legend's memory: fresh processes, each a pass with the legend
// shown and scrolled to its end, or hidden, after a pass of 200 curves with
// it shown and scrolled; the difference of their peak resident memory a
// curve, against the goal of 100 bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Picu.h"
#include "Picu2.h"
#include "TApplication.h"
#include "TBenchStore.h"
#include "TMemorySettings.h"
#include "TPlotLegend.h"
#include "TPlotModel.h"
#include "TPlotTools.h"
#include "TRunTimes.h"
#include "TUserInput.h"
#include "TWindowsBridge.h"

namespace {

constexpr int Rows = 1000;
constexpr int Columns = 11; // ten curves a record
constexpr int MostCurves = 100000;

// The program with a store of Curves curves and a view that holds them.
void StartProgram(int Curves = MostCurves)
{
    static bool started = false;
    if (started) return;
    started = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The legend's on/off is a remembered choice; the benchmark's stays with it.
    static TMemorySettings settings;
    TSettings::Install(&settings);
    Application->Initialize();
    TWindowsBridge::CreateWindows();
    TPlotTools::Install();
    const int records = Curves / (Columns - 1);
    SampleTable table = SampleTable::Build(records, Rows, Columns);
    for (int r = 0; r < records; ++r)
        for (int j = 0; j < Rows; ++j) {
            table.Samples[r][j][0] = static_cast<float>(j) * (750.0f / Rows);
            for (int k = 1; k < Columns; ++k)
                table.Samples[r][j][k] =
                    static_cast<float>(0.001 * (1.0 + std::sin(j * (20.0 / Rows) + (r % 100) * 0.1 + k)));
        }
    TBenchStore::Install(std::move(table));
}

void SelectCurves(std::int64_t Curves)
{
    Form1->Edit5->Text = String(std::to_string(Curves / (Columns - 1)));
}

TLegendFeed &Legend()
{
    return TPlotTools::Instance()->Legend;
}

void ShowLegend(bool Shown)
{
    if (Legend().On() != Shown) Legend().Toggle();
    TUserInput::WaitIdle();
}

template <class TWork> double Seconds(TWork Work)
{
    const auto start = std::chrono::steady_clock::now();
    Work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A press of Plot, from the click until the program is idle.
double PassSeconds()
{
    return Seconds([] {
        Form1->BitBtn2->Click();
        TUserInput::WaitIdle();
    });
}

// shown / hidden of each pair, each side's times, and repaints, by curves.
std::map<std::int64_t, std::vector<double>> g_ratios, g_shown, g_hidden, g_repaints;
std::map<std::int64_t, double> g_bytesPerCurve;

void BM_PassLegendShownAndHidden(benchmark::State &state)
{
    StartProgram();
    SelectCurves(state.range(0));
    bool shownFirst = true;
    for (auto _ : state) {
        double shown, hidden;
        if (shownFirst) {
            ShowLegend(true);
            shown = PassSeconds();
            ShowLegend(false);
            hidden = PassSeconds();
        } else {
            ShowLegend(false);
            hidden = PassSeconds();
            ShowLegend(true);
            shown = PassSeconds();
        }
        // Straight after a pass with the legend shown, its lines in sight painted once more.
        TListBox &list = *Legend().Window()->List;
        if (!shownFirst)
            g_repaints[state.range(0)].push_back(Seconds([&] {
                list.LinesChanged(0, list.Count() - 1);
                TUserInput::WaitIdle();
            }));
        g_ratios[state.range(0)].push_back(shown / hidden);
        g_shown[state.range(0)].push_back(shown);
        g_hidden[state.range(0)].push_back(hidden);
        shownFirst = !shownFirst;
    }
    state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}

// kB of a line of /proc/self/status.
long StatusKb(const char *Key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(Key, 0) == 0) return std::atol(line.c_str() + std::strlen(Key));
    return -1;
}

// A fresh process's pass: the legend shown (and scrolled to its last line
// and back) or made and hidden; prints its peak resident kB.
int MemoryChild(int Curves, bool Shown)
{
    StartProgram(Curves);
    const auto scroll = [] {
        TListBox &list = *Legend().Window()->List;
        list.SetTopIndex(list.Count() - 1);
        TUserInput::WaitIdle();
        list.SetTopIndex(0);
        TUserInput::WaitIdle();
    };
    // Both begin with a legend of a few hundred lines shown and scrolled, so
    // that what any legend costs once (its window, fonts, scroll bar) is in both.
    SelectCurves(200);
    ShowLegend(true);
    PassSeconds();
    scroll();
    if (!Shown) ShowLegend(false);
    SelectCurves(Curves);
    PassSeconds();
    if (Shown) scroll();
    std::printf("%ld\n", StatusKb("VmHWM:"));
    return 0;
}

long ChildPeakKb(int Curves, bool Shown)
{
    const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --legend-memory " +
                                std::to_string(Curves) + (Shown ? " shown" : " hidden");
    FILE *child = popen(command.c_str(), "r");
    long kb = -1;
    if (child) {
        if (std::fscanf(child, "%ld", &kb) != 1) kb = -1;
        pclose(child);
    }
    return kb;
}

void BM_LegendMemory(benchmark::State &state)
{
    const int curves = static_cast<int>(state.range(0));
    std::vector<double> differences;
    for (auto _ : state)
        for (int run = 0; run < 3; ++run)
            differences.push_back(double(ChildPeakKb(curves, true) - ChildPeakKb(curves, false)) * 1024.0);
    g_bytesPerCurve[curves] = TRunTimes::Quantile(differences, 0.5) / curves;
    state.counters["bytes a curve"] = g_bytesPerCurve[curves];
}

BENCHMARK(BM_PassLegendShownAndHidden)->Arg(1000)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassLegendShownAndHidden)->Arg(12000)->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassLegendShownAndHidden)->Arg(100000)->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LegendMemory)->Arg(1000)->Arg(12000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

class TSummary : public TRunTimes {
  public:
    void Print() const
    {
        std::printf("\npasses of 1000-point curves, legend shown and hidden, from the click until idle:\n");
        for (const auto &[curves, ratios] : g_ratios) {
            const double shown = Quantile(g_shown.at(curves), 0.5),
                         hidden = Quantile(g_hidden.at(curves), 0.5);
            std::printf(
                "%7lld curves: shown %.1f ms, hidden %.1f ms (medians), %.1f ms more; one repaint of the "
                "legend's lines %.1f ms\n",
                static_cast<long long>(curves), 1e3 * shown, 1e3 * hidden, 1e3 * (shown - hidden),
                1e3 * Quantile(g_repaints.at(curves), 0.5));
            std::printf(
                "         shown / hidden: median of %zu pairs %.3f, quartiles %.3f and %.3f (goal: at most "
                "1.05)\n",
                ratios.size(), Quantile(ratios, 0.5), Quantile(ratios, 0.25), Quantile(ratios, 0.75));
        }
        for (const auto &[curves, bytes] : g_bytesPerCurve)
            std::printf(
                "%7lld curves: the legend's memory, peak shown less peak hidden (median of 3): %.2f MB, %.1f "
                "bytes a curve (goal: at most 100)\n",
                static_cast<long long>(curves), bytes * double(curves) / 1e6, bytes);
        if (g_bytesPerCurve.size() >= 2) {
            const auto &[fewest, fewBytes] = *g_bytesPerCurve.begin();
            const auto &[most, mostBytes] = *g_bytesPerCurve.rbegin();
            std::printf(
                "a curve more, from %lld to %lld curves: %.1f bytes (what does not grow with the curves is "
                "what showing any legend's lines costs once)\n",
                static_cast<long long>(fewest), static_cast<long long>(most),
                (mostBytes * double(most) - fewBytes * double(fewest)) / double(most - fewest));
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--legend-memory") == 0)
        return MemoryChild(std::atoi(argv[2]), std::strcmp(argv[3], "shown") == 0);
    return TRunTimes::Main<TSummary>(argc, argv);
}
