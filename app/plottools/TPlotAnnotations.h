#pragma once

#include <cstddef>

#include "String.h"
#include "TOverlay.h"

class TBitmap;
class TPlotTitles;
struct TPlotPass;

// What a picture for a report carries beyond the axes: the plot's title and
// its axes' titles (the dialog "图注", key T) and the legend as an inset in
// the plot area's corner that the curves cover least (key Shift+L). Drawn by
// the overlay, never into the canvas; all remembered between runs.
class TPlotAnnotations {
  public:
    struct TTitles {
        String Title, XTitle, YTitle;
        bool operator==(const TTitles &) const = default;
    };
    enum TCorner { cTopRight, cTopLeft, cBottomRight, cBottomLeft };

    TPlotAnnotations();

    const TTitles &Titles() const { return titles_; }
    void SetTitles(const TTitles &Titles);
    bool InsetOn() const { return inset_; }
    void ToggleInset();
    // The dialog, made at its first showing; it shows the titles as they are.
    void ShowDialog();
    const TPlotTitles *Dialog() const { return dialog_; }

    // Adds the titles and the inset for the last pass.
    void AddTo(TOverlay &Overlay) const;
    // The corner where the inset goes now, and the inset itself.
    TCorner InsetCorner() const;
    // The inset of a pass's curves that are not hidden: at most MaxLines of
    // them, then how many more.
    static TOverlay::TInset Inset(const TPlotPass &Pass, std::size_t MaxLines);
    // The corner of the plot area whose Width x Height box of the picture
    // holds the fewest pixels that are not white; the first of the order of
    // TCorner among equals.
    static TCorner QuietCorner(const TBitmap &Picture, int Width, int Height);

  private:
    TTitles titles_;
    bool inset_ = false;
    TPlotTitles *dialog_ = nullptr;
};
