#pragma once

#include <functional>
#include <vector>

struct TPlotPass;

#include "String.h"
#include "TAxisTicks.h"
#include "TOverlay.h"
#include "TWorkProgress.h"

// What the plot window draws over the shown picture, never into it: the
// axes (key A) with marks and numbers in the file's units, the grid (key G)
// at the marks, and, with the axes on, a live read-out of the data under the
// pointer. All of it follows the model's last pass. Both choices are
// remembered between runs. A pass still running after half a second shows
// how far it is, and that Esc stops it, along the top.
class TPlotOverlay : public TWorkProgress::TDisplay {
  public:
    TPlotOverlay();
    ~TPlotOverlay() override;

    bool AxesOn() const { return axes_; }
    bool GridOn() const { return grid_; }
    void ToggleAxes();
    void ToggleGrid();

    // The marks the overlay shows now: x labels, y labels.
    std::vector<String> XLabels() const;
    std::vector<String> YLabels() const;
    // The live read-out, empty when none shows.
    String Readout() const;
    // The running pass's indicator, empty when none shows.
    String PassIndicator() const;
    TOverlay Overlay() const;
    void Changed(const TWorkProgress &Progress) override;
    // More drawn over the axes, in the order added, while a pass is shown.
    using TLayer = std::function<void(TOverlay &)>;
    void AddLayer(TLayer Layer) { layers_.push_back(std::move(Layer)); }

    // The marks of a pass's view, on a log axis as TLogTicks chooses them.
    static TAxisTicks XTicks(const TPlotPass &Pass);
    static TAxisTicks YTicks(const TPlotPass &Pass);
    // How many samples the last pass left out of a log axis, as the plot
    // window says it; empty for none.
    static String LeftOutNote();

    // Canvas pixels of a point the image reports in its own pixels; false
    // with no picture.
    static bool CanvasPoint(int X, int Y, long double &Column, long double &Row);
    // A read-out number: at most 7 significant digits, exponent form (1.5E-7)
    // far from 1.
    static String Number(long double Value);

  private:
    void Pointer(bool Inside, int X, int Y);
    TOverlay AxesAndGrid() const;
    void AddPassIndicator(TOverlay &Overlay) const;
    void AddAxes(TOverlay &overlay) const;

    bool axes_ = false, grid_ = false;
    bool pointerInside_ = false;
    long double pointerColumn_ = 0, pointerRow_ = 0;
    bool indicatorShown_ = false;
    std::vector<TLayer> layers_;
};
