// tarnell-monkey: prints a random tarnell-drive script, a long run of user
// actions in any order, with a `check` after every step.
//
//   tarnell-monkey --seed S --steps N [--data DIR]
//
// With --data the tool first writes small data files into DIR (good ones and
// damaged ones, all from the seed), which the script drops and opens along with
// missing files; without it the script knows only missing and odd paths. One of
// them, live.dat, is meant to be rewritten by another process during the run
// from live-*.dat (run-monkey.sh does), while the script reloads it (F5) and
// watches it (Ctrl+R).
//
// The script must never make the driver wait for a file dialog that will not
// come (it gives up after 10 s), so the tool keeps a model of what opens one:
// Open, and Plot while no file name is set, each clicked while the main window
// is enabled, that is while the settings dialog is hidden. Queued (`nowait`)
// actions are handled in the order they were queued, ahead of anything a worker
// thread started by them asks for, so within a run of them the model still
// holds. Only after a `sleep` can a worker be between its disabling and enabling
// of Open and Plot, so there a click on Open may or may not be ignored, and the
// tool does not click Open there nor Plot without a file name.

#include "DataFileLayout.h"
#include "MonkeyKeys.h"
#include "ToolArguments.h"
#include "ToolRandom.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Random = ToolRandom;

struct Options {
    std::uint64_t Seed = 1;
    long long Steps = 1000;
    std::string Data;
};

[[noreturn]] void Fail(const std::string &Message)
{
    ToolArguments::Fail(Message);
}

Options ParseOptions(int argc, char **argv)
{
    Options options;
    bool seeded = false, counted = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (i + 1 >= argc) Fail("usage: tarnell-monkey --seed S --steps N [--data DIR]");
        const char *value = argv[++i];
        if (argument == "--seed") {
            options.Seed = std::uint64_t(ToolArguments::Number("--seed", value, 0, INT64_MAX));
            seeded = true;
        } else if (argument == "--steps") {
            options.Steps = ToolArguments::Number("--steps", value, 1, 100000000);
            counted = true;
        } else if (argument == "--data")
            options.Data = value;
        else
            Fail("unknown option " + argument);
    }
    if (!seeded || !counted) Fail("usage: tarnell-monkey --seed S --steps N [--data DIR]");
    return options;
}

// ---------------------------------------------------------------------------
// Data files of the program's layout (DataFileLayout).

struct Shape {
    int Records, Rows, Values;
};

std::string GoodFile(Random &Rnd, const Shape &Size, bool GapAfterLast)
{
    std::string text = DataFileLayout::Header(
        "Tarnell monkey data, " + std::to_string(Size.Records) + " records\r\n", Size.Rows, Size.Values + 1);
    const double step = 750.0 / Size.Rows;
    std::vector<double> values(static_cast<std::size_t>(Size.Values));
    for (int n = 1; n <= Size.Records; ++n) {
        std::vector<double> level(values.size()), slope(values.size());
        for (std::size_t k = 0; k < level.size(); ++k) {
            level[k] = 2e-4 + 1.2e-3 * Rnd.Uniform();
            slope[k] = (Rnd.Uniform() - 0.5) * 2e-6;
        }
        for (int j = 0; j < Size.Rows; ++j) {
            const double x = j * step;
            for (std::size_t k = 0; k < level.size(); ++k)
                values[k] = level[k] + slope[k] * x + 5e-5 * (Rnd.Uniform() - 0.5);
            DataFileLayout::AppendRow(text, x, values.data(), values.size());
        }
        if (n < Size.Records || GapAfterLast)
            text += DataFileLayout::GapLine("-- end of record " + std::to_string(n));
    }
    return text;
}

// Number texts that a data file should not hold, of any width.
const std::vector<std::string> BadNumbers = {
    "abc",   "1e39",   "-1e39", "nan", "inf",  "-inf", "1e-50",      "-",  ".",     "1e", "1.5E+",  "+-1",
    "0x1p3", "1e4000", "--1.0", "1,5", "\x01", "\xff", "9.9999e+99", "e5", "1.2.3", "",   "1e-4000"};

std::string BadNumber(Random &Rnd)
{
    const long long roll = Rnd.Between(1, 100);
    if (roll <= 5) return std::string(120, '9'); // more digits than any float holds
    if (roll <= 10) return "0." + std::string(60, '0') + "1";
    return Rnd.Pick(BadNumbers);
}

