#include "TDriver.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "Picimage.h"
#include "Picu.h"
#include "Picu2.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TCheckBox.h"
#include "TColor.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TUserInput.h"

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

String Hex(unsigned Value, int Digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", Digits, Value);
    return text;
}

String Bool(bool Value)
{
    return Value ? "true" : "false";
}

} // namespace

TDriver::TDriver(std::istream &Script) : script_(Script) {}

void TDriver::Print(const String &Text)
{
    std::fputs(Text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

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

void TDriver::ErrorBox(const String &Caption, const String &Text)
{
    Print("error: " + Caption + ": " + Text);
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
        bool nowait = false;
        if (line.rfind("nowait ", 0) == 0) {
            nowait = true;
            line = line.substr(7);
            line.erase(0, line.find_first_not_of(" \t"));
        }
        String rest;
        const String command = FirstWord(line, rest);
        try {
            if (command == "wait") {
                if (!rest.empty()) throw TFault{2, "wait takes nothing"};
                TUserInput::WaitIdle();
            } else if (command == "sleep") {
                int ms = -1;
                std::from_chars(rest.data(), rest.data() + rest.size(), ms);
                if (ms < 0) throw TFault{2, "sleep needs milliseconds"};
                TUserInput::Pump(ms);
            } else if (command == "answer") {
                if (rest != "OK" && rest != "Cancel") throw TFault{2, "answer needs OK or Cancel"};
                answers_.push_back(rest == "OK" ? IDOK : IDCANCEL);
            } else if (command == "dialog" || command == "dialog-cancel") {
                if (command == "dialog" && rest.empty()) throw TFault{2, "dialog needs a path"};
                if (command == "dialog-cancel" && !rest.empty())
                    throw TFault{2, "dialog-cancel takes nothing"};
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (TUserInput::OpenDialogs() == 0 && std::chrono::steady_clock::now() < deadline)
                    TUserInput::Pump(5);
                if (TUserInput::OpenDialogs() == 0) throw TFault{3, "no dialog"};
                // Typed into the dialog as a full path, so it does not depend on
                // the folder the dialog happens to show.
                if (command == "dialog") {
                    const String path = std::filesystem::absolute(rest).lexically_normal().string();
                    TUserInput::AnswerDialog(&path);
                } else {
                    TUserInput::AnswerDialog(nullptr);
                }
                TUserInput::WaitIdle();
            } else {
                Application->Post(Compile(command, rest, line));
                if (!nowait) TUserInput::WaitIdle();
            }
        } catch (const TFault &fault) {
            std::fprintf(stderr, "drive: line %d: %s\n", number, fault.Reason.c_str());
            exitCode_ = fault.Code;
            break;
        }
    }
    TUserInput::WaitIdle();
    if (!Application->Terminated()) {
        Application->Post([] { Application->MainForm()->Close(); });
        TUserInput::WaitIdle();
    }
}

std::function<void()> TDriver::Compile(const String &Command, const String &Rest, const String &Line)
{
    const auto resolve = [](const String &Name) -> TComponent * {
        const auto dot = Name.find('.');
        for (TForm *form : Application->Forms())
            if (form->Name == Name.substr(0, dot))
                return dot == String::npos ? form : form->FindComponent(Name.substr(dot + 1));
        return nullptr;
    };
    const auto need = [&](const String &Name, auto *Kind) {
        using T = std::remove_pointer_t<decltype(Kind)>;
        if (Name.empty()) throw TFault{2, Command + " needs a name"};
        TComponent *component = resolve(Name);
        if (!component) throw TFault{2, "unknown name " + Name};
        T *typed = dynamic_cast<T *>(component);
        if (!typed) throw TFault{2, Name + " cannot take " + Command};
        return typed;
    };
    const auto number = [&](const String &Text) {
        int value = 0;
        const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
        if (Text.empty() || ec != std::errc() || end != Text.data() + Text.size())
            throw TFault{2, "not an integer: '" + Text + "'"};
        return value;
    };
    const auto words = [&](std::size_t Count) {
        std::vector<String> out;
        String text = Rest;
        while (!text.empty()) {
            String more;
            out.push_back(FirstWord(text, more));
            text = Trim(more);
        }
        if (out.size() != Count)
            throw TFault{2, Command + " takes " + std::to_string(Count) + " argument(s)"};
        return out;
    };
    const auto report = [this, Line](bool Done) {
        if (!Done) Print("ignored: " + Line);
    };
    const auto query = [this, Line](std::function<String()> Value) {
        return [this, Line, Value] { Print(Line + ": " + Value()); };
    };
    const auto canvas = []() -> TCanvas * {
        return Form2->Image1->Picture() ? static_cast<TCanvas *>(Form2->Image1->Canvas) : nullptr;
    };

    // Actions.
    if (Command == "click") {
        auto *button = need(words(1)[0], static_cast<TBitBtn *>(nullptr));
        return [=] { report(TUserInput::Click(button)); };
    }
    if (Command == "toggle") {
        auto *box = need(words(1)[0], static_cast<TCheckBox *>(nullptr));
        return [=] { report(TUserInput::Toggle(box)); };
    }
    if (Command == "type") {
        String text;
        const String name = FirstWord(Rest, text);
        auto *edit = need(name, static_cast<TEdit *>(nullptr));
        return [=] { report(TUserInput::Type(edit, text)); };
    }
    if (Command == "activate") {
        auto *form = need(words(1)[0], static_cast<TForm *>(nullptr));
        return [=] { report(TUserInput::Activate(form)); };
    }
    if (Command == "close") {
        auto *form = need(words(1)[0], static_cast<TForm *>(nullptr));
        return [=] { report(TUserInput::CloseButton(form)); };
    }
    if (Command == "drop") {
        String list;
        const String name = FirstWord(Rest, list);
        auto *form = need(name, static_cast<TForm *>(nullptr));
        if (list.empty()) throw TFault{2, "drop needs a path"};
        std::vector<String> paths;
        for (std::size_t start = 0;;) {
            const auto bar = list.find('|', start);
            paths.push_back(list.substr(start, bar - start));
            if (bar == String::npos) break;
            start = bar + 1;
        }
        return [=] { report(TUserInput::Drop(form, paths)); };
    }
    if (Command == "press" || Command == "move" || Command == "release") {
        const auto args = words(3);
        auto *control = need(args[0], static_cast<TControl *>(nullptr));
        const int x = number(args[1]), y = number(args[2]);
        const auto action = Command == "press"  ? TUserInput::maPress
                            : Command == "move" ? TUserInput::maMove
                                                : TUserInput::maRelease;
        return [=] { report(TUserInput::Mouse(control, action, x, y)); };
    }
    if (Command == "echo") return [this, Rest] { Print(Rest); };

    // Queries.
    if (Command == "caption") {
        auto *form = need(words(1)[0], static_cast<TForm *>(nullptr));
        return query([form] { return String(form->Caption); });
    }
    if (Command == "text") {
        TComponent *component = need(words(1)[0], static_cast<TControl *>(nullptr));
        return query([component]() -> String {
            if (auto *edit = dynamic_cast<TEdit *>(component)) return edit->Text;
            if (auto *button = dynamic_cast<TBitBtn *>(component)) return button->Caption;
            if (auto *label = dynamic_cast<TLabel *>(component)) return label->Caption;
            if (auto *box = dynamic_cast<TCheckBox *>(component)) return box->Caption;
            return "";
        });
    }
    if (Command == "hint") {
        auto *control = need(words(1)[0], static_cast<TControl *>(nullptr));
        return query([control] { return String(control->Hint); });
    }
    if (Command == "enabled" || Command == "visible") {
        const String name = words(1)[0];
        const bool enabled = Command == "enabled";
        if (TComponent *component = resolve(name); auto *form = dynamic_cast<TForm *>(component))
            return query([=] { return Bool(enabled ? bool(form->Enabled) : bool(form->Visible)); });
        auto *control = need(name, static_cast<TControl *>(nullptr));
        return query([=] { return Bool(enabled ? bool(control->Enabled) : bool(control->Visible)); });
    }
    if (Command == "checked") {
        auto *box = need(words(1)[0], static_cast<TCheckBox *>(nullptr));
        return query([box] { return Bool(box->Checked); });
    }
    if (Command == "bounds") {
        const String name = words(1)[0];
        const auto text = [](int left, int top, int width, int height) {
            return std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(width) + " " +
                   std::to_string(height);
        };
        if (TComponent *component = resolve(name); auto *form = dynamic_cast<TForm *>(component))
            return query(
                [=] { return text(form->GetLeft(), form->GetTop(), form->GetWidth(), form->GetHeight()); });
        auto *control = need(name, static_cast<TControl *>(nullptr));
        return query([=] {
            return text(control->GetLeft(), control->GetTop(), control->GetWidth(), control->GetHeight());
        });
    }
    if (Command == "store") {
        words(0);
        return query([] {
            return std::to_string(Form1->RecordCount) + " " + std::to_string(Form1->RowCount) + " " +
                   std::to_string(Form1->ColumnCount);
        });
    }
    if (Command == "sample") {
        const auto args = words(3);
        const int r = number(args[0]), j = number(args[1]), k = number(args[2]);
        return query([=]() -> String {
            if (r < 0 || j < 0 || k < 0 || r >= Form1->RecordCount || j >= Form1->RowCount ||
                k >= Form1->ColumnCount)
                return "none";
            char text[64];
            const auto end = std::to_chars(text, text + sizeof text, Form1->Samples[r][j][k]).ptr;
            return String(text, end);
        });
    }
    if (Command == "canvas") {
        words(0);
        return query([] {
            const TBitmap *picture = Form2->Image1->Picture();
            return picture ? std::to_string(picture->Width()) + " " + std::to_string(picture->Height())
                           : "none";
        });
    }
    if (Command == "pixel") {
        const auto args = words(2);
        const int x = number(args[0]), y = number(args[1]);
        return query([=]() -> String {
            const TBitmap *picture = Form2->Image1->Picture();
            if (!picture || x < 0 || y < 0 || x >= picture->Width() || y >= picture->Height()) return "none";
            const TColor c = picture->Pixel(x, y);
            return Hex(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF), 6);
        });
    }
    if (Command == "pen") {
        words(0);
        return query([canvas]() -> String {
            TCanvas *c = canvas();
            if (!c) return "none";
            return Hex(c->Pen->Color, 8) + " " + PenModeName(c->Pen->Mode) + " " +
                   PenStyleName(c->Pen->Style) + " " + std::to_string(c->Pen->Width);
        });
    }
    if (Command == "brush") {
        words(0);
        return query([canvas]() -> String {
            TCanvas *c = canvas();
            if (!c) return "none";
            return Hex(c->Brush->Color, 8) + " " + BrushStyleName(c->Brush->Style);
        });
    }
    if (Command == "check") {
        words(0);
        return query([]() -> String {
            // What must hold whenever the program is idle.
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
            return faults.empty() ? String("ok") : "FAILED" + faults;
        });
    }
    if (Command == "save") {
        if (Rest.empty()) throw TFault{2, "save needs a path"};
        return query([Rest]() -> String { return Form2->Image1->SaveToFile(Rest) ? Rest : "failed"; });
    }
    throw TFault{2, "unknown command " + Command};
}
