#include "TDriver.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

#include "Exception.h"
#include "Picimage.h"
#include "Picu.h"
#include "Picu2.h"
#include "TApplication.h"
#include "TAxisTicks.h"
#include "TBitBtn.h"
#include "TCheckBox.h"
#include "TClipboard.h"
#include "TColor.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TPictureFile.h"
#include "TPlotExport.h"
#include "TPlotGeometry.h"
#include "TPlotLegend.h"
#include "TPlotModel.h"
#include "TPlotTools.h"
#include "TProgressWindow.h"
#include "TUserInput.h"
#include "TWorkProgress.h"

namespace {

String Trim(const String &Text)
{
    const auto first = Text.find_first_not_of(" \t\r\n");
    if (first == String::npos) return {};
    return Text.substr(first, Text.find_last_not_of(" \t\r\n") - first + 1);
}

// Splits off the first word; Rest keeps everything after the one blank that ends it.
String FirstWord(const String &Text, String &Rest)
{
    const auto blank = Text.find(' ');
    if (blank == String::npos) {
        Rest.clear();
        return Text;
    }
    Rest = Text.substr(blank + 1);
    return Text.substr(0, blank);
}

std::vector<String> Split(const String &Text, char Separator)
{
    std::vector<String> parts;
    for (std::size_t start = 0;;) {
        const auto end = Text.find(Separator, start);
        parts.push_back(Text.substr(start, end - start));
        if (end == String::npos) return parts;
        start = end + 1;
    }
}

String Hex(unsigned Value, int Digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", Digits, Value);
    return text;
}

// A colour with red in the low byte, as RRGGBB.
String Rgb(TColor C)
{
    return Hex(((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF), 6);
}

String Bool(bool Value)
{
    return Value ? "true" : "false";
}

void Print(const String &Text)
{
    std::fputs(Text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// What a placeholder of a usage takes. The last three take the rest of the
// line as it stands, blanks included, and so can only come last.
enum TPlaceholder { pWord, pInteger, pChoice, pText, pPath, pPaths };

TPlaceholder PlaceholderKind(const String &Placeholder)
{
    static const std::map<String, TPlaceholder> known = {
        {"NAME", pWord},     {"FORM", pWord}, {"X", pInteger}, {"Y", pInteger},
        {"R", pInteger},     {"J", pInteger}, {"K", pInteger}, {"MS", pInteger},
        {"STEPS", pInteger}, {"KEYS", pText}, {"TEXT", pText}, {"FROM", pWord},
        {"TO", pWord},       {"KEY", pWord},  {"PATH", pPath}, {"PATH[|PATH...]", pPaths},
        {"N", pInteger},     {"W", pInteger}, {"H", pInteger},
    };
    if (const auto found = known.find(Placeholder); found != known.end()) return found->second;
    // Literal alternatives such as "OK|Cancel".
    if (Placeholder.find('|') != String::npos) return pChoice;
    throw std::logic_error("driver command table: unknown placeholder " + Placeholder);
}

std::vector<String> Placeholders(const String &Arguments)
{
    return Arguments.empty() ? std::vector<String>{} : Split(Arguments, ' ');
}

String ComponentText(TComponent *Component)
{
    if (auto *edit = dynamic_cast<TEdit *>(Component)) return edit->Text;
    if (auto *button = dynamic_cast<TBitBtn *>(Component)) return button->Caption;
    if (auto *label = dynamic_cast<TLabel *>(Component)) return label->Caption;
    if (auto *box = dynamic_cast<TCheckBox *>(Component)) return box->Caption;
    return "";
}

String BoundsText(int Left, int Top, int Width, int Height)
{
    return std::to_string(Left) + " " + std::to_string(Top) + " " + std::to_string(Width) + " " +
           std::to_string(Height);
}

// Writes or appends the bytes of one file to another.
bool CopyBytes(const String &From, const String &To, std::ios::openmode Mode)
{
    std::ifstream in(From, std::ios::binary);
    std::ofstream out(To, std::ios::binary | Mode);
    if (!in || !out) return false;
    out << in.rdbuf();
    return bool(out.flush());
}

// How much of one picture's ink the other shows close by: for every pixel
// that is not near white, whether a pixel at most one away in the other has
// about its colour. Anti-aliased edges blend with white, so only the darker
// parts of Picture are asked for.
double InkFound(const TBitmap &Ink, const TBitmap &Other, int Strength, int Reach = 1)
{
    const auto channels = [](std::uint32_t P) {
        return std::array<int, 3>{int(P >> 16 & 0xFF), int(P >> 8 & 0xFF), int(P & 0xFF)};
    };
    const auto distance = [&](std::uint32_t A, std::uint32_t B) {
        const auto a = channels(A), b = channels(B);
        return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
    };
    long ink = 0, found = 0;
    for (int y = 0; y < Ink.Height(); ++y)
        for (int x = 0; x < Ink.Width(); ++x) {
            const std::uint32_t p = Ink.ScanLine(y)[x];
            if (distance(p, 0xFFFFFFFF) < Strength) continue;
            ++ink;
            bool near = false;
            for (int dy = -Reach; dy <= Reach && !near; ++dy)
                for (int dx = -Reach; dx <= Reach && !near; ++dx) {
                    const int ox = x + dx, oy = y + dy;
                    near = ox >= 0 && oy >= 0 && ox < Other.Width() && oy < Other.Height() &&
                           distance(p, Other.ScanLine(oy)[ox]) <= 96;
                }
            found += near;
        }
    return ink == 0 ? 1.0 : double(found) / double(ink);
}

TCanvas *PlotCanvas()
{
    return Form2->Image1->Picture() ? static_cast<TCanvas *>(Form2->Image1->Canvas) : nullptr;
}

// What must hold whenever the program is idle.
// The plot tools: at most ten marks an axis for the last pass's view, inside
// it and told apart by their labels; the legend window, once made, showing
// a line for every curve of the last pass, in order, in the curve's colour.
void PlotToolFaults(String &Faults)
{
    const TPlotTools *tools = TPlotTools::Instance();
    if (!tools) return;
    const TPlotPass &pass = TPlotModel::Instance().LastPass();
    if (pass.Plotted) {
        using G = TPlotGeometry;
        const auto axis = [&](long double From, long double To, const TAxisTicks &ticks, const char *Name) {
            const long double low = std::min(From, To), high = std::max(From, To);
            bool sound =
                ticks.Values.size() <= 10 && ticks.Labels.size() == ticks.Values.size() &&
                std::set<String>(ticks.Labels.begin(), ticks.Labels.end()).size() == ticks.Labels.size();
            for (const long double value : ticks.Values)
                sound = sound && value >= low && value <= high;
            if (!sound) Faults += Name;
        };
        axis(G::X(pass.View, pass.Scales, G::Left), G::X(pass.View, pass.Scales, G::Right),
             TPlotOverlay::XTicks(pass), " x marks");
        axis(G::Y(pass.View, pass.Scales, G::Bottom), G::Y(pass.View, pass.Scales, G::Top),
             TPlotOverlay::YTicks(pass), " y marks");
    }
    for (TForm *form : Application->Forms())
        if (auto *legend = dynamic_cast<TPlotLegend *>(form)) {
            const TListBox &list = *legend->List;
            bool same = list.Count() == static_cast<int>(pass.Curves.size());
            // Each line as the list would show it, against the curve it names.
            for (int i = 0; same && i < list.Count(); ++i) {
                const TPlotPass::TCurve &curve = pass.Curves[static_cast<std::size_t>(i)];
                const TListLine line = list.Line(i);
                same = line.Text == TLegendFeed::Line(curve.Record, curve.Column) &&
                       line.Swatch == curve.Shown();
            }
            if (!same) Faults += " legend";
        }
}

String Consistency()
{
    String faults;
    const int records = Form1->RecordCount, rows = Form1->RowCount, columns = Form1->ColumnCount;
    if (records < 0 || rows < 0 || columns < 0 || !Form1->Samples) faults += " store counts";
    const String caption = Form1->Caption;
    if (caption != "Tarnell") {
        const auto first = caption.find("--");
        const auto second = first == String::npos ? first : caption.find("--", first + 2);
        if (second == String::npos || caption.substr(0, first) != std::to_string(records) ||
            caption.substr(first + 2, second - first - 2) != std::to_string(columns - 1))
            faults += " caption";
    }
    if (!Form1->BitBtn1->Enabled || !Form1->BitBtn2->Enabled) faults += " buttons";
    if (bool(Form1->Enabled) == bool(Form3->Visible)) faults += " main window";
    PlotToolFaults(faults);
    return faults.empty() ? String("ok") : "FAILED" + faults;
}

} // namespace

int TDriver::TLine::Int(std::size_t Index) const
{
    const String &text = Word(Index);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        Fail("not an integer: '" + text + "'");
    return value;
}

std::vector<String> TDriver::TLine::Paths(std::size_t Index) const
{
    return ::Split(Word(Index), '|');
}

TComponent *TDriver::TLine::Find(std::size_t Index) const
{
    const String &name = Word(Index);
    const auto dot = name.find('.');
    for (TForm *form : Application->Forms())
        if (form->Name == name.substr(0, dot))
            return dot == String::npos ? form : form->FindComponent(name.substr(dot + 1));
    return nullptr;
}

template <class T> T *TDriver::TLine::Object(std::size_t Index) const
{
    const String &name = Word(Index);
    if (name.empty()) Fail(Command + " needs a name");
    TComponent *component = Find(Index);
    if (!component) Fail("unknown name " + name);
    T *typed = dynamic_cast<T *>(component);
    if (!typed) Fail(name + " cannot take " + Command);
    return typed;
}

// The one list of what a script may say: checking a line and running it both
// go through its entry, and the README's tables are compared with it.
const std::vector<TDriver::TCommand> &TDriver::Commands()
{
    using TDone = std::function<bool()>;
    using TValue = std::function<String()>;
    const auto direct = [](String Name, String Arguments, std::function<TStep(const TLine &)> Compile) {
        return TCommand{std::move(Name), std::move(Arguments), kDirect, std::move(Compile)};
    };
    const auto action = [](String Name, String Arguments, std::function<TDone(const TLine &)> Compile) {
        return TCommand{std::move(Name), std::move(Arguments), kAction,
                        [Compile](const TLine &Line) -> TStep {
                            return [done = Compile(Line), text = Line.Text] {
                                if (!done()) Print("ignored: " + text);
                            };
                        }};
    };
    const auto query = [](String Name, String Arguments, std::function<TValue(const TLine &)> Compile) {
        return TCommand{std::move(Name), std::move(Arguments), kQuery, [Compile](const TLine &Line) -> TStep {
                            return
                                [value = Compile(Line), text = Line.Text] { Print(text + ": " + value()); };
                        }};
    };
    const auto mouse = [action](String Name, TUserInput::TMouseAction Kind) {
        return action(std::move(Name), "NAME X Y", [Kind](const TLine &L) -> TDone {
            auto *control = L.Object<TControl>(0);
            const int x = L.Int(1), y = L.Int(2);
            return [=] { return TUserInput::Mouse(control, Kind, x, y); };
        });
    };
    // Waits for a file dialog (the program may still be on its way to one) and answers it.
    const auto answerDialog = [](const std::optional<String> &Path) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (TUserInput::OpenDialogs() == 0 && std::chrono::steady_clock::now() < deadline)
            TUserInput::Pump(5);
        if (TUserInput::OpenDialogs() == 0) throw TFault{3, "no dialog"};
        TUserInput::AnswerDialog(Path ? &*Path : nullptr);
        TUserInput::WaitIdle();
    };
    // The form itself, or a control on it.
    const auto place = [](const TLine &L, auto Value) -> TValue {
        if (auto *form = dynamic_cast<TForm *>(L.Find(0))) return [=] { return Value(form); };
        auto *control = L.Object<TControl>(0);
        return [=] { return Value(control); };
    };

    static const std::vector<TCommand> commands = {
        // Done by the driver between the program's messages.
        direct("wait", "", [](const TLine &) -> TStep { return [] { TUserInput::WaitIdle(); }; }),
        direct("sleep", "MS",
               [](const TLine &L) -> TStep {
                   const int ms = L.Int(0);
                   if (ms < 0) L.Fail("sleep needs milliseconds");
                   return [ms] { TUserInput::Pump(ms); };
               }),
        direct("progress-after", "MS",
               [](const TLine &L) -> TStep {
                   const int ms = L.Int(0);
                   if (ms < 0) L.Fail("progress-after needs milliseconds");
                   return [ms] { TWorkProgress::Instance().SetDelay(TWorkProgress::TMilliseconds(ms)); };
               }),
        direct("answer", "OK|Cancel",
               [](const TLine &L) -> TStep {
                   return [&driver = L.Driver, ok = L.Word(0) == "OK"] {
                       driver.answers_.push_back(ok ? IDOK : IDCANCEL);
                   };
               }),
        direct("dialog", "PATH",
               [answerDialog](const TLine &L) -> TStep {
                   // Typed into the dialog as a full path, so it does not depend
                   // on the folder the dialog happens to show.
                   const String path = std::filesystem::absolute(L.Word(0)).lexically_normal().string();
                   return [=] { answerDialog(path); };
               }),
        direct("dialog-cancel", "",
               [answerDialog](const TLine &) -> TStep { return [=] { answerDialog(std::nullopt); }; }),
        direct("dialog-choose", "TEXT",
               [](const TLine &L) -> TStep {
                   return [text = L.Word(0)] {
                       const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                       while (TUserInput::OpenDialogs() == 0 && std::chrono::steady_clock::now() < deadline)
                           TUserInput::Pump(5);
                       if (TUserInput::OpenDialogs() == 0) throw TFault{3, "no dialog"};
                       if (!TUserInput::ChooseInDialog(text)) Print("ignored: dialog-choose " + text);
                   };
               }),
        direct("dialog-type", "N",
               [](const TLine &L) -> TStep {
                   const int index = L.Int(0) - 1;
                   return [=] {
                       const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                       while (TUserInput::OpenDialogs() == 0 && std::chrono::steady_clock::now() < deadline)
                           TUserInput::Pump(5);
                       if (TUserInput::OpenDialogs() == 0) throw TFault{3, "no dialog"};
                       if (!TUserInput::ChooseDialogType(index))
                           throw TFault{2, "no such type in the dialog"};
                   };
               }),

        // Another program changing files on disk meanwhile.
        direct("file-write", "FROM TO",
               [](const TLine &L) -> TStep {
                   return [from = L.Word(0), to = L.Word(1)] {
                       if (!CopyBytes(from, to, std::ios::trunc)) throw TFault{2, "cannot write " + to};
                   };
               }),
        direct("file-append", "FROM TO",
               [](const TLine &L) -> TStep {
                   return [from = L.Word(0), to = L.Word(1)] {
                       if (!CopyBytes(from, to, std::ios::app)) throw TFault{2, "cannot append to " + to};
                   };
               }),
        direct("file-replace", "FROM TO",
               [](const TLine &L) -> TStep {
                   return [from = L.Word(0), to = L.Word(1)] {
                       // Written beside and renamed over, as editors save.
                       const String beside = to + ".new";
                       std::error_code error;
                       if (!CopyBytes(from, beside, std::ios::trunc) ||
                           (std::filesystem::rename(beside, to, error), error))
                           throw TFault{2, "cannot replace " + to};
                   };
               }),
        direct("file-remove", "PATH",
               [](const TLine &L) -> TStep {
                   return [path = L.Word(0)] {
                       std::error_code error;
                       if (!std::filesystem::remove(path, error)) throw TFault{2, "cannot remove " + path};
                   };
               }),

        // A user's actions.
        action("click", "NAME",
               [](const TLine &L) -> TDone {
                   auto *button = L.Object<TBitBtn>(0);
                   return [=] { return TUserInput::Click(button); };
               }),
        action("pick", "NAME N",
               [](const TLine &L) -> TDone {
                   // Found when it runs: the legend's window is made by its key.
                   return [name = L.Word(0), line = L.Int(1)] {
                       const auto dot = name.find('.');
                       for (TForm *form : Application->Forms())
                           if (form->Name == name.substr(0, dot) && dot != String::npos)
                               if (auto *list =
                                       dynamic_cast<TListBox *>(form->FindComponent(name.substr(dot + 1))))
                                   return TUserInput::PickLine(list, line - 1);
                       return false;
                   };
               }),
        action("type", "NAME TEXT",
               [](const TLine &L) -> TDone {
                   auto *edit = L.Object<TEdit>(0);
                   return [edit, text = L.Word(1)] { return TUserInput::Type(edit, text); };
               }),
        action("toggle", "NAME",
               [](const TLine &L) -> TDone {
                   auto *box = L.Object<TCheckBox>(0);
                   return [=] { return TUserInput::Toggle(box); };
               }),
        action("activate", "FORM",
               [](const TLine &L) -> TDone {
                   auto *form = L.Object<TForm>(0);
                   return [=] { return TUserInput::Activate(form); };
               }),
        action("close", "FORM",
               [](const TLine &L) -> TDone {
                   auto *form = L.Object<TForm>(0);
                   return [=] { return TUserInput::CloseButton(form); };
               }),
        action("drop", "FORM PATH[|PATH...]",
               [](const TLine &L) -> TDone {
                   auto *form = L.Object<TForm>(0);
                   return [form, paths = L.Paths(1)] { return TUserInput::Drop(form, paths); };
               }),
        mouse("press", TUserInput::maPress),
        mouse("move", TUserInput::maMove),
        mouse("release", TUserInput::maRelease),
        mouse("hover", TUserInput::maHover),
        action("wheel", "NAME X Y STEPS",
               [](const TLine &L) -> TDone {
                   auto *control = L.Object<TControl>(0);
                   const int x = L.Int(1), y = L.Int(2), steps = L.Int(3);
                   if (steps < -1000 || steps > 1000) L.Fail("wheel takes -1000 to 1000 steps");
                   return [=] { return TUserInput::Wheel(control, x, y, steps); };
               }),
        action("key", "FORM KEYS",
               [](const TLine &L) -> TDone {
                   auto *form = L.Object<TForm>(0);
                   if (!TUserInput::KeysValid(L.Word(1))) L.Fail("not a key: '" + L.Word(1) + "'");
                   return [form, keys = L.Word(1)] { return TUserInput::Key(form, keys); };
               }),
        action("echo", "TEXT",
               [](const TLine &L) -> TDone {
                   return [text = L.Word(0)] {
                       Print(text);
                       return true;
                   };
               }),

        // Queries.
        query("caption", "FORM",
              [](const TLine &L) -> TValue {
                  auto *form = L.Object<TForm>(0);
                  return [=] { return String(form->Caption); };
              }),
        query("text", "NAME",
              [](const TLine &L) -> TValue {
                  TComponent *component = L.Object<TControl>(0);
                  return [=] { return ComponentText(component); };
              }),
        query("hint", "NAME",
              [](const TLine &L) -> TValue {
                  auto *control = L.Object<TControl>(0);
                  return [=] { return String(control->Hint); };
              }),
        query(
            "enabled", "NAME",
            [place](const TLine &L) { return place(L, [](auto *Object) { return Bool(Object->Enabled); }); }),
        query(
            "visible", "NAME",
            [place](const TLine &L) { return place(L, [](auto *Object) { return Bool(Object->Visible); }); }),
        query("checked", "NAME",
              [](const TLine &L) -> TValue {
                  auto *box = L.Object<TCheckBox>(0);
                  return [=] { return Bool(box->Checked); };
              }),
        query("bounds", "NAME",
              [place](const TLine &L) {
                  return place(L, [](auto *Object) {
                      return BoundsText(Object->GetLeft(), Object->GetTop(), Object->GetWidth(),
                                        Object->GetHeight());
                  });
              }),
        query("store", "",
              [](const TLine &) -> TValue {
                  return [] {
                      return std::to_string(Form1->RecordCount) + " " + std::to_string(Form1->RowCount) +
                             " " + std::to_string(Form1->ColumnCount);
                  };
              }),
        query("sample", "R J K",
              [](const TLine &L) -> TValue {
                  const int r = L.Int(0), j = L.Int(1), k = L.Int(2);
                  return [=]() -> String {
                      if (r < 0 || j < 0 || k < 0 || r >= Form1->RecordCount || j >= Form1->RowCount ||
                          k >= Form1->ColumnCount)
                          return "none";
                      char text[64];
                      const auto end = std::to_chars(text, text + sizeof text, Form1->Samples[r][j][k]).ptr;
                      return String(text, end);
                  };
              }),
        query("canvas", "",
              [](const TLine &) -> TValue {
                  return [] {
                      const TBitmap *picture = Form2->Image1->Picture();
                      return picture
                                 ? std::to_string(picture->Width()) + " " + std::to_string(picture->Height())
                                 : "none";
                  };
              }),
        query("pixel", "X Y",
              [](const TLine &L) -> TValue {
                  const int x = L.Int(0), y = L.Int(1);
                  return [=]() -> String {
                      const TBitmap *picture = Form2->Image1->Picture();
                      if (!picture || x < 0 || y < 0 || x >= picture->Width() || y >= picture->Height())
                          return "none";
                      const TColor c = picture->Pixel(x, y);
                      return Hex(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF), 6);
                  };
              }),
        query("pen", "",
              [](const TLine &) -> TValue {
                  return []() -> String {
                      TCanvas *c = PlotCanvas();
                      if (!c) return "none";
                      return Hex(c->Pen->Color, 8) + " " + PenModeName(c->Pen->Mode) + " " +
                             PenStyleName(c->Pen->Style) + " " + std::to_string(c->Pen->Width);
                  };
              }),
        query("brush", "",
              [](const TLine &) -> TValue {
                  return []() -> String {
                      TCanvas *c = PlotCanvas();
                      if (!c) return "none";
                      return Hex(c->Brush->Color, 8) + " " + BrushStyleName(c->Brush->Style);
                  };
              }),
        query("save", "PATH",
              [](const TLine &L) -> TValue {
                  return [path = L.Word(0)]() -> String {
                      try {
                          TPlotExport::Write(path);
                          return path;
                      } catch (const Exception &) {
                          return "failed";
                      }
                  };
              }),
        query("save-shown", "PATH N",
              [](const TLine &L) -> TValue {
                  // The scale first: a path may hold blanks.
                  return [path = L.Word(0), scale = L.Int(1)]() -> String {
                      try {
                          TPlotExport::Write(path, true, scale);
                          return path;
                      } catch (const Exception &) {
                          return "failed";
                      }
                  };
              }),
        query("picture-pixel", "X Y PATH",
              [](const TLine &L) -> TValue {
                  return [x = L.Int(0), y = L.Int(1), path = L.Word(2)]() -> String {
                      const auto picture = TPictureFile::Read(path, 0, 0);
                      if (!picture || x < 0 || y < 0 || x >= picture->Width() || y >= picture->Height())
                          return "none";
                      return Rgb(picture->Pixel(x, y));
                  };
              }),
        query("picture-ink", "X Y W H PATH",
              [](const TLine &L) -> TValue {
                  return
                      [x = L.Int(0), y = L.Int(1), w = L.Int(2), h = L.Int(3), path = L.Word(4)]() -> String {
                          const auto picture = TPictureFile::Read(path, 0, 0);
                          if (!picture) return "none";
                          long ink = 0;
                          for (int row = std::max(y, 0); row < std::min(y + h, picture->Height()); ++row)
                              for (int column = std::max(x, 0); column < std::min(x + w, picture->Width());
                                   ++column)
                                  ink += (picture->Pixel(column, row) & 0xFFFFFF) != 0xFFFFFF;
                          return std::to_string(ink);
                      };
              }),
        query("clipboard-pixel", "X Y",
              [](const TLine &L) -> TValue {
                  return [x = L.Int(0), y = L.Int(1)]() -> String {
                      const auto picture = TClipboard::Picture();
                      if (!picture || x < 0 || y < 0 || x >= picture->Width() || y >= picture->Height())
                          return "none";
                      return Rgb(picture->Pixel(x, y));
                  };
              }),
        query("clipboard", "",
              [](const TLine &) -> TValue {
                  return []() -> String {
                      const auto picture = TClipboard::Picture();
                      if (!picture) return "none";
                      const TBitmap *canvas = Form2->Image1->Picture();
                      const bool same =
                          canvas && canvas->Width() == picture->Width() &&
                          canvas->Height() == picture->Height() &&
                          std::equal(canvas->Bits(),
                                     canvas->Bits() + std::size_t(canvas->Width()) * canvas->Height(),
                                     picture->Bits());
                      return std::to_string(picture->Width()) + " " + std::to_string(picture->Height()) +
                             (same ? " the canvas" : " another picture");
                  };
              }),
        query("picture", "PATH",
              [](const TLine &L) -> TValue {
                  return [path = L.Word(0)]() -> String {
                      const TBitmap *canvas = Form2->Image1->Picture();
                      if (!canvas) return "no canvas";
                      const auto picture = TPictureFile::Read(path, canvas->Width(), canvas->Height());
                      if (!picture) return "unreadable";
                      static const char *const formats[] = {"?", "png", "svg", "pdf"};
                      String text = String(formats[TPictureFile::FormatOf(path)]) + " " +
                                    std::to_string(picture->Width()) + " " +
                                    std::to_string(picture->Height());
                      if (picture->Width() != canvas->Width() || picture->Height() != canvas->Height())
                          return text + ", not the canvas's size";
                      if (std::equal(canvas->Bits(),
                                     canvas->Bits() + std::size_t(canvas->Width()) * canvas->Height(),
                                     picture->Bits()))
                          return text + ", the canvas exactly";
                      const double canvasInk = InkFound(*canvas, *picture, 48);
                      const double pictureInk = InkFound(*picture, *canvas, 160);
                      const double inPlace = InkFound(*canvas, *picture, 48, 0);
                      // Anti-aliasing moves ink by a pixel at most, and not much of it.
                      if (canvasInk >= 0.97 && pictureInk >= 0.97 && inPlace >= 0.85)
                          return text + ", like the canvas";
                      const auto percent = [](double Fraction) {
                          return std::to_string(int(Fraction * 1000) / 10) + "." +
                                 std::to_string(int(Fraction * 1000) % 10) + "%";
                      };
                      return text + ", unlike the canvas (" + percent(canvasInk) + " of its ink near, " +
                             percent(inPlace) + " in place; " + percent(pictureInk) +
                             " of the picture's near)";
                  };
              }),
        query("text-file", "PATH",
              [](const TLine &L) -> TValue {
                  return [path = L.Word(0)]() -> String {
                      std::ifstream in(path, std::ios::binary);
                      if (!in) return "none";
                      String value, line;
                      int lines = 0;
                      while (std::getline(in, line)) {
                          value += "\n| " + line;
                          ++lines;
                      }
                      return std::to_string(lines) + " lines" + value;
                  };
              }),
        query("picture-text", "KEY PATH",
              [](const TLine &L) -> TValue {
                  return [key = L.Word(0), path = L.Word(1)]() -> String {
                      for (const auto &[name, value] : TPictureFile::Texts(path))
                          if (name == key) return value;
                      return "none";
                  };
              }),
        query("check", "", [](const TLine &) -> TValue { return Consistency; }),
        query("overlay", "",
              [](const TLine &) -> TValue {
                  return [] {
                      const TPlotOverlay &overlay = TPlotTools::Instance()->Overlay;
                      String value = overlay.AxesOn() ? "on" : "off";
                      if (overlay.GridOn()) value += " grid";
                      if (!overlay.AxesOn()) return value;
                      value += " x:";
                      for (const String &label : overlay.XLabels())
                          value += " " + label;
                      value += " y:";
                      for (const String &label : overlay.YLabels())
                          value += " " + label;
                      return value;
                  };
              }),
        query("progress", "",
              [](const TLine &) -> TValue {
                  return []() -> String {
                      if (const TProgressWindow *window = TProgressWindow::Instance())
                          if (const String shown = window->Shown(); !shown.empty()) return "window: " + shown;
                      const String pass = TPlotTools::Instance()->Overlay.PassIndicator();
                      return pass.empty() ? String("none") : "plot: " + pass;
                  };
              }),
        query("scales", "",
              [](const TLine &) -> TValue {
                  return [] {
                      const TAxisScales scales = TPlotModel::Instance().Scales();
                      const TPlotPass &pass = TPlotModel::Instance().LastPass();
                      String value = String("x ") + (scales.LogX ? "log" : "linear") + " y " +
                                     (scales.LogY ? "log" : "linear");
                      if (pass.Plotted && pass.LeftOut > 0)
                          value += ", " + std::to_string(pass.LeftOut) + " left out";
                      return value;
                  };
              }),
        query("readout", "",
              [](const TLine &) -> TValue {
                  return [] {
                      const String readout = TPlotTools::Instance()->Overlay.Readout();
                      return readout.empty() ? String("none") : readout;
                  };
              }),
        query("legend", "",
              [](const TLine &) -> TValue {
                  return [] {
                      const std::vector<TPlotPass::TCurve> &curves = TPlotModel::Instance().LastPass().Curves;
                      String value = std::to_string(curves.size());
                      if (TPlotTools::Instance()->Legend.On()) value += " shown";
                      for (const TPlotPass::TCurve &curve : curves) {
                          const TColor c = curve.Shown();
                          value.push_back('\n');
                          value += std::to_string(curve.Record + 1);
                          value.push_back(' ');
                          value += std::to_string(curve.Column);
                          value.push_back(' ');
                          value += Hex(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF), 6);
                          if (curve.Hidden) value += " hidden";
                      }
                      return value;
                  };
              }),
        query("looks", "",
              [](const TLine &) -> TValue {
                  return [] {
                      const std::vector<TPlotPass::TCurve> &curves = TPlotModel::Instance().LastPass().Curves;
                      static const char *const markers[] = {"ellipse", "square", "cross"};
                      static const char *const parts[] = {"both", "lines", "markers"};
                      String value = std::to_string(curves.size());
                      std::set<std::tuple<TColor, int, int>> looks;
                      for (const TPlotPass::TCurve &curve : curves) {
                          value.push_back('\n');
                          value.append(std::to_string(curve.Record + 1)).append(" ");
                          value.append(std::to_string(curve.Column)).append(" ").append(Rgb(curve.Shown()));
                          value.append(" ").append(PenStyleName(curve.Style)).append(" ");
                          value.append(markers[curve.Marker]).append(" ").append(parts[curve.Parts]);
                          if (curve.Hidden) value += " hidden";
                          looks.insert({curve.Shown(), curve.Style, curve.Marker});
                      }
                      value.push_back('\n');
                      return value.append(std::to_string(looks.size())).append(" distinct");
                  };
              }),
        query("titles", "",
              [](const TLine &) -> TValue {
                  return [] {
                      const TPlotAnnotations &annotations = TPlotTools::Instance()->Annotations;
                      const TPlotAnnotations::TTitles &titles = annotations.Titles();
                      return "[" + titles.Title + "] [" + titles.XTitle + "] [" + titles.YTitle + "]";
                  };
              }),
        query("inset", "",
              [](const TLine &) -> TValue {
                  return []() -> String {
                      const TPlotAnnotations &annotations = TPlotTools::Instance()->Annotations;
                      if (!annotations.InsetOn()) return "off";
                      static const char *const corners[] = {"top-right", "top-left", "bottom-right",
                                                            "bottom-left"};
                      const TOverlay::TInset inset =
                          TPlotAnnotations::Inset(TPlotModel::Instance().LastPass(), 16);
                      String value = String("on ") + corners[annotations.InsetCorner()];
                      for (const TOverlay::TInsetLine &line : inset.Lines) {
                          value.push_back('\n');
                          value.append(line.Text).append(" ").append(Rgb(line.Color));
                      }
                      if (!inset.More.empty()) value.append("\n").append(inset.More);
                      return value;
                  };
              }),
        query("grab", "FORM PATH",
              [](const TLine &L) -> TValue {
                  auto *form = L.Object<TForm>(0);
                  return [form, path = L.Word(1)]() -> String {
                      return form->GrabToFile(path) ? path : "failed";
                  };
              }),
    };
    return commands;
}

