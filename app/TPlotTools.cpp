#include "TPlotTools.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "FloatRules.h"
#include "NumberText.h"
#include "Picimage.h"
#include "Picu.h"
#include "Picu2.h"
#include "TApplication.h"
#include "TAxisTicks.h"
#include "TPlotLegend.h"
#include "TSettings.h"

namespace {

// Records count from 1 as in the main window's edits; Column is the store's.
String LegendLine(int Record, int Column)
{
    return "记录 " + std::to_string(Record + 1) + "，列 " + std::to_string(Column);
}

TPlotTools *g_tools = nullptr;

constexpr TColor Grey = 0x808080, GridGrey = 0xE0E0E0, Ink = 0x202020;
constexpr long double Largest = FLT_MAX;

// An empty selection text takes its default, as the plot pass reads it.
int SelectionValue(TEdit *Edit, int Default)
{
    const String text = Edit->Text;
    return text.empty() ? Default : StrToInt(text);
}

// The range lo..hi as the dialog will hold it: inside the 32-bit float range,
// and wide enough that its floats differ and the zoom they give is finite.
bool FitsSingle(long double &Low, long double &High, long double Span)
{
    if (!std::isfinite(Low) || !std::isfinite(High) || !(Low < High)) return false;
    const long double width = std::min(High - Low, 2 * Largest);
    if (High > Largest) High = Largest, Low = High - width;
    if (Low < -Largest) Low = -Largest, High = std::min(Low + width, Largest);
    const float low = static_cast<float>(Low), high = static_cast<float>(High);
    if (!(low < high)) return false;
    return Span / (static_cast<long double>(high) - low) < Largest;
}

TColor Inverse(TColor Pen)
{
    return ~Pen & 0xFFFFFF;
}

} // namespace

TPlotTools::TPlotTools()
{
    TSettings *settings = TSettings::Current();
    overlay_ = settings->ReadBool("Plot/Axes", false);
    grid_ = settings->ReadBool("Plot/Grid", false);
    palette_ = settings->ReadBool("Plot/Palette", false);
    legend_ = settings->ReadBool("Plot/Legend", false);
}

void TPlotTools::Install()
{
    if (g_tools) return;
    g_tools = new TPlotTools;
    TPlotTools *tools = g_tools;
    tools->next_ = Form1->PlotObserver;
    Form1->PlotObserver = tools;
    Form2->AddKeyHandler([tools](const String &Keys) { return tools->Key(Keys); });
    TImage *image = Form2->Image1;
    image->OnOverlay = [tools] { return tools->Overlay(); };
    image->OnPointer = [tools](bool Inside, int X, int Y) { tools->Pointer(Inside, X, Y); };
    image->OnWheel = [tools](int X, int Y, int Steps) { tools->Wheel(X, Y, Steps); };
}

TPlotTools *TPlotTools::Instance()
{
    return g_tools;
}

String TPlotTools::HelpText()
{
    return "A\t坐标轴 开/关\n"
           "G\t网格 开/关\n"
           "Home, Ctrl+0\t显示全部\n"
           "Alt+Left, Backspace\t后退\n"
           "Alt+Right\t前进\n"
           "方向键\t平移十分之一（Shift：一半）\n"
           "+, -\t放大、缩小\n"
           "滚轮\t以指针为中心缩放\n"
           "L\t图例\n"
           "P\t色盲友好配色\n"
           "F5\t重新载入\n"
           "Ctrl+R\t监视文件 开/关\n"
           "Ctrl+C\t复制图像\n"
           "Ctrl+S\t保存图像\n"
           "F1\t本列表";
}

const std::vector<TColor> &TPlotTools::Palette()
{
    // Blue, orange, bluish green, vermilion, reddish purple, sky blue, yellow:
    // told apart with every common colour-vision deficiency.
    static const std::vector<TColor> colours = {0xB27200, 0x009FE6, 0x739E00, 0x005ED5,
                                                0xA779CC, 0xE9B456, 0x42E4F0};
    return colours;
}

