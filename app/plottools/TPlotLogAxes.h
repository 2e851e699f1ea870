#pragma once

class TPlotNavigation;

// Log X and log Y (keys Ctrl+Shift+L and Ctrl+L), each remembered between
// runs. The model's scales are what the passes map with; a change plots
// again at once.
class TPlotLogAxes {
  public:
    explicit TPlotLogAxes(TPlotNavigation &Navigation);

    bool LogX() const;
    bool LogY() const;
    // Turns an axis's log scale on or off and plots again: the range on
    // screen is kept where the new scale can show it; where a log axis
    // cannot (a range reaching 0 or below), that axis is fitted as Home fits
    // it. A bad selection text raises before anything changes.
    void Toggle(bool X);

  private:
    TPlotNavigation &navigation_;
};
