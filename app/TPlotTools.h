#pragma once

#include <optional>
#include <vector>

#include "TColor.h"
#include "TOverlay.h"
#include "TPlotObserver.h"
#include "TPlotView.h"
#include "TViewHistory.h"

class TPlotLegend;

// The plot window's tools beyond the rubber band: axes and grid drawn over
// the shown picture, a live read-out, fit all, back and forward, pan and
// zoom by keys and wheel, a legend and a colour-blind-safe palette. It works
// only through the windows' own controls: every change of view writes the
// settings dialog's texts and ticks and clicks Plot, as a confirmed zoom does.
// With none of its keys pressed the program is unchanged.
class TPlotTools : public TPlotObserver {
  public:
    // Joins the windows; once, after they are created.
    static void Install();
    static TPlotTools *Instance();

    // Keys of the plot window; true when the key is one of these tools'.
    bool Key(const String &Keys);

    bool OverlayOn() const { return overlay_; }
    bool GridOn() const { return grid_; }
    bool PaletteOn() const { return palette_; }
    bool LegendOn() const { return legend_; }
    // The marks the overlay shows now: x labels, then y labels.
    std::vector<String> XLabels() const;
    std::vector<String> YLabels() const;
    // The live read-out, empty when none shows.
    String Readout() const;
    struct TCurve {
        int Record, Column; // as the pass counts them: record from 0, store column
        TColor Shown;       // the colour the curve shows on the plot, red in the low byte
    };
    const std::vector<TCurve> &Curves() const { return curves_; }
    static String HelpText();
    // The fixed palette, as the curves show them.
    static const std::vector<TColor> &Palette();

    // TPlotObserver
    void CanvasFilled() override;
    void AxisLine(TPoint From, TPoint To) override;
    void Label(TPoint TopLeft, const String &Text) override;
    void CurveBegin(int Record, int Column, TColor Pen) override;
    TColor CurveColor(TColor Random) override;
    void CurvePoint(TPoint At, const TRect &Marker) override;
    void CurveEnd() override;

  private:
    TPlotTools();
    TOverlay Overlay() const;
    void Pointer(bool Inside, int X, int Y);
    void Wheel(int X, int Y, int Steps);
    void Toggle(bool &Choice, const char *Key);
    // Canvas pixels of a point the image reports in its own pixels.
    bool CanvasPoint(int X, int Y, long double &Column, long double &Row) const;
    std::optional<TPlotView> LastView() const;
    void FitAll();
    void Step(bool Back);
    void Pan(int Dx, int Dy, bool Half);
    void Zoom(long double Factor, long double Column, long double Row);
    // Shows x0..x1 and y0..y1 (y in the dialog's scaled units) through the
    // dialog and Plot; false, and nothing changed, when 32-bit floats cannot
    // hold it.
    bool Show(long double X0, long double X1, long double Y0, long double Y1);
    void Restore(const TDialogView &View);
    static TDialogView DialogView();
    void ShowLegend(bool Show);

    bool overlay_ = false, grid_ = false, palette_ = false, legend_ = false;
    bool pointerInside_ = false;
    long double pointerColumn_ = 0, pointerRow_ = 0;
    TViewHistory history_;
    std::vector<TCurve> curves_;
    std::size_t paletteIndex_ = 0;
    TPlotObserver *next_ = nullptr;
    TPlotLegend *legendWindow_ = nullptr;
};