bool TPlotTools::Key(const String &Keys)
{
    if (Keys == "A")
        Toggle(overlay_, "Plot/Axes");
    else if (Keys == "G")
        Toggle(grid_, "Plot/Grid");
    else if (Keys == "P") {
        Toggle(palette_, "Plot/Palette");
        // The choice shows at once on a plot already painted.
        if (LastView()) Form1->BitBtn2->Click();
    } else if (Keys == "L") {
        Toggle(legend_, "Plot/Legend");
        ShowLegend(legend_);
    } else if (Keys == "F1")
        Application->MessageBox(HelpText(), "快捷键", MB_OK);
    else if (Keys == "Home" || Keys == "Ctrl+0")
        FitAll();
    else if (Keys == "Alt+Left" || Keys == "Backspace")
        Step(true);
    else if (Keys == "Alt+Right")
        Step(false);
    else if (Keys == "Left" || Keys == "Shift+Left")
        Pan(-1, 0, Keys[0] == 'S');
    else if (Keys == "Right" || Keys == "Shift+Right")
        Pan(1, 0, Keys[0] == 'S');
    else if (Keys == "Up" || Keys == "Shift+Up")
        Pan(0, 1, Keys[0] == 'S');
    else if (Keys == "Down" || Keys == "Shift+Down")
        Pan(0, -1, Keys[0] == 'S');
    else if (Keys == "+" || Keys == "=")
        Zoom(2, (TPlotView::Left + TPlotView::Right) / 2.0L, (TPlotView::Top + TPlotView::Bottom) / 2.0L);
    else if (Keys == "-")
        Zoom(0.5L, (TPlotView::Left + TPlotView::Right) / 2.0L, (TPlotView::Top + TPlotView::Bottom) / 2.0L);
    else
        return false;
    return true;
}

void TPlotTools::Toggle(bool &Choice, const char *Key)
{
    Choice = !Choice;
    TSettings::Current()->WriteBool(Key, Choice);
    Form2->Image1->OverlayChanged();
}

std::optional<TPlotView> TPlotTools::LastView() const
{
    return TPlotView::FromCaption(Form2->Caption);
}

std::vector<String> TPlotTools::XLabels() const
{
    const auto view = LastView();
    if (!view) return {};
    return TAxisTicks::Choose(view->X(TPlotView::Left), view->X(TPlotView::Right)).Labels;
}

std::vector<String> TPlotTools::YLabels() const
{
    const auto view = LastView();
    if (!view) return {};
    return TAxisTicks::Choose(view->Y(TPlotView::Bottom), view->Y(TPlotView::Top)).Labels;
}

String TPlotTools::Readout() const
{
    const auto view = LastView();
    if (!overlay_ || !pointerInside_ || !view) return {};
    return "x = " + TPlotView::Number(view->X(pointerColumn_)) +
           "   y = " + TPlotView::Number(view->Y(pointerRow_));
}

TOverlay TPlotTools::Overlay() const
{
    TOverlay overlay;
    const auto view = LastView();
    if ((!overlay_ && !grid_) || !view) return overlay;
    using P = TOverlay::TPoint;
    const TAxisTicks x = TAxisTicks::Choose(view->X(TPlotView::Left), view->X(TPlotView::Right));
    const TAxisTicks y = TAxisTicks::Choose(view->Y(TPlotView::Bottom), view->Y(TPlotView::Top));
    std::vector<long double> columns, rows;
    for (const long double v : x.Values)
        columns.push_back(view->Column(v));
    for (const long double v : y.Values)
        rows.push_back(view->Row(v));
    if (grid_) {
        for (const long double c : columns)
            overlay.Lines.push_back(
                {P{double(c), TPlotView::Top}, P{double(c), TPlotView::Bottom}, GridGrey});
        for (const long double r : rows)
            overlay.Lines.push_back(
                {P{TPlotView::Left, double(r)}, P{TPlotView::Right, double(r)}, GridGrey});
    }
    if (!overlay_) return overlay;
    overlay.Lines.push_back(
        {P{TPlotView::Left, TPlotView::Bottom}, P{TPlotView::Right, TPlotView::Bottom}, Grey});
    // Long labels on a narrow axis: every second or third one, so none overlap.
    std::size_t longest = 0;
    for (const String &label : x.Labels)
        longest = std::max(longest, label.size());
    const long double gap = columns.size() > 1 ? std::fabs(columns[1] - columns[0]) : 1e9L;
    const std::size_t every = std::max<std::size_t>(1, std::size_t(std::ceil(longest * 7.0L / gap)));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const double c = double(columns[i]);
        overlay.Lines.push_back({P{c, TPlotView::Bottom}, P{c, TPlotView::Bottom, 0, 6}, Ink});
        if (i % every == 0)
            overlay.Texts.push_back({P{c, TPlotView::Bottom, 0, 8}, x.Labels[i], TOverlay::aMiddle,
                                     TOverlay::aStart, Ink, false});
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double r = double(rows[i]);
        overlay.Lines.push_back({P{TPlotView::Left, r}, P{TPlotView::Left, r, 6, 0}, Ink});
        overlay.Texts.push_back(
            {P{TPlotView::Left, r, 8, 0}, y.Labels[i], TOverlay::aStart, TOverlay::aMiddle, Ink, true});
    }
    if (const String readout = Readout(); !readout.empty())
        overlay.Texts.push_back({P{TPlotView::Right, TPlotView::Top, -4, 4}, readout, TOverlay::aEnd,
                                 TOverlay::aStart, Ink, true});
    return overlay;
}

