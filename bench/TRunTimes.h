#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

// The console report, with each repetition's time kept by benchmark and
// argument, so that a benchmark can print its medians and ratios after the
// runs.
class TRunTimes : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.run_name.function_name + "/" + run.run_name.args].push_back(
                    run.GetAdjustedRealTime());
    }

    double Median(const char *name, const char *args) const { return Quantile(Times(name, args), 0.5); }

    // Q from 0 to 1, between the two nearest values where it falls between
    // them (the median of an even count is the mean of the middle two).
    static double Quantile(std::vector<double> values, double q)
    {
        if (values.empty()) return NAN;
        std::sort(values.begin(), values.end());
        const double at = q * double(values.size() - 1);
        const std::size_t below = std::size_t(at);
        if (below + 1 >= values.size()) return values.back();
        return values[below] + (at - double(below)) * (values[below + 1] - values[below]);
    }

    double Fastest(const char *name, const char *args) const
    {
        const std::vector<double> t = Times(name, args);
        return t.empty() ? NAN : *std::min_element(t.begin(), t.end());
    }

    // Runs the benchmarks the command line asks for through Summary, then
    // Print; main's whole work.
    template <class TSummary> static int Main(int argc, char **argv)
    {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        TSummary summary;
        benchmark::RunSpecifiedBenchmarks(&summary);
        summary.Print();
        benchmark::Shutdown();
        return 0;
    }

  private:
    std::map<std::string, std::vector<double>> times_;

    std::vector<double> Times(const char *name, const char *args) const
    {
        const auto found = times_.find(std::string(name) + "/" + args);
        return found == times_.end() ? std::vector<double>{} : found->second;
    }
};
