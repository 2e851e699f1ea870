// tarnell-drive [SCRIPT]: runs Tarnell without a display, driven by a script
// (a file, or standard input). See README.md for the commands.
// tarnell-drive --commands: lists the forms a script line can take.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string_view>

#include "TApplication.h"
#include "TDriver.h"
#include "TMemorySettings.h"
#include "TSettings.h"

int TarnellMain();

int main(int argc, char *argv[])
{
    if (argc == 2 && std::string_view(argv[1]) == "--commands") {
        for (const String &usage : TDriver::Usages())
            std::puts(usage.c_str());
        return 0;
    }
    if (argc > 2) {
        std::fprintf(stderr, "usage: tarnell-drive [SCRIPT | --commands]\n");
        return 2;
    }
    std::ifstream file;
    if (argc == 2) {
        file.open(argv[1]);
        if (!file) {
            std::fprintf(stderr, "drive: cannot read %s\n", argv[1]);
            return 2;
        }
    }
    TDriver driver(argc == 2 ? static_cast<std::istream &>(file) : std::cin);
    TApplication::InstallAutomation(&driver);
    // Every run starts from the defaults and leaves the user's settings alone.
    TMemorySettings settings;
    TSettings::Install(&settings);
    TarnellMain();
    // Release everything while the driver still exists.
    Application->Finalize();
    return driver.ExitCode();
}
