#pragma once

#include "TLegendFeed.h"
#include "TPlotAnnotations.h"
#include "TPlotLogAxes.h"
#include "TPlotNavigation.h"
#include "TPlotOverlay.h"
#include "TPlotPalette.h"

// The plot window's tools beyond the rubber band, each a part of its own
// over the plot model: the overlay (axes, grid, read-out), navigation (fit,
// pan, zoom, wheel, history), the legend window, the palette, the titles
// and legend inset drawn by the overlay, and log axes. Made once, after the
// windows; in any order with the other additions.
class TPlotTools {
  public:
    static void Install();
    // Null before Install.
    static TPlotTools *Instance();

    TPlotOverlay Overlay;
    TPlotNavigation Navigation;
    TLegendFeed Legend;
    TPlotPalette Palette;
    TPlotAnnotations Annotations;
    TPlotLogAxes LogAxes{Navigation};

  private:
    TPlotTools();
};
