#pragma once

#include <vector>

#include "TPlotObserver.h"

// Several tools watching the plot pass through its one observer: each call
// goes to every observer in the order they were added.
class TPlotObserverList : public TPlotObserver {
  public:
    // Adds Observer to the list the main window's plot pass reports to.
    static void Attach(TPlotObserver *Observer);

    void AxisLine(TPoint From, TPoint To) override;
    void Label(TPoint TopLeft, const String &Text) override;
    void CurveBegin(int Record, int Column, TColor Pen) override;
    void CurvePoint(TPoint Point, const TRect &Marker) override;
    void CurveEnd() override;

  private:
    std::vector<TPlotObserver *> observers_;
};
