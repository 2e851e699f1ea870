// render_time TARNELL DATA [RUNS]: how long `tarnell --render` takes as a whole
// process, start-up, load, plot pass, writing and exit included, for PNG, SVG
// and PDF. Printed beside two yardsticks from the same run: the goal of well
// under a second, and the same program started only to print its usage (the
// cost of starting a process of its size, without Qt's start).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Wall-clock milliseconds of one run, or a negative number when it failed.
double RunOnce(const std::vector<std::string> &Arguments)
{
    std::vector<char *> argv;
    for (const std::string &argument : Arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    // The child must not write out what the parent has buffered.
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // Standard output is not what is timed.
        if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

void Report(const char *Name, const std::vector<std::string> &Arguments, int Runs)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        const double ms = RunOnce(Arguments);
        if (ms < 0) {
            std::printf("%-24s failed\n", Name);
            return;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-24s min %7.1f ms   median %7.1f ms   max %7.1f ms   (%d runs)\n", Name, times.front(),
                times[times.size() / 2], times.back(), Runs);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_time TARNELL DATA [RUNS]\n");
        return 2;
    }
    const std::string tarnell = argv[1], data = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    char folder[] = "/tmp/render_time.XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string out = folder;
    std::printf("goal: well under 1000 ms a render, the whole process\n");
    Report("tarnell --help", {tarnell, "--help"}, runs);
    for (const char *format : {"png", "svg", "pdf"})
        Report((std::string("--render ") + format).c_str(),
               {tarnell, "--render", out + "/plot." + format, data, "--columns", "1-4", "--records", "1-3"},
               runs);
    Report("--render png --axes",
           {tarnell, "--render", out + "/axes.png", data, "--columns", "1-4", "--records", "1-3", "--axes"},
           runs);
    for (const char *format : {"png", "svg", "pdf"})
        std::remove((out + "/plot." + format).c_str());
    std::remove((out + "/axes.png").c_str());
    rmdir(folder);
    return 0;
}
