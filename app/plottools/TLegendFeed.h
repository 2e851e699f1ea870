#pragma once

#include "String.h"
#include "TPlotObserver.h"

class TPlotLegend;

// The legend window "图例" (key L): a line per curve of the model's last
// pass, in the colour it shows in; a click on one hides or shows its curve. Remembered as shown between runs;
// it comes with the first plot.
class TLegendFeed : public TPlotObserver {
  public:
    TLegendFeed();

    bool On() const { return on_; }
    void Toggle();
    // The window, once made.
    const TPlotLegend *Window() const { return window_; }
    // A curve's line: the record counted from 1 as in the main window's
    // edits, the store's column.
    static String Line(int Record, int Column);
    // Hides the curve of the last pass's line Index (from 0), or shows it
    // again, and plots again: a click on the line.
    static void ToggleCurve(int Index);

    void CanvasFilled(bool PassStart) override;
    void PassBegins(const TPlotPass &Pass) override;
    void CurveBegin(int Record, int Column, TColor Pen) override;

  private:
    void Show(bool Shown);

    bool on_ = false;
    TPlotLegend *window_ = nullptr;
};
