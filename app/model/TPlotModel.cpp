#include "TPlotModel.h"

#include <algorithm>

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

void TPlotModel::CanvasFilled(bool PassStart)
{
    if (PassStart) pass_ = TPlotPass();
    Tell([&](TPlotObserver &O) { O.CanvasFilled(PassStart); });
}

void TPlotModel::PassBegins(const TViewParameters &View, const TPlotSelection &Selection,
                            std::uint64_t StoreGeneration)
{
    pass_.Plotted = true;
    pass_.View = View;
    pass_.Selection = Selection;
    pass_.StoreGeneration = StoreGeneration;
    pass_.Curves.clear();
    Tell([&](TPlotObserver &O) { O.PassBegins(pass_); });
}

void TPlotModel::AxisLine(TPoint From, TPoint To)
{
    Tell([&](TPlotObserver &O) { O.AxisLine(From, To); });
}

void TPlotModel::Label(TPoint TopLeft, const String &Text)
{
    Tell([&](TPlotObserver &O) { O.Label(TopLeft, Text); });
}

void TPlotModel::CurveBegin(int Record, int Column, TColor Pen, TPenStyle Style)
{
    pass_.Curves.push_back({Record, Column, Pen, Style});
    Tell([&](TPlotObserver &O) { O.CurveBegin(Record, Column, Pen); });
}

void TPlotModel::CurvePoints(const TCanvas::TMarkedPoint *Points, std::size_t Count)
{
    for (TPlotObserver *observer : pointObservers_)
        observer->CurvePoints(Points, Count);
}

void TPlotModel::CurveEnd()
{
    Tell([&](TPlotObserver &O) { O.CurveEnd(); });
}

void TPlotModel::PassEnds()
{
    Tell([](TPlotObserver &O) { O.PassEnds(); });
}
