#include "TRender.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "Exception.h"
#include "Picimage.h"
#include "Picu.h"
#include "Picu2.h"
#include "Startup.h"
#include "TApplication.h"
#include "TArgumentEcho.h"
#include "TEmptyPlot.h"
#include "TPlotExport.h"
#include "TPlotTools.h"
#include "TReportedLoad.h"
#include "TSafeOpen.h"
#include "TUserInput.h"

int TRender::Main(const TCommandLine &Line)
{
    // Before the windows: a file that cannot even be opened needs none of them.
    if (const TSafeOpen file(Line.File); !file.Opened()) {
        std::fprintf(stderr, "tarnell: %s\n",
                     ErrorBoxText("Cannot read " + Line.File + ": " + file.Why()).c_str());
        return 1;
    }
    TRender render(Line);
    TApplication::InstallAutomation(&render);
    TReportedLoad::SetReporter([&render](const String &Message) { render.Fail(Message); });
    Startup(Line.File);
    // Released while the automation still exists.
    Application->Finalize();
    TReportedLoad::SetReporter(nullptr);
    TApplication::InstallAutomation(nullptr);
    return render.exitCode_;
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
    if (exitCode_ != 0) return;
    if (String(Form1->Caption) == String(Application->Title)) {
        Fail("Cannot read " + line_.File);
        return;
    }
    const auto set = [](TEdit *Edit, const String &Text) {
        if (!Text.empty()) Edit->Text = Text;
    };
    set(Form1->Edit2, line_.FirstColumn);
    set(Form1->Edit3, line_.LastColumn);
    set(Form1->Edit4, line_.FirstRecord);
    set(Form1->Edit5, line_.LastRecord);
    const auto view = [](TEdit *Edit, const std::optional<String> &Text, TCheckBox *End) {
        if (!Text) return;
        Edit->Text = *Text;
        if (End) End->Checked = true;
    };
    view(Form3->Edit1, line_.XZoom, nullptr);
    view(Form3->Edit2, line_.YZoom, nullptr);
    view(Form3->Edit3, line_.XStart, nullptr);
    view(Form3->Edit4, line_.XEnd, Form3->CheckBox1);
    view(Form3->Edit5, line_.YStart, nullptr);
    view(Form3->Edit6, line_.YEnd, Form3->CheckBox2);
    // The plot window's keys for the overlay and the palette.
    if (TPlotTools *tools = TPlotTools::Instance()) {
        if (line_.Axes && !tools->OverlayOn()) tools->Key("A");
        if (line_.Palette && !tools->PaletteOn()) tools->Key("P");
    }
    Application->Deliver([] { Form1->BitBtn2->Click(); });
    TUserInput::WaitIdle();
    if (exitCode_ != 0) return;
    try {
        TPlotExport::Write(line_.Out, line_.Axes);
    } catch (const Exception &E) {
        Fail(E.Message);
    }
    NoteNothingPlotted();
}

// The picture is written all the same: an empty plot is a result too.
void TRender::NoteNothingPlotted()
{
    if (exitCode_ != 0) return;
    if (const String why = TEmptyPlot::Why(); !why.empty())
        std::fprintf(stderr, "tarnell: nothing plotted: %s\n", why.c_str());
}