// Replaces the Index-th number after the header (numbers are separated by
// white space) by Junk; nothing when the text holds fewer.
void ReplaceNumber(std::string &Text, long long Index, const std::string &Junk)
{
    const auto blank = [&](std::size_t p) { return Text[p] == ' ' || Text[p] == '\r' || Text[p] == '\n'; };
    long long seen = 0;
    for (auto p = std::size_t(DataFileLayout::FirstRecordOffset); p < Text.size();) {
        if (blank(p)) {
            ++p;
            continue;
        }
        std::size_t end = p;
        while (end < Text.size() && !blank(end))
            ++end;
        if (seen++ == Index) {
            Text.replace(p, end - p, Junk);
            return;
        }
        p = end;
    }
}

class DataSet {
  public:
    std::vector<std::string> Good, Damaged, Missing, Odd;
    std::string Folder, Live;

    void Write(const std::string &Dir, Random &Rnd)
    {
        std::error_code error;
        fs::create_directories(Dir, error);
        if (error) Fail("cannot create " + Dir + ": " + error.message());
        Folder = fs::absolute(Dir).lexically_normal().string();
        if (!Folder.empty() && Folder.back() == '/') Folder.pop_back();

        // Good files: small ones of several shapes, and names a shell could give.
        const std::vector<Shape> shapes = {{1, 2, 1},  {3, 20, 3}, {12, 30, 2}, {5, 40, 8},
                                           {30, 5, 4}, {2, 1, 1},  {8, 12, 6}};
        const std::vector<std::string> names = {"good-1.dat", "good 2.dat", "数据-3.dat", "good-4.dat",
                                                "good-5.dat", "good-6.dat", "good-7.dat"};
        std::vector<std::string> bodies;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            bodies.push_back(GoodFile(Rnd, shapes[i], Rnd.Chance(30)));
            Good.push_back(Put(names[i], bodies.back()));
        }
        // Many records of one short row: the loader splits such a file among threads.
        Good.push_back(Put("good-wide.dat", GoodFile(Rnd, {6000, 2, 1}, false)));
        // Only the abscissa in each row (ColumnCount 1): nothing to plot.
        Good.push_back(Put("good-nocurve.dat", GoodFile(Rnd, {20, 4, 0}, false)));

        const auto damaged = [&](const std::string &Text) {
            Damaged.push_back(Put("damaged-" + std::to_string(Damaged.size()) + ".dat", Text));
        };
        const auto body = [&] { return Rnd.Pick(bodies); };
        // Cut anywhere, also inside the header and just short of a record.
        for (int i = 0; i < 4; ++i) {
            std::string text = body();
            text.resize(static_cast<std::size_t>(Rnd.Between(0, static_cast<long long>(text.size()) - 1)));
            damaged(text);
        }
        for (std::size_t size : {0, 91, 92, 125, 126}) {
            std::string text = bodies[1];
            text.resize(size);
            damaged(text);
        }
        {
            std::string text = bodies[1]; // the last row without its CR LF
            text.resize(text.size() - 2);
            damaged(text);
        }
        // Header fields that are no count, or absurd counts.
        const std::vector<std::string> fields = {"abcd", "   0", "  -1", "-999",
                                                 "9999", "    ", "  +3", std::string(4, '\0'),
                                                 "  1x", "   1", "  12", "-  1"};
        for (int i = 0; i < 8; ++i) {
            std::string text = body();
            text.replace(std::size_t(Rnd.Chance(50) ? DataFileLayout::RowCountOffset
                                                    : DataFileLayout::ColumnCountOffset),
                         4, Rnd.Pick(fields));
            damaged(text);
        }
        for (const char *both : {"   0   0", "   1   0", "  12   0", "   1   1", "-999 999", " 999-999",
                                 "9999  99", "12345678", "99999999"}) {
            std::string text = body();
            text.replace(std::size_t(DataFileLayout::RowCountOffset), 8, both);
            damaged(text);
        }
        {
            // A digit run from inside the header through both fields and beyond.
            std::string text = body();
            text.replace(100, 40, std::string(40, '7'));
            damaged(text);
        }
        // Numbers that do not convert, or convert beyond a float.
        for (int i = 0; i < 8; ++i) {
            std::string text = body();
            for (int k = 0, n = int(Rnd.Between(1, 3)); k < n; ++k)
                ReplaceNumber(text, Rnd.Between(0, 60), BadNumber(Rnd));
            damaged(text);
        }
        // Random bytes anywhere.
        for (int i = 0; i < 5; ++i) {
            std::string text = body();
            const char junk[] = {'\0', '\xff', '\n', '\r', '-', '+', 'e', '.', '9', ' ', 'x', '\t'};
            for (int k = 0, n = int(Rnd.Between(1, 12)); k < n; ++k)
                text[static_cast<std::size_t>(Rnd.Between(0, static_cast<long long>(text.size()) - 1))] =
                    Rnd.Chance(60) ? junk[Rnd.Between(0, sizeof junk - 1)] : char(Rnd.Between(0, 255));
            damaged(text);
        }
        {
            // Line ends of one byte: every record after the first starts off its offset.
            std::string text;
            for (char c : bodies[2])
                if (c != '\r') text += c;
            damaged(text);
        }
        {
            std::string text(static_cast<std::size_t>(Rnd.Between(1, 3000)), '\0');
            for (char &c : text)
                c = char(Rnd.Between(0, 255));
            damaged(text);
        }

