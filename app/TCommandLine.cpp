#include "TCommandLine.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "TPictureFile.h"

namespace {

// "A" or "A-B"; a sign in front of A is part of A.
void SplitRange(const String &Text, String &First, String &Last)
{
    const auto dash = Text.find('-', 1);
    First = Text.substr(0, dash);
    Last = dash == String::npos ? String() : Text.substr(dash + 1);
}

} // namespace

const char *TCommandLine::Usage()
{
    return "Usage: tarnell [FILE]\n"
           "       tarnell --render OUT FILE [OPTION...]\n"
           "Plots families of curves from data files. With FILE, the program starts with\n"
           "FILE opened, as if it had been dropped on the main window.\n"
           "\n"
           "  --render OUT       plot FILE without showing a window (no display needed) and\n"
           "                     write the picture to OUT: .png, .svg or .pdf\n"
           "  --columns A[-B]    value columns A to B (the main window's row 横; default 1)\n"
           "  --records C[-D]    records C to D (the main window's row 纵; default 1)\n"
           "  --x-zoom Z         X zoom of the settings (default 1)\n"
           "  --y-zoom Z         Y zoom (default 1)\n"
           "  --x-start S        X start (default 0)\n"
           "  --x-end E          X end, in force: X start to E fills the plot\n"
           "  --y-start S        Y start (default 0)\n"
           "  --y-end E          Y end, in force\n"
           "  --axes             the axes overlay's ticks and numbers in the picture\n"
           "  --palette          the fixed colour palette instead of random colours\n"
           "  -h, --help         print this help and exit\n"
           "\n"
           "A value may also follow its option after '=' (--x-zoom=2); '--' ends the\n"
           "options. Exit status: 0 done, 1 the file could not be plotted or written\n"
           "(the reason on standard error), 2 a bad command line.\n";
}

TCommandLine TCommandLine::Parse(int Count, const char *const Arguments[])
{
    TCommandLine line;
    const auto refuse = [&line](const String &Why) {
        line.Action = caRefused;
        line.Error = Why;
        return line;
    };
    bool render = false;
    String renderOnly; // the first render option met, to name it when --render is missing
    std::optional<String> columns, records;
    std::vector<String> files;
    bool optionsEnd = false;
    const std::pair<const char *, bool *> flags[] = {{"--axes", &line.Axes}, {"--palette", &line.Palette}};
    const std::pair<const char *, std::optional<String> *> values[] = {
        {"--columns", &columns},     {"--records", &records},     {"--x-zoom", &line.XZoom},
        {"--y-zoom", &line.YZoom},   {"--x-start", &line.XStart}, {"--x-end", &line.XEnd},
        {"--y-start", &line.YStart}, {"--y-end", &line.YEnd}};
    for (int i = 1; i < Count; ++i) {
        const String argument = Arguments[i];
        if (optionsEnd || argument.empty() || argument[0] != '-' || argument == "-") {
            files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnd = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            line.Action = caHelp;
            return line;
        }
        const auto equals = argument.find('=');
        const String name = argument.substr(0, equals);
        const auto flag = std::find_if(std::begin(flags), std::end(flags),
                                       [&](const auto &entry) { return name == entry.first; });
        if (flag != std::end(flags)) {
            if (equals != String::npos) return refuse("option " + name + " takes no value");
            *flag->second = true;
            if (renderOnly.empty()) renderOnly = name;
            continue;
        }
        std::optional<String> *target = nullptr;
        String *out = nullptr;
        if (name == "--render") {
            out = &line.Out;
        } else {
            const auto option = std::find_if(std::begin(values), std::end(values),
                                             [&](const auto &entry) { return name == entry.first; });
            if (option == std::end(values)) return refuse("unknown option " + name);
            target = option->second;
        }
        String value;
        if (equals != String::npos) {
            value = argument.substr(equals + 1);
        } else {
            // The next argument is the value even when it starts with a
            // minus: starts and ends are often negative.
            if (i + 1 >= Count) return refuse("option " + name + " needs a value");
            value = Arguments[++i];
        }
        if (out) {
            if (render) return refuse("option --render given twice");
            render = true;
            *out = value;
        } else {
            if (target->has_value()) return refuse("option " + name + " given twice");
            *target = value;
            if (renderOnly.empty()) renderOnly = name;
        }
    }
    if (files.size() > 1) return refuse("one FILE at most, not " + std::to_string(files.size()));
    if (!files.empty()) line.File = files.front();
    if (!render) {
        if (!renderOnly.empty()) return refuse("option " + renderOnly + " is for --render");
        return line;
    }
    if (line.Out.empty()) return refuse("--render needs the name of the picture to write");
    if (line.File.empty()) return refuse("--render needs a FILE to plot");
    if (TPictureFile::FormatOf(line.Out) == pfUnknown)
        return refuse("the picture's name must end in .png, .svg or .pdf: " + line.Out);
    if (columns) SplitRange(*columns, line.FirstColumn, line.LastColumn);
    if (records) SplitRange(*records, line.FirstRecord, line.LastRecord);
    line.Action = caRender;
    return line;
}
