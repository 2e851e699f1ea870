#pragma once

#include <cstddef>
#include <vector>

#include "TDialogView.h"

// The views that plot passes showed, to step back and forward through as in
// a browser: a new view after stepping back drops the steps ahead.
class TViewHistory {
  public:
    static constexpr std::size_t MaxSteps = 100;

    // A plot pass showed View. Showing the current view again adds nothing.
    void Plotted(const TDialogView &View);
    // The view to show one step back or forward, now the current one; null
    // when there is none.
    const TDialogView *Back();
    const TDialogView *Forward();
    std::size_t StepsBack() const { return at_; }
    std::size_t StepsForward() const { return views_.empty() ? 0 : views_.size() - 1 - at_; }

  private:
    std::vector<TDialogView> views_;
    std::size_t at_ = 0;
};