        // The file another process rewrites, and what it writes there: good
        // files of two shapes and a damaged one, and one whose blank count
        // fields and records read on through 2 MB of blanks (the loader maps
        // it whole), which the other process cuts short while it loads.
        Live = Put("live.dat", bodies[1]);
        Put("live-a.dat", bodies[1]);
        Put("live-b.dat", bodies[3]);
        {
            std::string text = bodies[2];
            ReplaceNumber(text, Rnd.Between(0, 30), BadNumber(Rnd));
            text.resize(text.size() - std::size_t(Rnd.Between(1, 40)));
            Put("live-c.dat", text);
        }
        Put("live-d.dat", DataFileLayout::HeaderText("Tarnell monkey data, blank counts") +
                              std::string(2 << 20, ' ') + "2 2\r\n" + bodies[1].substr(126));

        Missing = {Folder + "/missing.dat", Folder + "/no such folder/missing.dat",
                   Folder + "/good-1.dat.bak", "no-such-file.dat"};
        fs::create_directories(Folder + "/folder", error);
        Odd = {Folder, Folder + "/folder", "/dev/null"};
        LongPaths(bodies[0]);
    }

    // Any file to open: mostly good, often damaged, sometimes missing or odd.
    std::string AnyFile(Random &Rnd, bool OddToo) const
    {
        const long long roll = Rnd.Between(1, 100);
        if (!Good.empty() && roll <= 45) return Rnd.Pick(Good);
        if (!Damaged.empty() && roll <= 80) return Rnd.Pick(Damaged);
        if (OddToo && roll <= 88) return Rnd.Pick(Odd);
        return Rnd.Pick(Missing);
    }

    std::string Save(Random &Rnd) const
    {
        static const char *const formats[] = {".png", ".png", ".svg", ".pdf"};
        return Folder + "/plot-" + std::to_string(Rnd.Between(0, 3)) + formats[Rnd.Between(0, 3)];
    }

  private:
    std::string Put(const std::string &Name, const std::string &Text)
    {
        const std::string path = Folder + "/" + Name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
        if (!out) Fail("cannot write " + path);
        return path;
    }

    // A drop keeps the first 259 characters of a path: paths of 259 and 260
    // characters, and a much longer one.
    void LongPaths(const std::string &Text)
    {
        for (std::size_t length : {259, 260, 300}) {
            std::string dir = Folder + "/long";
            if (dir.size() + 20 > length) return;
            while (length - dir.size() > 120)
                dir += "/" + std::string(100, 'd');
            std::error_code error;
            fs::create_directories(dir, error);
            if (error) return;
            std::string name = "/" + std::string(length - dir.size() - 5, 'f') + ".dat";
            Good.push_back(Put(dir.substr(Folder.size() + 1) + name, Text));
        }
    }
};

// ---------------------------------------------------------------------------
// Texts to type: numbers good and bad for StrToInt and StrToFloat. Trailing
// blanks are lost to the driver's trimming of lines; leading ones stay.

// Usual texts, and texts that test the conversions' edges; the edge ones are
// picked less often, so that most plot passes still get to paint.
const std::vector<std::string> SelectionTexts = {"1", "1",  "1",  "2",   "2", "3", "4", "5",
                                                 "8", "10", "30", "999", "",  "",  "",  "0"};
