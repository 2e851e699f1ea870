#pragma once

#include <cstddef>
#include <vector>

#include "TPlotPass.h"

#include "TColor.h"

// The fixed palette (key P): while it is on, a curve's look is a function of
// its record and column instead of the pass's random colour: its place
// among the file's curves (record by record, a record's columns in turn)
// picks its colour, past the colours its line style, and past those its
// marker, so any Looks() curves in a row of that order are told apart.
// Also what every curve draws (key M): lines and markers, lines only or
// markers only. Both choices are remembered between runs.
class TPlotPalette {
  public:
    struct TLook {
        TColor Shown; // red in the low byte
        TPenStyle Style;
        TMarkerShape Marker;
    };

    TPlotPalette();
    bool On() const { return on_; }
    // Turns it on or off and, on a plot already painted, plots again.
    void Toggle();
    // Both, lines only, markers only, then both again; plots again.
    void NextParts();
    // The look of the curve at a place of the file's order.
    static TLook Look(std::size_t Place);
    static std::size_t Looks();
    // That place, for a store of Columns columns (the abscissa among them).
    static std::size_t Place(int Record, int Column, int Columns);
    // Blue, orange, bluish green, vermilion, reddish purple, sky blue,
    // yellow, as the curves show them: told apart with every common
    // colour-vision deficiency.
    static const std::vector<TColor> &Colours();

  private:
    bool on_ = false;
};
