#include "TCommandLine.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "TPictureFormats.h"

namespace {

// "A" or "A-B"; a sign in front of A is part of A.
void SplitRange(const String &Text, String &First, String &Last)
{
    const auto dash = Text.find('-', 1);
    First = Text.substr(0, dash);
    Last = dash == String::npos ? String() : Text.substr(dash + 1);
}

// Every option once: its name, the name of its value (none for a flag), its
// help, and what it sets. The usage text and the parser both come from here.
struct TOption {
    const char *Name;
    const char *Alias; // a short name, or null
    const char *Value; // null for a flag
    String Help;       // lines apart with '\n'
    enum TKind { oHelp, oRender, oExport, oFlag, oValue } Kind;
    bool TCommandLine::*Flag = nullptr;
    std::optional<String> TCommandLine::*Target = nullptr;
};

const std::vector<TOption> &Options()
{
    using L = TCommandLine;
    static const std::vector<TOption> options = {
        {"--render", nullptr, "OUT",
         "plot FILE without showing a window (no display needed) and\nwrite the picture to OUT: " +
             TPictureFormats::Extensions(),
         TOption::oRender},
        {"--export-csv", nullptr, "OUT",
         "write the data of the curves FILE's plot holds to OUT as CSV\n(every row), without a window; with "
         "--columns and --records only",
         TOption::oExport},
        {"--columns", nullptr, "A[-B]", "value columns A to B (the main window's row 横; default 1)",
         TOption::oValue, nullptr, &L::Columns},
        {"--records", nullptr, "C[-D]", "records C to D (the main window's row 纵; default 1)",
         TOption::oValue, nullptr, &L::Records},
        {"--x-zoom", nullptr, "Z", "X zoom of the settings (default 1)", TOption::oValue, nullptr, &L::XZoom},
        {"--y-zoom", nullptr, "Z", "Y zoom (default 1)", TOption::oValue, nullptr, &L::YZoom},
        {"--x-start", nullptr, "S", "X start (default 0)", TOption::oValue, nullptr, &L::XStart},
        {"--x-end", nullptr, "E", "X end, in force: X start to E fills the plot", TOption::oValue, nullptr,
         &L::XEnd},
        {"--y-start", nullptr, "S", "Y start (default 0)", TOption::oValue, nullptr, &L::YStart},
        {"--y-end", nullptr, "E", "Y end, in force", TOption::oValue, nullptr, &L::YEnd},
        {"--axes", nullptr, nullptr, "the axes overlay's ticks and numbers in the picture", TOption::oFlag,
         &L::Axes},
        {"--palette", nullptr, nullptr, "the fixed colour palette instead of random colours", TOption::oFlag,
         &L::Palette},
        {"--title", nullptr, "TEXT", "the plot's title over the plot (the plot window's key T)",
         TOption::oValue, nullptr, &L::Title},
        {"--x-label", nullptr, "TEXT", "the x axis's title", TOption::oValue, nullptr, &L::XTitle},
        {"--y-label", nullptr, "TEXT", "the y axis's title, upright", TOption::oValue, nullptr, &L::YTitle},
        {"--legend", nullptr, nullptr, "the legend inside the picture (the plot window's key Shift+L)",
         TOption::oFlag, &L::Legend},
        {"--scale", nullptr, "N", "the picture at 1, 2 or 3 times its size (default 1)", TOption::oValue,
         nullptr, &L::Scale},
        {"--log-x", nullptr, nullptr, "log X axis (the plot window's Ctrl+Shift+L)", TOption::oFlag,
         &L::LogX},
        {"--log-y", nullptr, nullptr, "log Y axis (Ctrl+L)", TOption::oFlag, &L::LogY},
        {"--help", "-h", nullptr, "print this help and exit", TOption::oHelp},
    };
    return options;
}

const TOption *FindOption(const String &Name)
{
    for (const TOption &option : Options())
        if (Name == option.Name || (option.Alias && Name == option.Alias)) return &option;
    return nullptr;
}

} // namespace