bool TPlotTools::CanvasPoint(int X, int Y, long double &Column, long double &Row) const
{
    TImage *image = Form2->Image1;
    const TBitmap *picture = image->Picture();
    const int width = image->GetWidth(), height = image->GetHeight();
    if (!picture || width <= 0 || height <= 0) return false;
    // The picture is shown stretched; marks and read-out follow it.
    Column = static_cast<long double>(X) * picture->Width() / width;
    Row = static_cast<long double>(Y) * picture->Height() / height;
    return true;
}

void TPlotTools::Pointer(bool Inside, int X, int Y)
{
    pointerInside_ = Inside && CanvasPoint(X, Y, pointerColumn_, pointerRow_);
    if (overlay_) Form2->Image1->OverlayChanged();
}

TDialogView TPlotTools::DialogView()
{
    TDialogView view;
    TEdit *const edits[] = {Form3->Edit1, Form3->Edit2, Form3->Edit3,
                            Form3->Edit4, Form3->Edit5, Form3->Edit6};
    for (std::size_t i = 0; i < 6; ++i)
        view.Texts[i] = edits[i]->Text;
    view.XEnd = Form3->CheckBox1->Checked;
    view.YEnd = Form3->CheckBox2->Checked;
    return view;
}

void TPlotTools::Restore(const TDialogView &View)
{
    Form3->CheckBox1->Checked = View.XEnd;
    Form3->CheckBox2->Checked = View.YEnd;
    TEdit *const edits[] = {Form3->Edit1, Form3->Edit2, Form3->Edit3,
                            Form3->Edit4, Form3->Edit5, Form3->Edit6};
    for (std::size_t i = 0; i < 6; ++i)
        edits[i]->Text = View.Texts[i];
    Form1->BitBtn2->Click();
}

bool TPlotTools::Show(long double X0, long double X1, long double Y0, long double Y1)
{
    if (!FitsSingle(X0, X1, 750) || !FitsSingle(Y0, Y1, 500)) return false;
    // As a confirmed zoom does, but at full precision.
    Form3->CheckBox1->Checked = true;
    Form3->CheckBox2->Checked = true;
    Form3->Edit3->Text = FloatToStr(X0);
    Form3->Edit4->Text = FloatToStr(X1);
    Form3->Edit5->Text = FloatToStr(Y0);
    Form3->Edit6->Text = FloatToStr(Y1);
    Form1->BitBtn2->Click();
    return true;
}

void TPlotTools::FitAll()
{
    // The selection as the plot pass reads it; a bad text raises before
    // anything changes.
    const int firstColumn = SelectionValue(Form1->Edit2, 1);
    const int lastColumn = SelectionValue(Form1->Edit3, firstColumn);
    const int firstRecord = SelectionValue(Form1->Edit4, 1);
    const int lastRecord = SelectionValue(Form1->Edit5, firstRecord);
    long double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    // Records before the store's first are cut to it, as the pass does (and
    // the lowest first record has no record before it to count from).
    for (int r = firstRecord > 1 ? firstRecord - 1 : 0; r < lastRecord && r < Form1->RecordCount; ++r)
        for (int c = std::max(firstColumn, 0); c <= lastColumn && c < Form1->ColumnCount; ++c)
            for (int row = 0; row < Form1->RowCount; ++row) {
                const float *sample = Form1->Samples[r][row];
                const long double x = sample[0], y = static_cast<long double>(sample[c]) * 3.0L * 100000.0L;
                // Samples the pass could not place are left out.
                if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(y) >= FloatOverflowThreshold)
                    continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x0 > x1) return;
    // One value is widened around itself.
    const auto widen = [](long double &Low, long double &High, long double Unit) {
        if (Low < High) return;
        const long double half = Low == 0 ? Unit : std::fabs(Low) / 20;
        Low -= half, High += half;
    };
    widen(x0, x1, 1);
    widen(y0, y1, TPlotView::Scale);
    // Four pixels to spare on every side, so the outermost markers show whole.
    const long double mx = (x1 - x0) * 4 / 742, my = (y1 - y0) * 4 / 492;
    Show(x0 - mx, x1 + mx, y0 - my, y1 + my);
}

