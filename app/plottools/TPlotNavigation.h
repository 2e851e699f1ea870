#pragma once

#include "TPlotObserver.h"
#include "TViewHistory.h"

// Changes of view by keys and the wheel: fit all, back and forward, pan and
// zoom. Every change writes the settings dialog's texts and ticks and plots,
// as a confirmed zoom does, so the view stays where the program keeps it.
class TPlotNavigation : public TPlotObserver {
  public:
    TPlotNavigation();

    // The smallest view that holds every sample the pass would paint now,
    // with a small margin; a bad selection text raises before anything changes.
    void FitAll();
    void Step(bool Back);
    // By a tenth of the view, or by half, in whole views' directions.
    void Pan(int Dx, int Dy, bool Half);
    // By Factor about the centre of the plot area.
    void ZoomAtCentre(long double Factor);
    const TViewHistory &History() const { return history_; }

    void PassBegins(const TPlotPass &Pass) override;

    // Shows x0..x1 and y0..y1 (y in the dialog's scaled units) under the
    // model's scales; false, and nothing changed, when 32-bit floats cannot
    // hold it (on a log axis: above 0).
    bool Show(long double X0, long double X1, long double Y0, long double Y1);

  private:
    void Zoom(long double Factor, long double Column, long double Row);
    void Wheel(int X, int Y, int Steps);

    TViewHistory history_;
};
