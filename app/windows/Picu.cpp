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
#include "TDialogViewAccess.h"
#include "TLogMapping.h"
#include "TLogView.h"
#include "TPlotGeometry.h"
#include "TPlotMapping.h"
#include "TPlotModel.h"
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

using G = TPlotGeometry;

void TForm1::BitBtn4Click(TObject *)
{
    Form2->Image1->Canvas->Brush->Color = clWhite;
    Form2->Image1->Canvas->FillRect(Rect(0, 0, G::CanvasWidth, G::CanvasHeight));
    TPlotModel::Instance().CanvasFilled();
}

void TForm1::Edit3Change(TObject *) {}

namespace {

// The origin column, the baseline on the row of the value 0, and the label
// with the horizontal start.
void PaintAxesAndLabel(TCanvas &canvas, const TViewParameters &view, TPlotModel &model, TAxisScales scales)
{
    canvas.Pen->Color = clBlack;
    canvas.Pen->Mode = pmBlack;
    const auto line = [&](TPoint from, TPoint to) {
        canvas.MoveTo(from.X, from.Y);
        canvas.LineTo(to.X, to.Y);
        model.AxisLine(from, to);
    };
    line({G::OriginColumn, 0}, {G::OriginColumn, G::CanvasHeight});
    // A log axis has no 0: the other axis's line starts at its start.
    const int row0 = scales.LogY ? G::BaselineRow
                                 : TruncToInt(static_cast<long double>(G::BaselineRow) +
                                              static_cast<long double>(view.YStart) * view.YZoom);
    const int col0 = scales.LogX ? G::OriginColumn
                                 : TruncToInt(static_cast<long double>(G::OriginColumn) -
                                              static_cast<long double>(view.XStart) * view.XZoom);
    line({col0, row0}, {G::CanvasWidth, row0});
    const String label = "X:" + FloatToStr(view.XStart);
    canvas.TextOut(G::LabelLeft, G::LabelTop, label);
    model.Label({G::LabelLeft, G::LabelTop}, label);
}

// One curve: column of each row of a record against the abscissa, a segment
// and a marker per point. Nothing in here yields, so the record's rows stay
// valid throughout; meanwhile the helper maps the curve expected next. What
// it prepared for this one is painted first, the rest mapped here a block of
// points at a time and each block painted after. A sample that fails to
// scale ends the curve there, after the points before it are painted.
// A marker of another shape than the pass's ellipse, in the same box; the
// pen position stays where the curve has reached.
void PaintMarker(TCanvas &canvas, const TRect &box, TMarkerShape shape)
{
    const int left = std::min(box.Left, box.Right), right = std::max(box.Left, box.Right);
    const int top = std::min(box.Top, box.Bottom), bottom = std::max(box.Top, box.Bottom);
    switch (shape) {
    case msEllipse:
        canvas.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
        break;
    case msSquare:
        canvas.Rectangle(left, top, right, bottom);
        break;
    case msCross: {
        const TPoint pen = canvas.PenPos;
        canvas.MoveTo(left, top);
        canvas.LineTo(right, bottom);
        canvas.MoveTo(left, bottom - 1);
        canvas.LineTo(right, top - 1);
        canvas.MoveTo(pen.X, pen.Y);
        break;
    }
    }
}

// Points drawn as the look asks when it is not the pass's own: lines only,
// markers only, or markers of another shape.
void PaintLooked(TCanvas &canvas, const TCanvas::TMarkedPoint *points, std::size_t count,
                 const TPlotModel::TCurveLook &look)
{
    for (std::size_t i = 0; i < count; ++i) {
        const TCanvas::TMarkedPoint &point = points[i];
        if (look.Parts == cpMarkers)
            canvas.MoveTo(point.Point.X, point.Point.Y);
        else
            canvas.LineTo(point.Point.X, point.Point.Y);
        canvas.Pen->Mode = pmNotCopy;
        if (look.Parts != cpLines) PaintMarker(canvas, point.Marker, look.Marker);
    }
}

// A curve's points, block after block, as its look asks: the first only
// where the pen starts (and its marker), every later one LineTo, pen mode
// pmNotCopy (set again after each, so unchanged), then its marker. The
// model is told each block.
class TCurveStroke {
  public:
    TCurveStroke(TCanvas &Canvas, TPlotModel &Model, const TPlotModel::TCurveLook &Look)
        : canvas_(Canvas), model_(Model), look_(Look)
    {
    }
    void operator()(const TCanvas::TMarkedPoint *Points, std::size_t Count)
    {
        if (Count == 0) return;
        std::size_t first = 0;
        if (start_) {
            const TCanvas::TMarkedPoint &start = Points[first++];
            canvas_.MoveTo(start.Point.X, start.Point.Y);
            canvas_.Pen->Mode = pmNotCopy;
            if (look_.Parts != cpLines) PaintMarker(canvas_, start.Marker, look_.Marker);
            start_ = false;
        }
        if (look_.Plain())
            canvas_.MarkedPolyline(Points + first, Count - first);
        else
            PaintLooked(canvas_, Points + first, Count - first, look_);
        if (model_.WantsPoints()) model_.CurvePoints(Points, Count);
    }

