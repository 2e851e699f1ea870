// tarnell-drive [--open FILE] [SCRIPT]: runs Tarnell without a display,
// driven by a script (a file, or standard input). See README.md for the
// commands. With --open, FILE is opened at start as `tarnell FILE` opens it.
// tarnell-drive --commands: lists the forms a script line can take.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string_view>

#include "Startup.h"
#include "TApplication.h"
#include "TDriver.h"
#include "TMemorySettings.h"
#include "TSettings.h"

int main(int argc, char *argv[])
{
    if (argc == 2 && std::string_view(argv[1]) == "--commands") {
        for (const String &usage : TDriver::Usages())
            std::puts(usage.c_str());
        return 0;
    }
    String open;
    int first = 1;
    if (argc > 1 && std::string_view(argv[1]) == "--open") {
        if (argc < 3) {
            std::fprintf(stderr, "drive: --open needs a file\n");
            return 2;
        }
        open = argv[2];
        first = 3;
    }
    if (argc - first > 1) {
        std::fprintf(stderr, "usage: tarnell-drive [--open FILE] [SCRIPT | --commands]\n");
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
    // Every run starts from the defaults and leaves the user's settings alone.
    TMemorySettings settings;
    TSettings::Install(&settings);
    Startup(open);
    // Release everything while the driver still exists.
    Application->Finalize();
    return driver.ExitCode();
}