const char *TCommandLine::Usage()
{
    static const String usage = [] {
        constexpr std::size_t helpColumn = 21;
        String text = "Usage: tarnell [FILE]\n"
                      "       tarnell --render OUT FILE [OPTION...]\n"
                      "       tarnell --export-csv OUT FILE [--columns A[-B]] [--records C[-D]]\n"
                      "Plots families of curves from data files. With FILE, the program starts with\n"
                      "FILE opened, as if it had been dropped on the main window.\n"
                      "\n";
        for (const TOption &option : Options()) {
            String head = "  ";
            if (option.Alias) head.append(option.Alias).append(", ");
            head.append(option.Name);
            if (option.Value) head.append(" ").append(option.Value);
            head.resize(std::max(head.size() + 1, helpColumn), ' ');
            std::size_t at = 0;
            for (;;) {
                const std::size_t end = option.Help.find('\n', at);
                text += head + option.Help.substr(at, end - at) + "\n";
                if (end == String::npos) break;
                head = String(helpColumn, ' ');
                at = end + 1;
            }
        }
        return text + "\n"
                      "A value may also follow its option after '=' (--x-zoom=2); '--' ends the\n"
                      "options. Exit status: 0 done, 1 the file could not be plotted or written\n"
                      "(the reason on standard error), 2 a bad command line.\n";
    }();
    return usage.c_str();
}

TCommandLine TCommandLine::Parse(int Count, const char *const Arguments[])
{
    TCommandLine line;
    const auto refuse = [&line](const String &Why) {
        line.Action = caRefused;
        line.Error = Why;
        return line;
    };
    bool render = false, exportCsv = false;
    String renderOnly;  // the first render option met, to name it when --render is missing
    String pictureOnly; // the first met that only a picture takes
    std::vector<String> files;
    bool optionsEnd = false;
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
        const TOption *whole = FindOption(argument);
        if (whole && whole->Kind == TOption::oHelp) {
            line.Action = caHelp;
            return line;
        }
        const auto equals = argument.find('=');
        const String name = argument.substr(0, equals);
        const TOption *option = FindOption(name);
        if (!option || option->Kind == TOption::oHelp) return refuse("unknown option " + name);
        if (option->Kind == TOption::oFlag) {
            if (equals != String::npos) return refuse("option " + name + " takes no value");
            line.*option->Flag = true;
            if (renderOnly.empty()) renderOnly = name;
            if (pictureOnly.empty()) pictureOnly = name;
            continue;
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
        if (option->Kind == TOption::oRender || option->Kind == TOption::oExport) {
            bool &given = option->Kind == TOption::oRender ? render : exportCsv;
            if (given) return refuse("option " + name + " given twice");
            if (render || exportCsv) return refuse("options --render and --export-csv do not go together");
            given = true;
            line.Out = value;
        } else {
            std::optional<String> &target = line.*option->Target;
            if (target.has_value()) return refuse("option " + name + " given twice");
            target = value;
            if (renderOnly.empty()) renderOnly = name;
            if (pictureOnly.empty() && &target != &line.Columns && &target != &line.Records)
                pictureOnly = name;
        }
    }
    if (files.size() > 1) return refuse("one FILE at most, not " + std::to_string(files.size()));
    if (!files.empty()) line.File = files.front();
    if (exportCsv) {
        if (!pictureOnly.empty()) return refuse("option " + pictureOnly + " is for --render");
        if (line.Out.empty()) return refuse("--export-csv needs the name of the file to write");
        if (line.File.empty()) return refuse("--export-csv needs a FILE to read");
    } else if (!render) {
        if (!renderOnly.empty()) return refuse("option " + renderOnly + " is for --render");
        return line;
    } else {
        if (line.Out.empty()) return refuse("--render needs the name of the picture to write");
        if (line.File.empty()) return refuse("--render needs a FILE to plot");
        if (!TPictureFormats::Of(line.Out))
            return refuse("the picture's name must end in " + TPictureFormats::Extensions() + ": " +
                          line.Out);
    }
    if (line.Columns) SplitRange(*line.Columns, line.FirstColumn, line.LastColumn);
    if (line.Records) SplitRange(*line.Records, line.FirstRecord, line.LastRecord);
    line.Action = exportCsv ? caExportCsv : caRender;
    return line;
}
