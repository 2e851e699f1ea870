#pragma once

#include <cstddef>
#include <vector>

#include "TColor.h"
#include "TPlotObserver.h"

// The fixed palette (key P): while it is on, each curve of a pass takes the
// next of its colours instead of the pass's random one. Remembered between runs.
class TPlotPalette : public TPlotObserver {
  public:
    TPlotPalette();
    bool On() const { return on_; }
    // Turns it on or off and, on a plot already painted, plots again.
    void Toggle();
    // Blue, orange, bluish green, vermilion, reddish purple, sky blue,
    // yellow, as the curves show them: told apart with every common
    // colour-vision deficiency.
    static const std::vector<TColor> &Colours();

    void PassBegins(const TPlotPass &Pass) override;

  private:
    TColor Pen(TColor Random);

    bool on_ = false;
    std::size_t next_ = 0;
};
