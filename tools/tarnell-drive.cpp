// tarnell-drive [--open FILE] [SCRIPT]: runs Tarnell without a display,
// driven by a script (a file, or standard input). See README.md for the
// commands. With --open, FILE is opened at start as `tarnell FILE` opens it.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "Startup.h"
#include "TApplication.h"
#include "TDriver.h"

int main(int argc, char *argv[])
{
    String open;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--open") == 0) {
        if (argc < 3) {
            std::fprintf(stderr, "drive: --open needs a file\n");
            return 2;
        }
        open = argv[2];
        first = 3;
    }
    if (argc - first > 1) {
        std::fprintf(stderr, "usage: tarnell-drive [--open FILE] [SCRIPT]\n");
        return 2;
    }
    std::ifstream file;
    if (argc - first == 1) {
        file.open(argv[first]);
        if (!file) {
            std::fprintf(stderr, "drive: cannot read %s\n", argv[first]);
            return 2;
        }
    }
    TDriver driver(argc - first == 1 ? static_cast<std::istream &>(file) : std::cin);
    TApplication::InstallAutomation(&driver);
    Startup(open);
    // Release everything while the driver still exists.
    Application->Finalize();
    return driver.ExitCode();
}
