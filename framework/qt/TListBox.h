#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "TColor.h"
#include "TControl.h"

// A list of lines, each after a small swatch of its colour; it scrolls when
// the lines do not fit.
class TListBox : public TControl {
  public:
    using TControl::TControl;

    // How a line's swatch shows a curve: a short stretch of line in Style
    // through a marker of Shape, either left out when not drawn.
    struct TSample {
        TPenStyle Style = psSolid;
        TMarkerShape Shape = msEllipse;
        bool Line = true, Marker = true;
    };

    void Clear();
    void Add(const String &Text, TColor Swatch); // red in the low byte
    // A line with a sample of the curve instead of a plain swatch; Greyed
    // shows it faded, text and sample.
    void Add(const String &Text, TColor Swatch, const TSample &Sample, bool Greyed);
    // A click on a line, with its index from 0.
    std::function<void(int Index)> OnLineClick;
    int Count() const { return static_cast<int>(items_.size()); }
    const std::pair<String, TColor> &Item(int Index) const
    {
        return items_.at(static_cast<std::size_t>(Index));
    }

    void SetStoredProperty(const String &Name, const String &Value) override;
    const char *KindName() const override { return "TListBox"; }
    void CreatePeer(TForm *Form) override;

  private:
    std::vector<std::pair<String, TColor>> items_;
};
