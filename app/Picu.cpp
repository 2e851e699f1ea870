#include "Picu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <utility>
#include <vector>

#include "FloatRules.h"
#include "NumberText.h"
#include "Picimage.h"
#include "Picu2.h"
#include "Splitth.h"
#include "TApplication.h"
#include "TCurveMapper.h"
#include "TPlotMapping.h"
#include "TPlotObserver.h"
#include "TViewParameters.h"
#include "TableReleaser.h"

extern const char PicuStoredLayout[];

TForm1 *Form1 = nullptr;

TForm1::TForm1(TComponent *Owner) : TForm(Owner)
{
    Publish("BitBtn1", BitBtn1);
    Publish("OpenDialog1", OpenDialog1);
    Publish("BitBtn2", BitBtn2);
    Publish("Edit2", Edit2);
    Publish("BitBtn4", BitBtn4);
    Publish("Edit3", Edit3);
    Publish("Label1", Label1);
    Publish("Label2", Label2);
    Publish("Edit4", Edit4);
    Publish("Edit5", Edit5);
    Publish("BitBtn3", BitBtn3);
    Publish("MainMenu1", MainMenu1);
    Publish("FormCreate", &TForm1::FormCreate);
    Publish("FormClose", &TForm1::FormClose);
    Publish("BitBtn1Click", &TForm1::BitBtn1Click);
    Publish("BitBtn2Click", &TForm1::BitBtn2Click);
    Publish("BitBtn3Click", &TForm1::BitBtn3Click);
    Publish("BitBtn4Click", &TForm1::BitBtn4Click);
    Publish("Edit3Change", &TForm1::Edit3Change);
}

TForm1::~TForm1()
{
    ReleaseStore();
}

const char *TForm1::StoredLayout()
{
    return PicuStoredLayout;
}

void TForm1::FormCreate(TObject *)
{
    CreateEmptyStore();
    DragAcceptFiles(this, true);
}

void TForm1::FormClose(TObject *, TCloseAction &)
{
    ReleaseStore();
}

void TForm1::BitBtn1Click(TObject *)
{
    new KestroTh(false);
}

void TForm1::BitBtn3Click(TObject *)
{
    Form3->Show();
}

void TForm1::BitBtn4Click(TObject *)
{
    Form2->Image1->Canvas->Brush->Color = clWhite;
    Form2->Image1->Canvas->FillRect(Rect(0, 0, 800, 600));
    if (PlotObserver) PlotObserver->CanvasFilled();
}

void TForm1::Edit3Change(TObject *) {}

namespace {

// An empty selection text takes its default; anything else, blanks included,
// must be an integer.
int SelectionValue(TEdit *Edit, int Default)
{
    const String text = Edit->Text;
    return text.empty() ? Default : StrToInt(text);
}

// The origin column, the baseline on the row of the value 0, and the label
// with the horizontal start.
void PaintAxesAndLabel(TCanvas &canvas, const TViewParameters &view, TPlotObserver *observer)
{
    canvas.Pen->Color = clBlack;
    canvas.Pen->Mode = pmBlack;
    const auto line = [&](TPoint from, TPoint to) {
        canvas.MoveTo(from.X, from.Y);
        canvas.LineTo(to.X, to.Y);
        if (observer) observer->AxisLine(from, to);
    };
    line({10, 0}, {10, 600});
    const int row0 = TruncToInt(500.0L + static_cast<long double>(view.YStart) * view.YZoom);
    const int col0 = TruncToInt(10.0L - static_cast<long double>(view.XStart) * view.XZoom);
    line({col0, row0}, {800, row0});
    const String label = "X:" + FloatToStr(view.XStart);
    canvas.TextOut(10, 10, label);
    if (observer) observer->Label({10, 10}, label);
}

// One curve: column of each row of a record against the abscissa, a segment
// and a marker per point. Nothing in here yields, so the record's rows stay
// valid throughout; meanwhile the helper maps the curve expected next. What
// it prepared for this one is painted first, the rest mapped here a block of
// points at a time and each block painted after. A sample that fails to
// scale ends the curve there, after the points before it are painted.
void PaintCurve(TCanvas &canvas, const TCurveMapper::TCurve &curve, const TCurveMapper::TCurve *next,
                const TPlotMapping &mapping, std::vector<TCanvas::TMarkedPoint> &block,
                TPlotObserver *observer)
{
    TCurveMapper &mapper = TCurveMapper::Instance();
    const TCurveMapper::TPrepared *prepared = mapper.Take(curve, mapping);
    if (next) mapper.Prepare(*next, mapping);
    struct TFinish {
        TCurveMapper &Mapper;
        ~TFinish() { Mapper.Finish(); }
    } finish{mapper};

    bool curveStart = true;
    const auto paint = [&](const TCanvas::TMarkedPoint *points, std::size_t count) {
        std::size_t first = 0;
        if (curveStart) {
            const TCanvas::TMarkedPoint &start = points[first++];
            canvas.MoveTo(start.Point.X, start.Point.Y);
            canvas.Pen->Mode = pmNotCopy;
            canvas.Ellipse(start.Marker.Left, start.Marker.Top, start.Marker.Right, start.Marker.Bottom);
            curveStart = false;
        }
        // Every point after the first is LineTo, pen mode pmNotCopy (set
        // again after each, so unchanged), then Ellipse.
        canvas.MarkedPolyline(points + first, count - first);
        if (observer)
            for (std::size_t i = 0; i < count; ++i)
                observer->CurvePoint(points[i].Point, points[i].Marker);
    };

    std::size_t row = 0;
    bool ended = false;
    if (prepared) {
        if (prepared->Mapped > 0) paint(prepared->Points, prepared->Mapped);
        if (prepared->Failure) std::rethrow_exception(prepared->Failure);
        row = prepared->Mapped;
        ended = prepared->Stop;
    }
    while (row < curve.Count && !ended) {
        std::size_t mapped = 0;
        std::exception_ptr failure;
        try {
            const std::size_t count = std::min(block.size(), curve.Count - row);
            ended = mapping.Map(curve.Rows + row, curve.Column, count, block.data(), mapped);
            row += mapped;
        } catch (...) {
            // Mapped leaves out the point that failed.
            failure = std::current_exception();
        }
        if (mapped > 0) paint(block.data(), mapped);
        if (failure) std::rethrow_exception(failure);
    }
    if (observer) observer->CurveEnd();
}

} // namespace

