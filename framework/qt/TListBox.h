#pragma once

#include <utility>
#include <vector>

#include "TColor.h"
#include "TControl.h"

// A list of lines, each after a small swatch of its colour; it scrolls when
// the lines do not fit.
class TListBox : public TControl {
  public:
    using TControl::TControl;

    void Clear();
    void Add(const String &Text, TColor Swatch); // red in the low byte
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