void TPlotTools::Step(bool Back)
{
    const TDialogView *view = Back ? history_.Back() : history_.Forward();
    if (view) Restore(*view);
}

void TPlotTools::Pan(int Dx, int Dy, bool Half)
{
    const auto view = LastView();
    if (!view) return;
    long double x0 = view->X(TPlotView::Left), x1 = view->X(TPlotView::Right);
    long double y0 = view->ScaledY(TPlotView::Bottom), y1 = view->ScaledY(TPlotView::Top);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    const long double part = Half ? 0.5L : 0.1L;
    const long double dx = (x1 - x0) * part * Dx, dy = (y1 - y0) * part * Dy;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    // At the edge of the float range the view stops there.
    const auto shift = [](long double &Low, long double &High, long double By) {
        if (High + By > Largest) By = Largest - High;
        if (Low + By < -Largest) By = -Largest - Low;
        Low += By, High += By;
    };
    shift(x0, x1, dx);
    shift(y0, y1, dy);
    Show(x0, x1, y0, y1);
}

void TPlotTools::Zoom(long double Factor, long double Column, long double Row)
{
    const auto view = LastView();
    if (!view) return;
    long double x0 = view->X(TPlotView::Left), x1 = view->X(TPlotView::Right);
    long double y0 = view->ScaledY(TPlotView::Bottom), y1 = view->ScaledY(TPlotView::Top);
    const long double cx = view->X(Column), cy = view->ScaledY(Row);
    x0 = cx - (cx - x0) / Factor, x1 = cx + (x1 - cx) / Factor;
    y0 = cy - (cy - y0) / Factor, y1 = cy + (y1 - cy) / Factor;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // Zooming out past the float range keeps what still fits.
    x0 = std::max(x0, -Largest), x1 = std::min(x1, Largest);
    y0 = std::max(y0, -Largest), y1 = std::min(y1, Largest);
    Show(x0, x1, y0, y1);
}

void TPlotTools::Wheel(int X, int Y, int Steps)
{
    long double column, row;
    if (!LastView() || !CanvasPoint(X, Y, column, row)) return;
    Zoom(std::pow(1.25L, std::clamp(Steps, -100, 100)), column, row);
}

void TPlotTools::ShowLegend(bool Show)
{
    if (!Show) {
        if (legendWindow_) legendWindow_->Hide();
        return;
    }
    if (!legendWindow_) {
        Application->CreateForm(legendWindow_);
        for (const TCurve &curve : curves_)
            legendWindow_->List->Add(LegendLine(curve.Record, curve.Column), curve.Shown);
        // Closed by its own button, the legend is off, as L would leave it.
        legendWindow_->OnClose = [this](TObject *, TCloseAction &) {
            legend_ = false;
            TSettings::Current()->WriteBool("Plot/Legend", false);
        };
    }
    // A legend already showing stays where the user has put it.
    if (legendWindow_->Visible) return;
    legendWindow_->PlaceBeside(Form2);
    legendWindow_->Visible = true;
}

void TPlotTools::AxisLine(TPoint From, TPoint To)
{
    if (next_) next_->AxisLine(From, To);
}

void TPlotTools::CanvasFilled()
{
    if (next_) next_->CanvasFilled();
}

void TPlotTools::Label(TPoint TopLeft, const String &Text)
{
    // Once a pass, after its axes: a new pass has begun, with the view it
    // read from the dialog just before.
    history_.Plotted(DialogView());
    curves_.clear();
    paletteIndex_ = 0;
    if (legendWindow_) legendWindow_->List->Clear();
    // Remembered as shown: it comes with the first plot.
    if (legend_) ShowLegend(true);
    if (next_) next_->Label(TopLeft, Text);
}

TColor TPlotTools::CurveColor(TColor Random)
{
    if (next_) Random = next_->CurveColor(Random);
    if (!palette_) return Random;
    // The pass paints in inverse; the pen takes the inverse of the colour to show.
    return Inverse(Palette()[paletteIndex_++ % Palette().size()]);
}

void TPlotTools::CurveBegin(int Record, int Column, TColor Pen)
{
    curves_.push_back({Record, Column, Inverse(Pen)});
    if (legendWindow_) legendWindow_->List->Add(LegendLine(Record, Column), Inverse(Pen));
    if (next_) next_->CurveBegin(Record, Column, Pen);
}

void TPlotTools::CurvePoint(TPoint At, const TRect &Marker)
{
    if (next_) next_->CurvePoint(At, Marker);
}

void TPlotTools::CurveEnd()
{
    if (next_) next_->CurveEnd();
}
