// The legend window filled as a plot pass fills it: one line added per curve
// with the messages handled in between (the window shown, on the offscreen
// platform), for 1000 and 4000 curves. The summary compares the two: a list
// whose cost per line does not grow with its length takes 4 times as long
// for 4 times the lines (the yardstick printed beside it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "TApplication.h"
#include "TPlotLegend.h"
#include "TRunTimes.h"

namespace {

TPlotLegend *Legend()
{
    static TPlotLegend *legend = nullptr;
    if (legend) return legend;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    Application->CreateForm(legend);
    legend->Visible = true;
    return legend;
}

void BM_LegendOfAPass(benchmark::State &state)
{
    TPlotLegend *legend = Legend();
    for (auto _ : state) {
        legend->List->Clear();
        for (int curve = 0; curve < state.range(0); ++curve) {
            Application->ProcessMessages();
            legend->List->Add("record " + std::to_string(curve + 1) + ", column 1",
                              static_cast<TColor>(curve * 2654435761u & 0xFFFFFF));
        }
        Application->ProcessMessages();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LegendOfAPass)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Repetitions(5);

class TSummary : public TRunTimes {
  public:
    void Print() const
    {
        const double small = Median("BM_LegendOfAPass", "1000"), large = Median("BM_LegendOfAPass", "4000");
        std::printf("\nms per pass's legend (median of the runs): 1000 curves %.1f, 4000 curves %.1f\n",
                    small, large);
        std::printf("4000 / 1000 curves: %.2f (a cost per line that does not grow: 4)\n", large / small);
    }
};

} // namespace

int main(int argc, char **argv)
{
    return TRunTimes::Main<TSummary>(argc, argv);
}
