#include "TPlotModel.h"

#include <algorithm>

#include "TWorkProgress.h"

TPlotModel &TPlotModel::Instance()
{
    static TPlotModel model;
    return model;
}

TPlotSelection TPlotModel::Selection() const
{
    return TPlotSelection::Read(windows_->SelectionTexts());
}

void TPlotModel::Show(const TDialogView &View)
{
    windows_->SetView(View);
    windows_->Plot();
}

void TPlotModel::AddObserver(TPlotObserver *Observer)
{
    if (std::find(observers_.begin(), observers_.end(), Observer) != observers_.end()) return;
    observers_.push_back(Observer);
    if (Observer->WantsPoints()) pointObservers_.push_back(Observer);
}

void TPlotModel::RemoveObserver(TPlotObserver *Observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), Observer), observers_.end());
    pointObservers_.erase(std::remove(pointObservers_.begin(), pointObservers_.end(), Observer),
                          pointObservers_.end());
}

template <class TCall> void TPlotModel::Tell(TCall Call)
{
    // An observer may not add or remove one during a call, so indexing is safe.
    for (std::size_t i = 0; i < observers_.size(); ++i)
        Call(*observers_[i]);
}

void TPlotModel::Filled(bool PassStart)
{
    if (PassStart) pass_ = TPlotPass();
    Tell([&](TPlotObserver &O) { O.CanvasFilled(PassStart); });
}

bool TPlotModel::StopRequested() const
{
    return stop_ || TWorkProgress::Interrupted();
}

namespace {

// The curves the selection names in the store as it is now: what a pass
// that nothing changes meanwhile paints.
std::int64_t CurveCount(const TPlotSelection &Selection, const TPlotWindows::TStore &Store)
{
    const std::int64_t records =
        std::min(Selection.LastRecord, Store.Records) - std::int64_t(Selection.FirstRecordIndex());
    const std::int64_t columns =
        std::min(std::int64_t(Selection.LastColumn) + 1, std::int64_t(Store.Columns)) -
        Selection.FirstColumnIndex();
    return records > 0 && columns > 0 ? records * columns : 0;
}

} // namespace

void TPlotModel::PassBegins(const TViewParameters &View, const TPlotSelection &Selection,
                            std::uint64_t StoreGeneration)
{
    pass_.Plotted = true;
    pass_.View = View;
    pass_.Selection = Selection;
    pass_.StoreGeneration = StoreGeneration;
    pass_.Scales = scales_;
    pass_.LeftOut = 0;
    pass_.Curves.clear();
    Tell([&](TPlotObserver &O) { O.PassBegins(pass_); });
    if (passes_++ == 0) stop_ = false;
    TWorkProgress::Instance().Begin(TWorkProgress::wPass, "",
                                    windows_ ? CurveCount(Selection, windows_->Store()) : 0);
}

void TPlotModel::RunEnds()
{
    if (--passes_ == 0) stop_ = false;
    TWorkProgress::Instance().End();
}

void TPlotModel::AxisLine(TPoint From, TPoint To)
{
    Tell([&](TPlotObserver &O) { O.AxisLine(From, To); });
}

void TPlotModel::Label(TPoint TopLeft, const String &Text)
{
    Tell([&](TPlotObserver &O) { O.Label(TopLeft, Text); });
}

void TPlotModel::SetHidden(int Record, int Column, bool Hidden)
{
    if (Hidden)
        hidden_.insert({Record, Column});
    else
        hidden_.erase({Record, Column});
}

TPlotModel::TCurveLook TPlotModel::CurveLook(int Record, int Column, TColor Random, TPenStyle Style) const
{
    TCurveLook look{Random, Style};
    if (colouring_) colouring_(Record, Column, look);
    look.Parts = parts_;
    look.Hidden = Hidden(Record, Column);
    return look;
}

void TPlotModel::CurveBegin(int Record, int Column, const TCurveLook &Look)
{
    pass_.Curves.push_back(
        {Record, Column, Look.Pen, Look.Style, Look.Marker, Look.Parts, Look.Hidden, Look.Styled});
    Tell([&](TPlotObserver &O) { O.CurveBegin(Record, Column, Look.Pen); });
}

void TPlotModel::CurvePoints(const TCanvas::TMarkedPoint *Points, std::size_t Count)
{
    for (TPlotObserver *observer : pointObservers_)
        observer->CurvePoints(Points, Count);
}

void TPlotModel::CurveEnd()
{
    Tell([&](TPlotObserver &O) { O.CurveEnd(); });
    TWorkProgress &progress = TWorkProgress::Instance();
    if (const TWorkProgress::TWork *work = progress.Current(); work && work->Kind == TWorkProgress::wPass)
        progress.Advance(work->Done + 1, std::max(work->Total, work->Done + 1));
}

void TPlotModel::PassEnds()
{
    Tell([](TPlotObserver &O) { O.PassEnds(); });
}
