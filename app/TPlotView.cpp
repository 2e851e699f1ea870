#include "TPlotView.h"

#include <cmath>

#include "Exception.h"
#include "FloatRules.h"
#include "NumberText.h"

std::optional<TPlotView> TPlotView::FromCaption(const String &Caption)
{
    // "X_START: a; Y_START: b   X_ZOOM: c; Y_ZOOM: d"
    static const char *const names[] = {"X_START: ", "; Y_START: ", "   X_ZOOM: ", "; Y_ZOOM: "};
    float values[4];
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const String name = names[i];
        if (Caption.compare(at, name.size(), name) != 0) return std::nullopt;
        at += name.size();
        const std::size_t end = i < 3 ? Caption.find(names[i + 1], at) : Caption.size();
        if (end == String::npos) return std::nullopt;
        try {
            values[i] = StoreSingle(StrToFloat(Caption.substr(at, end - at)));
        } catch (const Exception &) {
            return std::nullopt;
        }
        at = end;
    }
    return TPlotView{values[0], values[1], values[2], values[3]};
}

String TPlotView::Number(long double Value)
{
    return FloatToStr(Value, 7);
}