const std::vector<std::string> OddSelectionTexts = {
    "-1",  "-5",   "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999999999999",
    "abc", "1e39", "1.5",        "+3",         " 2",          "$10",         "0x10",
    "1 2", "-",    "+",          "12abc",      "٣",           "\t1",         "007",
    "-0"};

const std::vector<std::string> ViewTexts = {"1",   "1",   "1",    "2",   "0.5", "0",    "0",
                                            "0",   "-1",  "10",   "100", "750", "-750", "500",
                                            "240", "300", "1e-3", "1e3", "5.",  ".5",   "0.25"};
const std::vector<std::string> OddViewTexts = {
    "",      "abc",   "1e38",   "3.4e38",     "3.5e38", "1e39",   "-1e39",
    "1e-40", "1e-46", "1e308",  "1e309",      "1e5000", "NaN",    "INF",
    "1,5",   "1.5.",  "1e",     "e5",         "-0",     "0.0001", "123456789012345678901234567890",
    "0x10",  "1E+20", "100000", "0.00000001", " 3",     "2.5e-7", "-1e-30",
    "1e30",  "$1"};

const std::vector<int> WheelSteps = {1, -1, 1, -1, 2, -2, 3, -5, 10, -10, 0, 100, -100, 1000, -1000};

const std::vector<std::string> Forms = {"Form1", "Form2", "Form3"};
const std::vector<std::string> SelectionEdits = {"Form1.Edit2", "Form1.Edit3", "Form1.Edit4", "Form1.Edit5"};
const std::vector<std::string> ViewEdits = {"Form3.Edit1", "Form3.Edit2", "Form3.Edit3",
                                            "Form3.Edit4", "Form3.Edit5", "Form3.Edit6"};

// ---------------------------------------------------------------------------

class Monkey {
  public:
    Monkey(const Options &Opts, Random &Rnd, const DataSet &Data, bool HaveData)
        : opts_(Opts), rnd_(Rnd), data_(Data), haveData_(HaveData)
    {
    }

    void Run()
    {
        Out("# tarnell-monkey --seed " + std::to_string(opts_.Seed) + " --steps " +
            std::to_string(opts_.Steps));
        Out("check");
        // Every load and pass shows its progress, so that loads can be cancelled.
        Out("progress-after 0");
        long long nextMark = 0;
        while (actions_ < opts_.Steps) {
            if (actions_ >= nextMark) {
                Out("echo step " + std::to_string(actions_));
                nextMark += 100;
            }
            Step();
        }
        Finish();
    }

  private:
    // What the script has made of the program so far.
    bool settingsShown_ = false; // the settings dialog, which disables the main window
    bool plotShown_ = false;     // roughly: only steers the choice of mouse actions
    bool fileNamed_ = false;     // the current file name is set
    int dialogs_ = 0;            // file dialogs showing
    bool held_ = false;          // a press on the image not yet released

    const Options &opts_;
    Random &rnd_;
    const DataSet &data_;
    bool haveData_;
    long long actions_ = 0;

    void Out(const std::string &Line) { std::printf("%s\n", Line.c_str()); }

    // One user action.
    void Act(const std::string &Line, bool Nowait = false)
    {
        Out((Nowait ? "nowait " : "") + Line);
        ++actions_;
    }

    void Check() { Out("check"); }

    // ---- the model's actions: each prints one line and updates the model.

    void ClickOpen(bool Nowait = false)
    {
        Act("click Form1.BitBtn1", Nowait);
        if (!settingsShown_) ++dialogs_;
    }

    void ClickPlot(bool Nowait = false)
    {
        Act("click Form1.BitBtn2", Nowait);
        if (settingsShown_) return;
        if (fileNamed_)
            plotShown_ = true;
        else
            ++dialogs_;
    }

    void ClickSettings(bool Nowait = false)
    {
        Act("click Form1.BitBtn3", Nowait);
        settingsShown_ = true;
    }

    void CloseSettings(bool Nowait = false)
    {
        // OK hides the dialog before it converts anything, so even a failing OK closes it.
        Act(rnd_.Chance(55) ? "click Form3.BitBtn1" : "click Form3.BitBtn2", Nowait);
        settingsShown_ = false;
    }

