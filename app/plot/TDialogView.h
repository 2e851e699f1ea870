#pragma once

#include <array>

#include "String.h"

// The view as the settings dialog holds it, before any text is converted:
// its six texts and its two end boxes.
struct TDialogView {
    enum TText { tXZoom, tYZoom, tXStart, tXEnd, tYStart, tYEnd, TextCount };
    std::array<String, TextCount> Texts;
    bool XEnd = false, YEnd = false; // the end boxes: each axis's end in force

    const String &Text(TText Which) const { return Texts[Which]; }
    String &Text(TText Which) { return Texts[Which]; }
    bool operator==(const TDialogView &) const = default;
};