  private:
    TCanvas &canvas_;
    TPlotModel &model_;
    const TPlotModel::TCurveLook &look_;
    bool start_ = true;
};

void PaintCurve(TCanvas &canvas, const TCurveMapper::TCurve &curve, const TCurveMapper::TCurve *next,
                const TPlotMapping &mapping, std::vector<TCanvas::TMarkedPoint> &block, TPlotModel &model,
                const TPlotModel::TCurveLook &look)
{
    TCurveMapper &mapper = TCurveMapper::Instance();
    const TCurveMapper::TPrepared *prepared = mapper.Take(curve, mapping);
    if (next) mapper.Prepare(*next, mapping);
    struct TFinish {
        TCurveMapper &Mapper;
        ~TFinish() { Mapper.Finish(); }
    } finish{mapper};

    TCurveStroke paint(canvas, model, look);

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
    model.CurveEnd();
}

// A curve on log axes: as PaintCurve, mapped here one point at a time (no
// helper), leaving out the samples a log axis has no place for.
void PaintLogCurve(TCanvas &canvas, const TCurveMapper::TCurve &curve, const TLogMapping &mapping,
                   std::vector<TCanvas::TMarkedPoint> &block, TPlotModel &model,
                   const TPlotModel::TCurveLook &look)
{
    TCurveStroke paint(canvas, model, look);
    std::size_t row = 0;
    bool ended = false;
    while (row < curve.Count && !ended) {
        std::size_t read = 0, written = 0, leftOut = 0;
        std::exception_ptr failure;
        try {
            const std::size_t count = std::min(block.size(), curve.Count - row);
            ended = mapping.Map(curve.Rows + row, curve.Column, count, block.data(), read, written, leftOut);
        } catch (...) {
            failure = std::current_exception();
        }
        row += read;
        model.SamplesLeftOut(leftOut);
        paint(block.data(), written);
        if (failure) std::rethrow_exception(failure);
    }
    model.CurveEnd();
}

} // namespace

void TForm1::BitBtn2Click(TObject *)
{
    if (String(OpenDialog1->FileName).empty()) {
        BitBtn1->Click();
        return;
    }
    TPlotModel &model = TPlotModel::Instance();
    Form2->Visible = true;
    Form2->Image1->Canvas->Brush->Color = clWhite;
    Form2->Image1->Canvas->FillRect(Rect(0, 0, G::CanvasWidth, G::CanvasHeight));
    // However the pass leaves from here, its observers learn that it has.
    TPlotModel::TPassRun run = model.PassStarts();

    const TDialogView dialog = TDialogViewAccess::Get();
    TViewParameters view;
    view.Read(dialog, G::XSpan, G::YSpan);
    const TPlotSelection selection =
        TPlotSelection::Read({Edit2->Text, Edit3->Text, Edit4->Text, Edit5->Text});
    const TAxisScales scales = model.Scales();
    if (!scales.Linear())
        TLogView::Apply(view, dialog, scales, selection,
                        {RecordCount, RowCount, ColumnCount, Samples, storeGeneration_});
    run.Begins(view, selection, storeGeneration_);

    TCanvas &canvas = *Form2->Image1->Canvas;
    PaintAxesAndLabel(canvas, view, model, scales);
    Form2->Caption = "X_START: " + FloatToStr(view.XStart) + "; Y_START: " + FloatToStr(view.YStart) +
                     "   X_ZOOM: " + FloatToStr(view.XZoom) + "; Y_ZOOM: " + FloatToStr(view.YZoom);

    const TPlotMapping mapping(view);
    const TLogMapping logMapping(view, scales);
    std::vector<TCanvas::TMarkedPoint> block(4096);
    // The loop state is this pass's own; the store's bounds are read again
    // after every yield, because a nested pass, a load or the main window
    // closing can change or release the store meanwhile.
    const auto counts = [this] { return TPlotSelection::TCounts{RecordCount, ColumnCount}; };
    selection.ForEachCurve(counts, [&](int r, int c) {
        Application->ProcessMessages();
        if (!Form2->Visible || Application->Terminated() || model.StopRequested())
            return TPlotSelection::sStop;
        const TPlotModel::TCurveLook look =
            model.CurveLook(r, c, static_cast<TColor>(std::rand() % 23625362), canvas.Pen->Style);
        canvas.Pen->Color = look.Pen;
        if (r >= RecordCount || c >= ColumnCount) return TPlotSelection::sNextRecord;
        model.CurveBegin(r, c, look);
        if (look.Hidden) {
            model.CurveEnd();
            return TPlotSelection::sNext;
        }
        const auto curveAt = [&](int record, int column) {
            return TCurveMapper::TCurve{storeGeneration_, Samples[record], column,
                                        std::size_t(std::max(RowCount, 0))};
        };
        // The curve this loop comes to next if nothing changes meanwhile.
        int nextRecord, nextColumn;
        const bool hasNext = selection.Next(r, c, RecordCount, ColumnCount, nextRecord, nextColumn) &&
                             !model.Hidden(nextRecord, nextColumn);
        const TCurveMapper::TCurve next = hasNext ? curveAt(nextRecord, nextColumn) : TCurveMapper::TCurve();
        // A style of the look's own holds for this curve only: the canvas's
        // pen keeps what the rubber band left it.
        struct TStyleKept {
            TCanvas &Canvas;
            TPenStyle Style;
            ~TStyleKept() { Canvas.Pen->Style = Style; }
        } kept{canvas, canvas.Pen->Style};
        canvas.Pen->Style = look.Style;
        if (scales.Linear())
            PaintCurve(canvas, curveAt(r, c), hasNext ? &next : nullptr, mapping, block, model, look);
        else
            PaintLogCurve(canvas, curveAt(r, c), logMapping, block, model, look);
        return TPlotSelection::sNext;
    });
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