    void Drop(bool Nowait = false)
    {
        // Cancel for the next load that shows its window, this drop's or a later one.
        if (rnd_.Chance(15)) Out("inload click ProgressWindow.BitBtn1");
        const long long roll = rnd_.Between(1, 100);
        std::string paths;
        bool local = true;
        if (roll <= 25 && !data_.Live.empty())
            paths = data_.Live;
        else if (roll <= 70)
            paths = data_.AnyFile(rnd_, true);
        else if (roll <= 88) {
            for (int i = 0, n = int(rnd_.Between(2, 4)); i < n; ++i)
                paths += (i ? "|" : "") + data_.AnyFile(rnd_, true);
        } else if (roll <= 94) {
            // Not a local file: a drop a shell would not make of files.
            paths = rnd_.Chance(50) ? "http://example.invalid/a.dat" : "ftp://host/b.dat";
            local = false;
        } else
            paths = "http://example.invalid/a.dat|" + data_.AnyFile(rnd_, false);
        const long long target = rnd_.Between(1, 100);
        const std::string form = target <= 90 ? "Form1" : target <= 95 ? "Form2" : "Form3";
        Act("drop " + form + " " + paths, Nowait);
        if (form == "Form1" && !settingsShown_ && local) fileNamed_ = true;
    }

    void TypeSelection(bool Nowait = false)
    {
        const std::string &text = rnd_.Pick(rnd_.Chance(10) ? OddSelectionTexts : SelectionTexts);
        Act("type " + rnd_.Pick(SelectionEdits) + " " + text, Nowait);
    }

    void TypeView(bool Nowait = false)
    {
        std::string text = rnd_.Pick(rnd_.Chance(20) ? OddViewTexts : ViewTexts);
        if (rnd_.Chance(15)) // a value of its own, for more varied views
            text = std::to_string(rnd_.Between(-1000, 1000)) + (rnd_.Chance(50) ? ".25" : "");
        Act("type " + rnd_.Pick(ViewEdits) + " " + text, Nowait);
    }

    void Toggle(bool Nowait = false)
    {
        Act(rnd_.Chance(50) ? "toggle Form3.CheckBox1" : "toggle Form3.CheckBox2", Nowait);
    }

    // A point on the image, mostly inside it, sometimes far outside.
    std::string Point()
    {
        const long long roll = rnd_.Between(1, 100);
        long long x, y;
        if (roll <= 75) {
            x = rnd_.Between(0, 791);
            y = rnd_.Between(0, 572);
        } else if (roll <= 92) {
            x = rnd_.Between(-60, 860);
            y = rnd_.Between(-60, 660);
        } else {
            const std::vector<long long> far = {-2147483647LL - 1, 2147483647, -100000, 100000, 10, 500, -1};
            x = rnd_.Pick(far);
            y = rnd_.Pick(far);
        }
        return std::to_string(x) + " " + std::to_string(y);
    }

    void Press(bool Nowait = false)
    {
        Act("press Form2.Image1 " + Point(), Nowait);
        held_ = true;
    }

    void Moves(int Count, bool Nowait = false)
    {
        for (int i = 0; i < Count; ++i)
            Act("move Form2.Image1 " + Point(), Nowait);
    }

    void Release(bool Nowait = false)
    {
        const long long roll = rnd_.Between(1, 100);
        if (roll <= 50)
            Act("answer OK", Nowait);
        else if (roll <= 70)
            Act("answer Cancel", Nowait);
        Act("release Form2.Image1 " + Point(), Nowait);
        held_ = false;
    }

    void Drag()
    {
        Press();
        Check();
        for (int i = 0, n = int(rnd_.Between(0, 4)); i < n; ++i) {
            Moves(1);
            Check();
        }
        if (rnd_.Chance(90)) {
            Release();
            Check();
        }
    }

    // Keys, mostly in the plot window, now and then two or three at once.
    void PressKeys(bool Nowait = false)
    {
        // Now and then a click on a line of the legend, which hides or shows its curve.
        if (rnd_.Chance(8)) {
            Act("pick PlotLegend.List " + std::to_string(rnd_.Between(0, 13)), Nowait);
            return;
        }
        std::string keys;
        for (int i = 0, n = rnd_.Chance(15) ? int(rnd_.Between(2, 3)) : 1; i < n; ++i)
            keys += (i ? ", " : "") + rnd_.Pick(rnd_.Chance(10) ? OtherKeys : PlotKeys);
        Act("key " + std::string(rnd_.Chance(80) ? "Form2" : "Form1") + " " + keys, Nowait);
    }

