#include <cstdio>

#include "Startup.h"
#include "TApplication.h"
#include "TArgumentEcho.h"
#include "TCommandLine.h"
#include "TRender.h"

int main(int argc, char *argv[])
{
    const TCommandLine line = TCommandLine::Parse(argc, argv);
    switch (line.Action) {
    case TCommandLine::caHelp:
        std::fputs(TCommandLine::Usage(), stdout);
        return 0;
    case TCommandLine::caRefused:
        std::fprintf(stderr, "tarnell: %s\nTry 'tarnell --help' for more information.\n",
                     TArgumentEcho::InMessage(line.Error, TArgumentEcho::Pieces(argc, argv)).c_str());
        return 2;
    case TCommandLine::caRender:
    case TCommandLine::caExportCsv:
        return TRender::Main(line, Startup);
    case TCommandLine::caStart:
        break;
    }
    // Qt would abort with a page of advice; one line says what to do.
    if (!TApplication::DisplayAvailable()) {
        std::fputs("tarnell: no display to show the windows on; to plot without one, run "
                   "'tarnell --render OUT.png FILE'\n",
                   stderr);
        return 1;
    }
    return Startup(line.File);
}
