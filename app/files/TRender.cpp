#include "TRender.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include <optional>
#include <vector>

#include "Exception.h"
#include "TApplication.h"
#include "TArgumentEcho.h"
#include "TDataExport.h"
#include "TEmptyPlot.h"
#include "TPlotExport.h"
#include "TPlotModel.h"
#include "TPlotTools.h"
#include "TSafeOpen.h"
#include "TTerminalProgress.h"
#include "TUserInput.h"
#include "TWorkProgress.h"

namespace {

// Ctrl+C: the load, the pass or what follows them stops at its next check,
// and nothing is written. A second Ctrl+C ends the process at once.
void Interrupted(int)
{
    TWorkProgress::Interrupt();
}

constexpr int InterruptedStatus = 128 + SIGINT;

} // namespace

int TRender::Main(const TCommandLine &Line, int (*Start)(const String &File))
{
    // Before the windows: a file that cannot even be opened needs none of them.
    if (const TSafeOpen file(Line.File); !file.Opened()) {
        std::fprintf(stderr, "tarnell: %s\n",
                     ErrorBoxText("Cannot read " + Line.File + ": " + file.Why()).c_str());
        return 1;
    }
    struct sigaction interrupt {
    }, before{};
    interrupt.sa_handler = Interrupted;
    interrupt.sa_flags = SA_RESETHAND;
    sigemptyset(&interrupt.sa_mask);
    sigaction(SIGINT, &interrupt, &before);
    TRender render(Line);
    TApplication::InstallAutomation(&render);
    TPlotModel::Instance().LoadReporter = [&render](const String &Message) { render.Fail(Message); };
    {
        TTerminalProgress line(STDERR_FILENO);
        TWorkProgress::Instance().SetSoleDisplay(&line);
        Start(Line.File);
        TWorkProgress::Instance().SetSoleDisplay(nullptr);
    }
    // Released while the automation still exists.
    Application->Finalize();
    TPlotModel::Instance().LoadReporter = nullptr;
    TApplication::InstallAutomation(nullptr);
    sigaction(SIGINT, &before, nullptr);
    return TWorkProgress::Interrupted() ? InterruptedStatus : render.exitCode_;
}

// Worded as the program's error box words it, the options' values it quotes
// cut short.
void TRender::Fail(const String &Message)
{
    std::vector<String> values = {line_.FirstColumn, line_.LastColumn, line_.FirstRecord, line_.LastRecord};
    for (const std::optional<String> *value :
         {&line_.XZoom, &line_.YZoom, &line_.XStart, &line_.XEnd, &line_.YStart, &line_.YEnd})
        if (*value) values.push_back(**value);
    std::fprintf(stderr, "tarnell: %s\n", ErrorBoxText(TArgumentEcho::InMessage(Message, values)).c_str());
    exitCode_ = 1;
}

int TRender::QuestionBox(const String &, const String &, int)
{
    return IDCANCEL;
}

// Nothing a render does shows one; it would only tell, not ask.
void TRender::InformationBox(const String &, const String &) {}

void TRender::ErrorBox(const String &, const String &Text)
{
    Fail(Text);
}

void TRender::Run()
{
    // The file opened at start-up is loaded by now.
    TUserInput::WaitIdle();
    if (exitCode_ != 0 || TWorkProgress::Interrupted()) return;
    TPlotModel &model = TPlotModel::Instance();
    TPlotWindows &windows = model.Windows();
    if (!windows.FileLoaded()) {
        Fail("Cannot read " + line_.File);
        return;
    }
    windows.SetSelectionTexts({line_.FirstColumn, line_.LastColumn, line_.FirstRecord, line_.LastRecord});
    TDialogView view = windows.View();
    const auto set = [&view](TDialogView::TText Which, const std::optional<String> &Text, bool *End) {
        if (!Text) return;
        view.Text(Which) = *Text;
        if (End) *End = true;
    };
    set(TDialogView::tXZoom, line_.XZoom, nullptr);
    set(TDialogView::tYZoom, line_.YZoom, nullptr);
    set(TDialogView::tXStart, line_.XStart, nullptr);
    set(TDialogView::tXEnd, line_.XEnd, &view.XEnd);
    set(TDialogView::tYStart, line_.YStart, nullptr);
    set(TDialogView::tYEnd, line_.YEnd, &view.YEnd);
    windows.SetView(view);
    // The plot window's keys for the overlay and the palette.
    int scale = 1;
    if (line_.Scale) {
        const String &text = *line_.Scale;
        if (text.size() != 1 || text[0] < '1' || text[0] > char('0' + TPlotExport::MaxScale)) {
            Fail("'" + text + "' is not a valid scale: 1, 2 or 3");
            return;
        }
        scale = text[0] - '0';
    }
    if (TPlotTools *tools = TPlotTools::Instance()) {
        if (line_.Axes && !tools->Overlay.AxesOn()) tools->Overlay.ToggleAxes();
        if (line_.Palette && !tools->Palette.On()) tools->Palette.Toggle();
        if (line_.Legend && !tools->Annotations.InsetOn()) tools->Annotations.ToggleInset();
        if (line_.Title || line_.XTitle || line_.YTitle) {
            TPlotAnnotations::TTitles titles = tools->Annotations.Titles();
            titles.Title = line_.Title.value_or(titles.Title);
            titles.XTitle = line_.XTitle.value_or(titles.XTitle);
            titles.YTitle = line_.YTitle.value_or(titles.YTitle);
            tools->Annotations.SetTitles(titles);
        }
    }
    model.SetScales({line_.LogX, line_.LogY});
    Application->Deliver([&model] { model.Plot(); });
    TUserInput::WaitIdle();
    if (exitCode_ != 0 || TWorkProgress::Interrupted()) return;
    std::error_code error;
    const bool existed = std::filesystem::exists(line_.Out, error);
    TWorkProgress &progress = TWorkProgress::Instance();
    progress.Begin(TWorkProgress::wWrite, line_.Out, 0);
    try {
        if (line_.Action == TCommandLine::caExportCsv)
            TDataExport::Write(line_.Out, false);
        else
            // As the window would show it: a PNG holds the overlay.
            TPlotExport::Write(line_.Out, true, scale);
    } catch (const Exception &E) {
        Fail(E.Message);
    }
    progress.End();
    // Interrupted while writing: a picture that was not there before goes again.
    if (TWorkProgress::Interrupted() && !existed && exitCode_ == 0) std::filesystem::remove(line_.Out, error);
    if (!TWorkProgress::Interrupted()) NoteNothingPlotted();
}

// The picture is written all the same: an empty plot is a result too.
void TRender::NoteNothingPlotted()
{
    if (exitCode_ != 0) return;
    if (const String why = TEmptyPlot::Why(); !why.empty())
        std::fprintf(stderr, "tarnell: nothing plotted: %s\n", why.c_str());
}