    void Wheel(bool Nowait = false)
    {
        Act("wheel Form2.Image1 " + Point() + " " + std::to_string(rnd_.Pick(WheelSteps)), Nowait);
    }

    void Hover(bool Nowait = false) { Act("hover Form2.Image1 " + Point(), Nowait); }

    void Window(bool Nowait = false)
    {
        const long long roll = rnd_.Between(1, 100);
        if (roll <= 45) {
            Act("close Form2", Nowait);
            plotShown_ = false;
        } else if (roll <= 55)
            Act("close Form3", Nowait); // no close button: ignored
        else
            Act("activate " + rnd_.Pick(Forms), Nowait);
    }

    // The keys of the files and pictures: reload, watch on or off, copy the
    // canvas. A reload loads without the drop's flag and opens no dialog, so
    // it may come anywhere, queued or not.
    void FileKey(bool Nowait = false)
    {
        const long long roll = rnd_.Between(1, 100);
        const std::string form = rnd_.Chance(60) ? "Form1" : "Form2";
        // F5, Ctrl+R in either window, Ctrl+C in the plot window.
        if (roll <= 55)
            Act("key " + form + " " + FileKeys[0], Nowait);
        else if (roll <= 80)
            Act("key " + form + " " + FileKeys[1], Nowait);
        else
            Act("key Form2 " + FileKeys[2], Nowait);
    }

    // A while for the watch (and the other process) to act.
    void Watch()
    {
        if (rnd_.Chance(30)) {
            FileKey();
            Check();
        }
        Out("sleep " + std::to_string(rnd_.Between(50, 400)));
        Out("wait");
    }

    void AnswerDialog()
    {
        if (rnd_.Chance(25))
            Act("dialog-cancel");
        else {
            Act("dialog " + data_.AnyFile(rnd_, false));
            fileNamed_ = true;
        }
        --dialogs_;
    }

    void Query()
    {
        static const std::vector<std::string> plain = {"store",
                                                       "caption Form1",
                                                       "caption Form2",
                                                       "canvas",
                                                       "pen",
                                                       "brush",
                                                       "hint Form2.Image1",
                                                       "enabled Form1.BitBtn1",
                                                       "enabled Form1.BitBtn2",
                                                       "enabled Form1",
                                                       "visible Form2",
                                                       "visible Form3",
                                                       "checked Form3.CheckBox1",
                                                       "checked Form3.CheckBox2",
                                                       "text Form3.Edit1",
                                                       "text Form3.Edit4",
                                                       "bounds Form3",
                                                       "text Form1.Edit3"};
        static const std::vector<std::string> tools = {"overlay", "readout", "legend",
                                                       "looks",   "inset",   "titles"};
        const long long roll = rnd_.Between(1, 100);
        if (roll <= 55)
            Out(rnd_.Pick(plain));
        else if (roll <= 62)
            Out(rnd_.Pick(tools));
        else if (roll <= 80)
            Out("sample " + std::to_string(rnd_.Between(-1, 40)) + " " +
                std::to_string(rnd_.Between(-1, 45)) + " " + std::to_string(rnd_.Between(-1, 9)));
        else if (roll <= 97 || !haveData_)
            Out("pixel " + std::to_string(rnd_.Between(-2, 801)) + " " +
                std::to_string(rnd_.Between(-2, 601)));
        else if (rnd_.Chance(50))
            Out("save " + data_.Save(rnd_));
        else
            Out("grab " + std::string(rnd_.Chance(80) ? "Form2" : "Form1") + " " + data_.Save(rnd_));
    }