// Splits the arguments of one line the way its command's usage says, and
// checks every number and choice, before anything is done.
void TDriver::Split(const TCommand &Command, const String &Rest, TLine &Line)
{
    const auto placeholders = Placeholders(Command.Arguments);
    const std::size_t count = placeholders.size();
    if (count > 0 && PlaceholderKind(placeholders.back()) >= pText) {
        String text = Rest;
        for (std::size_t i = 0; i + 1 < count; ++i) {
            String more;
            Line.Args.push_back(FirstWord(text, more));
            text = more;
        }
        if (PlaceholderKind(placeholders.back()) != pText && text.empty())
            Line.Fail(Command.Name + " needs a path");
        Line.Args.push_back(text);
    } else {
        for (String text = Rest; !text.empty();) {
            String more;
            Line.Args.push_back(FirstWord(text, more));
            text = Trim(more);
        }
        if (Line.Args.size() != count)
            Line.Fail(Command.Name + " takes " + std::to_string(count) + " argument(s)");
    }
    for (std::size_t i = 0; i < count; ++i) {
        const TPlaceholder kind = PlaceholderKind(placeholders[i]);
        if (kind == pInteger) Line.Int(i);
        if (kind == pChoice) {
            const auto choices = ::Split(placeholders[i], '|');
            if (std::find(choices.begin(), choices.end(), Line.Args[i]) == choices.end())
                Line.Fail(Command.Name + " needs " + placeholders[i]);
        }
    }
}

