#include "Picimage.h"

#include <algorithm>
#include <cstdlib>

#include "FloatRules.h"
#include "NumberText.h"
#include "Picu.h"
#include "Picu2.h"
#include "TApplication.h"
#include "TDialogViewAccess.h"
#include "TPlotGeometry.h"
#include "TPlotModel.h"

extern const char PicimageStoredLayout[];

TForm2 *Form2 = nullptr;
bool Dragging = false;
TPoint DragStart{0, 0};
TPoint DragLast{0, 0};
TViewParameters PressView;
// Linear unless the last pass had a log axis.
TAxisScales PressScales;

namespace {

// The plot mapping inverted under the view read at the press; a zero zoom raises.
long double DataX(int Column)
{
    if (PressScales.LogX) return TPlotGeometry::X(PressView, PressScales, Column);
    return TPlotGeometry::X(PressView, Column, Divide);
}

long double DataY(int Row)
{
    if (PressScales.LogY) return TPlotGeometry::ScaledY(PressView, PressScales, Row);
    return TPlotGeometry::ScaledY(PressView, Row, Divide);
}

// A band's edges as the dialog's texts: whole numbers on a linear axis; on
// a log axis, where whole numbers would merge every decade below 1, the
// values to a float's 7 significant digits.
void WriteEdges(TEdit *Start, TEdit *End, long double A, long double B, bool Log)
{
    if (!Log) {
        const int a = TruncToInt(A), b = TruncToInt(B);
        Start->Text = FloatToStr(std::min(a, b));
        End->Text = FloatToStr(std::max(a, b));
        return;
    }
    Start->Text = FloatToStr(std::min(A, B), 7);
    End->Text = FloatToStr(std::max(A, B), 7);
}

} // namespace

TForm2::TForm2(TComponent *Owner) : TForm(Owner)
{
    Publish("Image1", Image1);
    Publish("Image1MouseDown", &TForm2::Image1MouseDown);
    Publish("Image1MouseMove", &TForm2::Image1MouseMove);
    Publish("Image1MouseUp", &TForm2::Image1MouseUp);
}

const char *TForm2::StoredLayout()
{
    return PicimageStoredLayout;
}

void TForm2::Image1MouseDown(TObject *, TMouseButton, TShiftState, int X, int Y)
{
    PressView.Read(TDialogViewAccess::Get(), TPlotGeometry::XSpan, TPlotGeometry::YSpan);
    // A log axis's start may stand for a fit: the view is the one painted.
    const TPlotPass &pass = TPlotModel::Instance().LastPass();
    PressScales = pass.Plotted ? pass.Scales : TAxisScales{};
    if (!PressScales.Linear()) PressView = pass.View;
    const long double px = DataX(X);
    const long double py = DataY(Y);
    String hint = "(";
    hint += FloatToStr(px);
    hint += ";";
    hint += FloatToStr(py);
    hint += ")";
    Image1->Hint = hint;
    Dragging = true;
    DragStart = DragLast = TPoint{X, Y};
    SetCapture(Form2);
    Image1->Canvas->Pen->Mode = pmNot;
    Image1->Canvas->Brush->Style = bsClear;
    Image1->Canvas->Pen->Color = clBlack;
}

void TForm2::Image1MouseMove(TObject *, TShiftState, int X, int Y)
{
    Image1->Canvas->Pen->Style = psDot;
    if (Dragging && (X != DragStart.X || Y != DragStart.Y)) {
        // In invert mode painting the old band again removes it.
        Image1->Canvas->Rectangle(DragStart.X, DragStart.Y, DragLast.X, DragLast.Y);
        DragLast = TPoint{X, Y};
        Image1->Canvas->Rectangle(DragStart.X, DragStart.Y, X, Y);
    }
}

void TForm2::Image1MouseUp(TObject *, TMouseButton, TShiftState, int X, int Y)
{
    // A release whose press was not on the image belongs to no drag.
    if (!Dragging) return;
    Dragging = false;
    Image1->Canvas->Pen->Mode = pmCopy;
    const int sx = DragStart.X, sy = DragStart.Y;
    const TRect band = Rect(std::min(sx, X), std::min(sy, Y), std::max(sx, X), std::max(sy, Y));
    if (!(std::llabs(static_cast<long long>(X) - sx) > 5 || std::llabs(static_cast<long long>(Y) - sy) > 5))
        return;
    if (Application->MessageBox("按此进行缩放？", "缩放确认", MB_OKCANCEL) == IDOK) {
        Form3->CheckBox1->Checked = true;
        Form3->CheckBox2->Checked = true;
        if (!PressScales.Linear()) {
            WriteEdges(Form3->Edit3, Form3->Edit4, DataX(sx), DataX(X), PressScales.LogX);
            WriteEdges(Form3->Edit5, Form3->Edit6, DataY(sy), DataY(Y), PressScales.LogY);
            Form1->BitBtn2->Click();
            return;
        }
        // Whole numbers; values beyond the 32-bit range saturate.
        const int x1 = TruncToInt(DataX(X));
        const int y1 = TruncToInt(DataY(Y));
        const int x0 = TruncToInt(DataX(sx));
        const int y0 = TruncToInt(DataY(sy));
        Form3->Edit3->Text = FloatToStr(std::min(x0, x1));
        Form3->Edit4->Text = FloatToStr(std::max(x0, x1));
        Form3->Edit5->Text = FloatToStr(std::min(y0, y1));
        Form3->Edit6->Text = FloatToStr(std::max(y0, y1));
        Form1->BitBtn2->Click();
    } else {
        Image1->Canvas->Brush->Color = clWhite;
        Image1->Canvas->FrameRect(band);
    }
}