    // A run of queued actions, landing inside a plot pass (which lets messages
    // through between curves) and inside each other. Workers read the drop flag
    // only when they start, after the whole run: a run that drops a file may
    // have any of its workers take the dropped file instead of showing a
    // dialog, so a run either drops or opens dialogs, never both.
    void Burst()
    {
        const bool drops = rnd_.Chance(50);
        const int count = int(rnd_.Between(2, 7));
        for (int i = 0; i < count; ++i) {
            const bool nowait = i + 1 < count;
            const long long roll = rnd_.Between(1, 100);
            const bool opensDialog = (roll <= 20 && !fileNamed_) || (roll > 20 && roll <= 27);
            if (drops && opensDialog && !settingsShown_)
                Act("click Form1.BitBtn4", nowait);
            else if ((i == 0 && rnd_.Chance(70) && (fileNamed_ || !drops)) || roll <= 20)
                ClickPlot(nowait);
            else
                std::invoke(Choose<Queued>(
                                {
                                    {20, &Monkey::ClickPlot}, // taken above
                                    {6, &Monkey::ClickOpen},
                                    {6, &Monkey::ClickClear},
                                    {8, drops ? &Monkey::Drop : &Monkey::Window},
                                    {7, &Monkey::TypeSelection},
                                    {5, settingsShown_ ? &Monkey::CloseSettings : &Monkey::ClickSettings},
                                    {4, &Monkey::TypeView},
                                    {2, &Monkey::Toggle},
                                    {7, &Monkey::Press},
                                    {6, &Monkey::Move},
                                    {7, &Monkey::Release},
                                    {8, &Monkey::PressKeys}, // inside a pass: keys that plot nest passes
                                    {4, &Monkey::Wheel},
                                    {3, &Monkey::Hover},
                                    {4, &Monkey::Window},
                                    {3, &Monkey::FileKey},
                                },
                                roll),
                            this, nowait);
        }
        Out("wait");
        Check();
    }

    // Queued actions, then a pause in which a load may be half done: Open and
    // Plot may be disabled for whatever follows.
    void SleepBurst()
    {
        if (rnd_.Chance(60) || !fileNamed_)
            Drop(true);
        else
            ClickPlot(true);
        Out("sleep " + std::to_string(rnd_.Between(0, 15)));
        for (int i = 0, n = int(rnd_.Between(1, 4)); i < n; ++i) {
            const bool nowait = i + 1 < n;
            const long long roll = rnd_.Between(1, 100);
            std::invoke(Choose<Queued>(
                            {
                                {30, fileNamed_ ? &Monkey::ClickPlot : &Monkey::Drop},
                                {20, &Monkey::Drop},
                                {10, &Monkey::ClickClear},
                                {13, &Monkey::TypeSelection},
                                {10, &Monkey::Press},
                                {12, &Monkey::Release},
                                {5, &Monkey::PressKeys},
                            },
                            roll),
                        this, nowait);
        }
        Out("wait");
        Check();
    }

    // The settings dialog as a user meets it: some typing, then OK or Cancel.
    void SettingsWork()
    {
        const long long roll = rnd_.Between(1, 100);
        if (roll <= 45)
            TypeView();
        else if (roll <= 60)
            Toggle();
        else if (roll <= 70) {
            ResetView();
            return;
        } else
            CloseSettings();
        Check();
    }

