#pragma once

#include "TForm.h"
#include "TListBox.h"

// The small tool window "图例" that names the curves of the last plot pass
// in the colours they were painted with.
class TPlotLegend : public TForm {
  public:
    TListBox *List = nullptr;

    explicit TPlotLegend(TComponent *Owner);

    // Beside the plot window's right edge, tops aligned.
    void PlaceBeside(TForm *Plot);

    static constexpr const char *StoredLayoutName = "PlotLegend.form";
    static const char *StoredLayout();
};
