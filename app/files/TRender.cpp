#include "TRender.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Exception.h"
#include "TApplication.h"
#include "TDataExport.h"
#include "TPlotExport.h"
#include "TPlotModel.h"
#include "TPlotTools.h"
#include "TUserInput.h"

namespace {

// Empty when Path can be read, else why not.
String Unreadable(const String &Path)
{
    std::FILE *file = std::fopen(Path.c_str(), "rb");
    if (!file) return std::strerror(errno);
    // A folder opens but does not read.
    std::fgetc(file);
    const String why = std::ferror(file) ? std::strerror(errno) : "";
    std::fclose(file);
    return why;
}

} // namespace

int TRender::Main(const TCommandLine &Line, int (*Start)(const String &File))
{
    if (const String why = Unreadable(Line.File); !why.empty()) {
        std::fprintf(stderr, "tarnell: %s\n", ErrorBoxText("Cannot read " + Line.File + ": " + why).c_str());
        return 1;
    }
    TRender render(Line);
    TApplication::InstallAutomation(&render);
    Start(Line.File);
    // Released while the automation still exists.
    Application->Finalize();
    TApplication::InstallAutomation(nullptr);
    return render.exitCode_;
}

// Worded as the program's error box words it.
void TRender::Fail(const String &Message)
{
    std::fprintf(stderr, "tarnell: %s\n", ErrorBoxText(Message).c_str());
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
    if (exitCode_ != 0) return;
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
    if (TPlotTools *tools = TPlotTools::Instance()) {
        if (line_.Axes && !tools->Overlay.AxesOn()) tools->Overlay.ToggleAxes();
        if (line_.Palette && !tools->Palette.On()) tools->Palette.Toggle();
    }
    model.SetScales({line_.LogX, line_.LogY});
    Application->Deliver([&model] { model.Plot(); });
    TUserInput::WaitIdle();
    if (exitCode_ != 0) return;
    try {
        if (line_.Action == TCommandLine::caExportCsv)
            TDataExport::Write(line_.Out, false);
        else
            TPlotExport::Write(line_.Out, line_.Axes);
    } catch (const Exception &E) {
        Fail(E.Message);
    }
}
