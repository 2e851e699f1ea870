#include "TPlotObserverList.h"

#include "Picu.h"

void TPlotObserverList::Attach(TPlotObserver *Observer)
{
    static TPlotObserverList list;
    if (!Form1->PlotObserver) Form1->PlotObserver = &list;
    list.observers_.push_back(Observer);
}

void TPlotObserverList::AxisLine(TPoint From, TPoint To)
{
    for (TPlotObserver *observer : observers_)
        observer->AxisLine(From, To);
}

void TPlotObserverList::Label(TPoint TopLeft, const String &Text)
{
    for (TPlotObserver *observer : observers_)
        observer->Label(TopLeft, Text);
}

void TPlotObserverList::CurveBegin(int Record, int Column, TColor Pen)
{
    for (TPlotObserver *observer : observers_)
        observer->CurveBegin(Record, Column, Pen);
}

void TPlotObserverList::CurvePoint(TPoint Point, const TRect &Marker)
{
    for (TPlotObserver *observer : observers_)
        observer->CurvePoint(Point, Marker);
}

void TPlotObserverList::CurveEnd()
{
    for (TPlotObserver *observer : observers_)
        observer->CurveEnd();
}