std::vector<String> TDriver::Usages()
{
    std::vector<String> usages;
    for (const TCommand &command : Commands()) {
        // One form for each alternative of a choice.
        std::vector<String> forms = {command.Name};
        for (const String &placeholder : Placeholders(command.Arguments)) {
            const TPlaceholder kind = PlaceholderKind(placeholder);
            std::vector<String> longer;
            for (const String &form : forms)
                for (const String &word :
                     kind == pChoice ? ::Split(placeholder, '|') : std::vector<String>{placeholder})
                    longer.push_back(form + " " + word);
            forms = longer;
        }
        for (const String &form : forms)
            usages.push_back((command.Kind == kQuery ? "query " : "command ") + form);
    }
    return usages;
}

TDriver::TDriver(std::istream &Script) : script_(Script) {}

int TDriver::QuestionBox(const String &Text, const String &Caption, int)
{
    int answer = IDCANCEL;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    Print("box: " + Caption + ": " + Text + " -> " + (answer == IDOK ? "OK" : "Cancel"));
    return answer;
}

void TDriver::InformationBox(const String &Caption, const String &Text)
{
    // Queued answers are kept for the question they were meant for.
    Print("box: " + Caption + ": " + Text + " -> OK");
}

void TDriver::ErrorBox(const String &Caption, const String &Text)
{
    Print("error: " + Caption + ": " + Text);
}

