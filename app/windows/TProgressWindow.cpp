#include "TProgressWindow.h"

#include <cmath>
#include <cstdio>

#include "NumberText.h"
#include "Picu.h"
#include "TApplication.h"

extern const char ProgressWindowStoredLayout[];

namespace {

TProgressWindow *g_window = nullptr;

// Shows the window while the innermost work is a load past the window's
// delay, and lets it take its Cancel meanwhile.
class TLoadDisplay : public TWorkProgress::TDisplay {
  public:
    void Changed(const TWorkProgress &Progress) override
    {
        const TWorkProgress::TWork *work = Progress.Current();
        if (!work || work->Kind != TWorkProgress::wLoad || !Progress.Due(*work, TWorkProgress::WindowDelay)) {
            if (g_window->Visible) g_window->Hide();
            return;
        }
        g_window->Follow(*work, Progress);
        if (!g_window->Visible) {
            g_window->PlaceOver(Form1);
            g_window->Show();
        }
        Application->ProcessMessagesOf(g_window);
    }
};

String BaseName(const String &Path)
{
    const auto slash = Path.find_last_of('/');
    return slash == String::npos ? Path : Path.substr(slash + 1);
}

String Megabytes(std::int64_t Bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(Bytes) / 1e6);
    return WithDecimalSeparator(text);
}

} // namespace

TProgressWindow::TProgressWindow(TComponent *Owner) : TForm(Owner)
{
    Publish("Label1", Label1);
    Publish("Label2", Label2);
    Publish("ProgressBar1", ProgressBar1);
    Publish("Label3", Label3);
    Publish("BitBtn1", BitBtn1);
    Publish("BitBtn1Click", &TProgressWindow::BitBtn1Click);
    // As in any dialog, Esc is its Cancel.
    AddKeyHandler([this](const String &Keys) {
        if (Keys != "Esc") return false;
        BitBtn1->Click();
        return true;
    });
}

const char *TProgressWindow::StoredLayout()
{
    return ProgressWindowStoredLayout;
}

void TProgressWindow::Install()
{
    // Made at once, hidden, so that a script can name it before a load shows it.
    Application->CreateForm(g_window);
    static TLoadDisplay display;
    TWorkProgress::Instance().AddDisplay(&display);
}

TProgressWindow *TProgressWindow::Instance()
{
    return g_window;
}

void TProgressWindow::BitBtn1Click(TObject *)
{
    TWorkProgress::Instance().Cancel();
}

String TProgressWindow::BytesText(std::int64_t Done, std::int64_t Total)
{
    return "已读 " + Megabytes(Done) + " / " + Megabytes(Total) + " MB";
}

String TProgressWindow::TimeLeftText(std::optional<double> Seconds)
{
    if (!Seconds) return "";
    const long long left = std::llround(std::ceil(*Seconds));
    if (left < 60) return "还剩约 " + std::to_string(left) + " 秒";
    return "还剩约 " + std::to_string(left / 60) + " 分 " + std::to_string(left % 60) + " 秒";
}

void TProgressWindow::Follow(const TWorkProgress::TWork &Work, const TWorkProgress &Progress)
{
    Label1->Caption = "正在读取 " + BaseName(Work.Name);
    Label2->Caption = BytesText(Work.Done, Work.Total);
    ProgressBar1->Position = Work.Total > 0 ? int(Work.Done * ProgressBar1->Max / Work.Total) : 0;
    Label3->Caption = TimeLeftText(Progress.SecondsLeft(Work));
}

String TProgressWindow::Shown() const
{
    if (!Visible) return "";
    String text = String(Label1->Caption) + "; " + String(Label2->Caption) + "; " +
                  std::to_string(ProgressBar1->Position * 100 / ProgressBar1->Max) + "%";
    if (const String left = Label3->Caption; !left.empty()) text += "; " + left;
    return text + "; " + String(BitBtn1->Caption);
}
