#pragma once

#include <functional>
#include <vector>

#include "TPlotObserver.h"
#include "TPlotPass.h"
#include "TPlotWindows.h"

// The plot as everything added to the program sees it: the selection and
// the view as the windows hold them, the last pass as the pass computed it,
// and the observers told of each pass. The plot pass and Clear report to it
// as they paint; the additions read and act through it, never through the
// windows' controls. Main thread only.
class TPlotModel {
  public:
    static TPlotModel &Instance();

    // The windows, once they exist; before that none of the below that
    // reaches them may be called.
    void Attach(TPlotWindows *Windows) { windows_ = Windows; }
    TPlotWindows &Windows() const { return *windows_; }

    // ---- read and act
    const TPlotPass &LastPass() const { return pass_; }
    // The selection as the pass would read it now; a bad text raises.
    TPlotSelection Selection() const;
    TDialogView View() const { return windows_->View(); }
    // Shows View: the dialog's texts and ticks, then a press of Plot.
    void Show(const TDialogView &View);
    void Plot() { windows_->Plot(); }

    // The colour a curve's pen takes: Random is the pass's own pick, drawn
    // from the generator whatever this returns. One chooser at most; none
    // keeps the pass's pick.
    using TCurveColouring = std::function<TColor(TColor Random)>;
    void SetCurveColouring(TCurveColouring Colouring) { colouring_ = std::move(Colouring); }

    // Observers are told in the order they were added; each is added once.
    void AddObserver(TPlotObserver *Observer);
    void RemoveObserver(TPlotObserver *Observer);

    // ---- told by the pass and by Clear, as TPlotObserver describes
    void CanvasFilled(bool PassStart);
    void PassBegins(const TViewParameters &View, const TPlotSelection &Selection,
                    std::uint64_t StoreGeneration);
    void AxisLine(TPoint From, TPoint To);
    void Label(TPoint TopLeft, const String &Text);
    TColor CurveColor(TColor Random) const { return colouring_ ? colouring_(Random) : Random; }
    void CurveBegin(int Record, int Column, TColor Pen, TPenStyle Style);
    // Only while an observer wants them: otherwise a pass pays nothing a point.
    bool WantsPoints() const { return !pointObservers_.empty(); }
    void CurvePoints(const TCanvas::TMarkedPoint *Points, std::size_t Count);
    void CurveEnd();
    void PassEnds();

  private:
    template <class TCall> void Tell(TCall Call);

    TPlotWindows *windows_ = nullptr;
    TPlotPass pass_;
    TCurveColouring colouring_;
    std::vector<TPlotObserver *> observers_;
    std::vector<TPlotObserver *> pointObservers_; // those of observers_ that want points
};