    // All six view texts set back to a usable view. Each end edit is enabled
    // in one state of its check box and its zoom edit in the other, so the
    // texts are typed in both states.
    void ResetView()
    {
        if (!settingsShown_) {
            ClickSettings();
            Check();
        }
        static const char *const usual[] = {"1", "1", "0", "750", "0", "500"};
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < ViewEdits.size(); ++i) {
                Act("type " + ViewEdits[i] + " " + usual[i]);
                Check();
            }
            if (round == 0 || rnd_.Chance(50)) {
                Act("toggle Form3.CheckBox1");
                Check();
                Act("toggle Form3.CheckBox2");
                Check();
            }
        }
        Act("click Form3.BitBtn1");
        settingsShown_ = false;
        Check();
    }

    void Step()
    {
        // Answer waiting dialogs often, so that a few stay open at most.
        if (dialogs_ > 0 && rnd_.Chance(dialogs_ > 3 ? 80 : 35)) {
            AnswerDialog();
            Check();
            return;
        }
        if (settingsShown_ && rnd_.Chance(60)) {
            SettingsWork();
            return;
        }
        if (held_ && rnd_.Chance(50)) {
            // A press left held: drag on, or let go.
            rnd_.Chance(60) ? Moves(1) : Release();
            Check();
            return;
        }
        // Each step's own check follows unless the action checks as it goes.
        const bool checked = Choose<Stepped>(
            {
                {6, [](Monkey &m) { return m.ClickOpen(), false; }},
                {9, [](Monkey &m) { return m.ClickPlot(), false; }},
                {3, [](Monkey &m) { return m.ClickClear(), false; }},
                {4,
                 [](Monkey &m) { return m.settingsShown_ ? m.CloseSettings() : m.ClickSettings(), false; }},
                // ignored either way
                {2,
                 [](Monkey &m) { return m.settingsShown_ ? m.ClickSettings() : m.CloseSettings(), false; }},
                {6, [](Monkey &m) { return m.TypeSelection(), false; }},
                {1, [](Monkey &m) { return m.TypeAllSelections(), true; }},
                {6,
                 [](Monkey &m) {
                     return m.settingsShown_ || m.rnd_.Chance(10) ? m.TypeView() : m.ClickSettings(), false;
                 }},
                {3,
                 [](Monkey &m) {
                     return m.settingsShown_ || m.rnd_.Chance(10) ? m.Toggle() : m.ClickSettings(), false;
                 }},
                {10,
                 [](Monkey &m) {
                     return m.plotShown_ || m.rnd_.Chance(20) ? m.Drag() : m.ClickPlot(), false;
                 }},
                {3, [](Monkey &m) { return m.MouseAction(), false; }},
                {7, [](Monkey &m) { return m.PressKeys(), false; }},
                {4, [](Monkey &m) { return m.rnd_.Chance(60) ? m.Wheel() : m.Hover(), false; }},
                {1,
                 [](Monkey &m) { return m.Act(m.rnd_.Chance(60) ? "answer OK" : "answer Cancel"), false; }},
                {1, [](Monkey &m) { return m.ResetView(), true; }},
                {4, [](Monkey &m) { return m.Window(), false; }},
                {8, [](Monkey &m) { return m.Drop(), false; }},
                {10, [](Monkey &m) { return m.Burst(), true; }},
                {4, [](Monkey &m) { return m.SleepBurst(), true; }},
                {5, [](Monkey &m) { return m.Queries(), false; }},
                {2, [](Monkey &m) { return m.FileKey(), false; }},
                {1, [](Monkey &m) { return m.Watch(), false; }},
            },
            rnd_.Between(1, 100))(*this);
        if (!checked) Check();
    }

    // All four selection texts at once, usually back to something that plots.
    void TypeAllSelections()
    {
        for (const std::string &edit : SelectionEdits) {
            Act("type " + edit + " " + rnd_.Pick(SelectionTexts));
            Check();
        }
    }

    void MouseAction()
    {
        const long long kind = rnd_.Between(1, 3);
        if (kind == 1)
            Press();
        else if (kind == 2)
            Moves(1);
        else
            Release();
    }

    void Queries()
    {
        Query();
        if (rnd_.Chance(50)) Query();
    }

    void ClickClear(bool Nowait = false) { Act("click Form1.BitBtn4", Nowait); }
    void Move(bool Nowait = false) { Moves(1, Nowait); }

    // An action that may be queued behind others, and one step of the session
    // that says whether it has checked the program itself.
    using Queued = void (Monkey::*)(bool);
    using Stepped = bool (*)(Monkey &);

    template <class Action> struct Weighted {
        int Percent;
        Action Do;
    };

    // The action that one roll from 1 to 100 falls on, the table's weights
    // (which add up to 100) taken in their order.
    template <class Action>
    static Action Choose(std::initializer_list<Weighted<Action>> Table, long long Roll)
    {
        for (const Weighted<Action> &entry : Table) {
            if (Roll <= entry.Percent) return entry.Do;
            Roll -= entry.Percent;
        }
        return std::data(Table)[Table.size() - 1].Do;
    }

    // The end: answer some dialogs, leave others open, and sometimes close the
    // main window ourselves, even in the middle of a plot pass.
    void Finish()
    {
        while (dialogs_ > 0 && rnd_.Chance(50)) {
            AnswerDialog();
            Check();
        }
        Out("echo end");
        const long long roll = rnd_.Between(1, 100);
        if (roll <= 30) {
            if (fileNamed_ && !settingsShown_ && rnd_.Chance(60)) ClickPlot(true);
            Act("close Form1");
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    ToolArguments::ToolName = "tarnell-monkey";
    const Options options = ParseOptions(argc, argv);
    Random random(options.Seed);
    DataSet data;
    if (!options.Data.empty())
        data.Write(options.Data, random);
    else
        data.Missing = {"/nonexistent/missing.dat", "no-such-file.dat"};
    if (data.Odd.empty()) data.Odd = {"/dev/null"};
    Monkey(options, random, data, !options.Data.empty()).Run();
    return std::fflush(stdout) == 0 ? 0 : 1;
}