void TDriver::DuringWork()
{
    // All at the first turn: a load may not last for a second one.
    while (!inLoad_.empty()) {
        const TStep step = std::move(inLoad_.front().second);
        inLoad_.pop_front();
        step();
    }
}

void TDriver::Run()
{
    TUserInput::WaitIdle();
    String raw;
    int number = 0;
    while (!Application->Terminated() && std::getline(script_, raw)) {
        ++number;
        if (Trim(raw).empty() || Trim(raw)[0] == '#') continue;
        // Leading blanks and the line end go; trailing blanks may be part of a typed text.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        String line = raw.substr(raw.find_first_not_of(" \t"));
        bool nowait = false, inload = false;
        if (line.rfind("nowait ", 0) == 0) {
            nowait = true;
            line = line.substr(7);
            line.erase(0, line.find_first_not_of(" \t"));
        } else if (line.rfind("inload ", 0) == 0) {
            inload = true;
            line = line.substr(7);
            line.erase(0, line.find_first_not_of(" \t"));
        }
        String rest;
        const String name = FirstWord(line, rest);
        try {
            const auto &commands = Commands();
            const auto command = std::find_if(commands.begin(), commands.end(),
                                              [&](const TCommand &C) { return C.Name == name; });
            if (command == commands.end()) throw TFault{2, "unknown command " + name};
            TLine parsed(*this, line, name);
            Split(*command, rest, parsed);
            const TStep step = command->Compile(parsed);
            if (inload) {
                if (command->Kind == kDirect) throw TFault{2, "inload takes an action or a query"};
                inLoad_.emplace_back(line, step);
            } else if (command->Kind == kDirect) {
                step();
            } else {
                Application->Post(step);
                if (!nowait) TUserInput::WaitIdle();
            }
        } catch (const TFault &fault) {
            std::fprintf(stderr, "drive: line %d: %s\n", number, fault.Reason.c_str());
            exitCode_ = fault.Code;
            break;
        }
    }
    TUserInput::WaitIdle();
    for (const auto &[text, step] : inLoad_)
        Print("not run: inload " + text);
    inLoad_.clear();
    if (!Application->Terminated()) {
        Application->Post([] { Application->MainForm()->Close(); });
        TUserInput::WaitIdle();
    }
}
