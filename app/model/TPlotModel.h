#pragma once

#include <functional>
#include <set>
#include <utility>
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
    // Told why a load failed, where someone wants to hear it (a render says it
    // on standard error); the windows themselves stay silent about data files.
    std::function<void(const String &Message)> LoadReporter;
    // Linear or log axes for the passes to come.
    TAxisScales Scales() const { return scales_; }
    void SetScales(TAxisScales Scales) { scales_ = Scales; }

    // How the pass draws a curve: its pen, the canvas's pen style while it
    // is painted, its markers, its parts, and whether it is left out.
    struct TCurveLook {
        TColor Pen;
        TPenStyle Style;
        TMarkerShape Marker = msEllipse;
        TCurveParts Parts = cpBoth;
        bool Hidden = false;
        bool Styled = false; // set by a chooser that picked colour, style and marker
        // Drawn as the pass draws every curve without the additions.
        bool Plain() const { return Marker == msEllipse && Parts == cpBoth; }
    };
    // The chooser of a curve's colour, style and marker: Look comes with the
    // pass's random pick (drawn from the generator whatever this does) and
    // the canvas's pen style. One chooser at most; none keeps them.
    using TCurveColouring = std::function<void(int Record, int Column, TCurveLook &Look)>;
    void SetCurveColouring(TCurveColouring Colouring) { colouring_ = std::move(Colouring); }

    // Lines and markers, lines only or markers only, for every curve.
    TCurveParts Parts() const { return parts_; }
    void SetParts(TCurveParts Parts) { parts_ = Parts; }
    // Curves the user has left out, by record (from 0) and store column;
    // kept across passes until shown again.
    bool Hidden(int Record, int Column) const { return hidden_.count({Record, Column}) != 0; }
    void SetHidden(int Record, int Column, bool Hidden);
    std::size_t HiddenCount() const { return hidden_.size(); }

    // Observers are told in the order they were added; each is added once.
    void AddObserver(TPlotObserver *Observer);
    void RemoveObserver(TPlotObserver *Observer);

    // Esc: every pass that runs ends after the curve it paints; what they
    // painted stays, and the last pass holds it.
    void StopPasses() { stop_ = passes_ > 0; }
    // Asked by the pass after each yield; a Ctrl+C of a headless run too.
    bool StopRequested() const;

    // A pass from the whitening of its canvas to its end, however it ends:
    // done, stopped, failed, or nested in another. Begins tells the model the
    // view and selection the pass read; from then its progress is the
    // innermost work and Esc reaches it.
    class TPassRun {
      public:
        explicit TPassRun(TPlotModel &Model) : model_(Model) {}
        TPassRun(const TPassRun &) = delete;
        TPassRun &operator=(const TPassRun &) = delete;
        ~TPassRun()
        {
            if (begun_) model_.RunEnds();
            model_.PassEnds();
        }
        void Begins(const TViewParameters &View, const TPlotSelection &Selection,
                    std::uint64_t StoreGeneration)
        {
            model_.PassBegins(View, Selection, StoreGeneration);
            begun_ = true;
        }

      private:
        TPlotModel &model_;
        bool begun_ = false;
    };

    // ---- told by the pass and by Clear, as TPlotObserver describes
    // Clear whitened the canvas.
    void CanvasFilled() { Filled(false); }
    // A pass whitened the canvas: the last pass is empty now.
    [[nodiscard]] TPassRun PassStarts()
    {
        Filled(true);
        return TPassRun(*this);
    }
    void AxisLine(TPoint From, TPoint To);
    void Label(TPoint TopLeft, const String &Text);
    // The look of the curve at Record, Column: asked by the pass before it
    // knows whether the store holds the curve.
    TCurveLook CurveLook(int Record, int Column, TColor Random, TPenStyle Style) const;
    // A hidden curve begins and ends with no points between.
    void CurveBegin(int Record, int Column, const TCurveLook &Look);
    // Only while an observer wants them: otherwise a pass pays nothing a point.
    bool WantsPoints() const { return !pointObservers_.empty(); }
    void CurvePoints(const TCanvas::TMarkedPoint *Points, std::size_t Count);
    void CurveEnd();
    // Samples of the current curve that a log axis had no place for.
    void SamplesLeftOut(std::size_t Count) { pass_.LeftOut += Count; }

  private:
    template <class TCall> void Tell(TCall Call);
    void Filled(bool PassStart);
    void PassBegins(const TViewParameters &View, const TPlotSelection &Selection,
                    std::uint64_t StoreGeneration);
    // A pass begun ends: the stop request and the pass's progress with it.
    void RunEnds();
    void PassEnds();

    TPlotWindows *windows_ = nullptr;
    TPlotPass pass_;
    TAxisScales scales_;
    TCurveColouring colouring_;
    TCurveParts parts_ = cpBoth;
    std::set<std::pair<int, int>> hidden_;
    std::vector<TPlotObserver *> observers_;
    std::vector<TPlotObserver *> pointObservers_; // those of observers_ that want points
    int passes_ = 0;                              // running, nested ones included
    bool stop_ = false;
};
