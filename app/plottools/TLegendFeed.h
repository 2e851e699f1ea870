#pragma once

#include <chrono>
#include <functional>

#include "String.h"
#include "TPlotObserver.h"

class TPlotLegend;
struct TListLine;

// The legend window "图例" (key L): a line per curve of the model's last
// pass, in the colour it shows in (a sample of its look where the palette or
// the choice of lines and markers drew it otherwise); a click on a line hides
// or shows its curve, greyed while hidden. Remembered as shown between runs; it
// comes with the first plot. The window is a view over the model's list of
// curves: it learns their count when a pass ends and at most a few times a
// second while one runs, and asks for the lines it shows.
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
    void PassEnds() override;

  private:
    using TClock = std::chrono::steady_clock;

    void Show(bool Shown);
    void Clear();
    // The window's count of lines made the model's count of curves.
    void Catch();
    void LineOf(int Index, TListLine &Line) const;

    bool on_ = false;
    TPlotLegend *window_ = nullptr;
    TClock::time_point caught_;
    // The window's lines are an earlier pass's until it catches up.
    bool stale_ = false;
};