void TForm1::BitBtn2Click(TObject *)
{
    if (String(OpenDialog1->FileName).empty()) {
        BitBtn1->Click();
        return;
    }
    Form2->Visible = true;
    Form2->Image1->Canvas->Brush->Color = clWhite;
    Form2->Image1->Canvas->FillRect(Rect(0, 0, 800, 600));
    if (PlotObserver) PlotObserver->CanvasFilled();

    TViewParameters view;
    view.Read(750.0L, 500.0L);
    const int firstColumn = SelectionValue(Edit2, 1);
    const int lastColumn = SelectionValue(Edit3, firstColumn);
    const int firstRecord = SelectionValue(Edit4, 1);
    const int lastRecord = SelectionValue(Edit5, firstRecord);

    TCanvas &canvas = *Form2->Image1->Canvas;
    PaintAxesAndLabel(canvas, view, PlotObserver);
    Form2->Caption = "X_START: " + FloatToStr(view.XStart) + "; Y_START: " + FloatToStr(view.YStart) +
                     "   X_ZOOM: " + FloatToStr(view.XZoom) + "; Y_ZOOM: " + FloatToStr(view.YZoom);

    const TPlotMapping mapping(view);
    std::vector<TCanvas::TMarkedPoint> block(4096);
    // The loop state is this pass's own; the store's bounds are read again
    // after every yield, because a nested pass, a load or the main window
    // closing can change or release the store meanwhile. Ranges that start
    // before the store are cut to it.
    for (int r = firstRecord > 1 ? firstRecord - 1 : 0; r < lastRecord && r < RecordCount; ++r) {
        for (int c = std::max(firstColumn, 0); c <= lastColumn && c < ColumnCount; ++c) {
            Application->ProcessMessages();
            if (!Form2->Visible || Application->Terminated()) return;
            TColor color = static_cast<TColor>(std::rand() % 23625362);
            if (PlotObserver) color = PlotObserver->CurveColor(color);
            canvas.Pen->Color = color;
            if (r >= RecordCount || c >= ColumnCount) break;
            if (PlotObserver) PlotObserver->CurveBegin(r, c, color);
            // The curve this loop comes to next if nothing changes meanwhile.
            int nextRecord = r, nextColumn = c + 1;
            if (nextColumn > lastColumn || nextColumn >= ColumnCount) {
                ++nextRecord;
                nextColumn = std::max(firstColumn, 0);
            }
            const auto curveAt = [&](int record, int column) {
                return TCurveMapper::TCurve{storeGeneration_, Samples[record], column,
                                            std::size_t(std::max(RowCount, 0))};
            };
            const bool hasNext = nextRecord < lastRecord && nextRecord < RecordCount &&
                                 nextColumn <= lastColumn && nextColumn < ColumnCount;
            const TCurveMapper::TCurve next =
                hasNext ? curveAt(nextRecord, nextColumn) : TCurveMapper::TCurve();
            PaintCurve(canvas, curveAt(r, c), hasNext ? &next : nullptr, mapping, block, PlotObserver);
        }
    }
}

void TForm1::Dispatch(TMessage &Message)
{
    if (Message.Msg == WM_DROPFILES)
        WMDropFiles(Message);
    else
        TForm::Dispatch(Message);
}

void TForm1::WMDropFiles(TMessage &Message)
{
    char path[260];
    const HDROP drop = reinterpret_cast<HDROP>(Message.WParam);
    // As long as the name is: a NUL inside it must not make it another file's name.
    const unsigned length = DragQueryFile(drop, 0, path, sizeof path);
    OpenDialog1->FileName = String(path, length);
    DragFinish(drop);
    FileDropped = 1;
    new KestroTh(false);
}

void TForm1::SyncStoreFields()
{
    RecordCount = store_.RecordCount;
    RowCount = store_.RowCount;
    ColumnCount = store_.ColumnCount;
    Samples = store_.Samples;
    ++storeGeneration_;
}

void TForm1::CreateEmptyStore()
{
    store_ = SampleTable::Build(0, 0, 0);
    SyncStoreFields();
}

// The replaced or released table is freed on the releaser's thread: the
// store is the new one (or empty) at once.
void TForm1::ReplaceStore(SampleTable &&Table)
{
    SampleTable old = std::exchange(store_, std::move(Table));
    SyncStoreFields();
    TableReleaser::Release(std::move(old));
}

void TForm1::ReleaseStore()
{
    TableReleaser::Release(std::move(store_));
    SyncStoreFields();
}
