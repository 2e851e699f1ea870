#include "TWindowsBridge.h"

#include "Picimage.h"
#include "Picu.h"
#include "Picu2.h"
#include "Splitth.h"
#include "TApplication.h"
#include "TDialogViewAccess.h"
#include "TPlotModel.h"
#include "TProgressWindow.h"

namespace {

// The main window's selection edits, in the order of TPlotSelection's texts.
std::array<TEdit *, 4> SelectionEdits()
{
    return {Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5};
}

} // namespace

void TWindowsBridge::CreateWindows()
{
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    // The file-open dialog speaks the program's language, as its save dialogs do.
    TOpenDialog &open = *Form1->OpenDialog1;
    open.Title = "打开";
    open.LookInLabel = "查找范围：";
    open.FileNameLabel = "文件名：";
    open.FileTypeLabel = "文件类型：";
    open.OpenButton = "打开";
    open.CancelButton = "取消";
    open.Language = "zh_CN";
    static TWindowsBridge bridge;
    TPlotModel::Instance().Attach(&bridge);
    TProgressWindow::Install();
}

TDialogView TWindowsBridge::View() const
{
    return TDialogViewAccess::Get();
}

void TWindowsBridge::SetView(const TDialogView &View)
{
    TDialogViewAccess::Set(View);
}

TPlotSelection::TTexts TWindowsBridge::SelectionTexts() const
{
    TPlotSelection::TTexts texts;
    const auto edits = SelectionEdits();
    for (std::size_t i = 0; i < edits.size(); ++i)
        texts[i] = edits[i]->Text;
    return texts;
}

void TWindowsBridge::SetSelectionTexts(const TPlotSelection::TTexts &Texts)
{
    const auto edits = SelectionEdits();
    for (std::size_t i = 0; i < edits.size(); ++i)
        if (!Texts[i].empty()) edits[i]->Text = Texts[i];
}

void TWindowsBridge::Plot()
{
    Form1->BitBtn2->Click();
}

String TWindowsBridge::CurrentFile() const
{
    return Form1->OpenDialog1->FileName;
}

// A load that succeeds names its file in the main window's caption.
bool TWindowsBridge::FileLoaded() const
{
    return String(Form1->Caption) != String(Application->Title);
}

TPlotWindows::TStore TWindowsBridge::Store() const
{
    return {Form1->RecordCount, Form1->RowCount, Form1->ColumnCount, Form1->Samples,
            Form1->StoreGeneration()};
}

void TWindowsBridge::OpenAsDropped(const String &Path)
{
    Form1->OpenDialog1->FileName = Path;
    Form1->FileDropped = 1;
    new KestroTh(false);
}

void TWindowsBridge::LoadCurrentFile()
{
    LoadCurrentDataFile();
}

void TWindowsBridge::SetOpenAndPlotEnabled(bool Enabled)
{
    Form1->BitBtn1->Enabled = Enabled;
    Form1->BitBtn2->Enabled = Enabled;
}

bool TWindowsBridge::PlotShown() const
{
    return Form2->Visible;
}

String TWindowsBridge::PlotCaption() const
{
    return Form2->Caption;
}

const TBitmap *TWindowsBridge::Picture() const
{
    return Form2->Image1->Picture();
}

const TCanvas *TWindowsBridge::Canvas() const
{
    return Form2->Image1->Canvas;
}

TForm *TWindowsBridge::Window(TWindow Which)
{
    return Which == wMain ? static_cast<TForm *>(Form1) : Form2;
}

void TWindowsBridge::ShownSize(int &Width, int &Height) const
{
    Width = Form2->Image1->GetWidth();
    Height = Form2->Image1->GetHeight();
}

void TWindowsBridge::AddKeyHandler(TWindow Which, TKeyHandler Handler)
{
    Window(Which)->AddKeyHandler(std::move(Handler));
}

void TWindowsBridge::SetOverlay(std::function<TOverlay()> Overlay)
{
    Form2->Image1->OnOverlay = std::move(Overlay);
}

TOverlay TWindowsBridge::Overlay() const
{
    TImage *image = Form2->Image1;
    return image->OnOverlay ? image->OnOverlay() : TOverlay{};
}

void TWindowsBridge::OverlayChanged()
{
    Form2->Image1->OverlayChanged();
}

void TWindowsBridge::SetPointerHandler(TPointerHandler Handler)
{
    Form2->Image1->OnPointer = std::move(Handler);
}

void TWindowsBridge::SetWheelHandler(TWheelHandler Handler)
{
    Form2->Image1->OnWheel = std::move(Handler);
}
