#pragma once

#include <cstdint>
#include <vector>

#include "TAxisScales.h"
#include "TColor.h"
#include "TPen.h"
#include "TPlotSelection.h"
#include "TViewParameters.h"

// Which of a curve's lines and markers show; both is the pass's own.
enum TCurveParts { cpBoth, cpLines, cpMarkers };

// What the last plot pass painted, as the pass itself computed it: its view
// and selection, and each curve it began with its record, column and pen.
// A pass that began within another (during its yield) starts afresh; the
// outer pass's later curves are added to it, just as they land on the canvas.
struct TPlotPass {
    struct TCurve {
        int Record, Column; // the record from 0 in the store, the store's column
        TColor Pen;         // painted in pmNotCopy: it shows as Shown()
        TPenStyle Style;
        TMarkerShape Marker = msEllipse;
        TCurveParts Parts = cpBoth;
        // Left out of the picture by the user: nothing of it is painted.
        bool Hidden = false;
        // Its colour, style and marker chosen by the palette, not the pass.
        bool Styled = false;
        // The colour the curve shows in on the plot, red in the low byte.
        TColor Shown() const { return ~Pen & 0xFFFFFF; }
    };

    // False until a pass has read its view and selection: nothing was
    // plotted, or the last pass failed on one of them after whitening the canvas.
    bool Plotted = false;
    TViewParameters View;
    TPlotSelection Selection;
    // The store the pass read, told apart from any that replaces it.
    std::uint64_t StoreGeneration = 0;
    std::vector<TCurve> Curves;
    // The axes' scales the pass mapped with, and the samples it left out
    // because a log axis has no place for them.
    TAxisScales Scales;
    std::size_t LeftOut = 0;
};
