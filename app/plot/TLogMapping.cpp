#include "TLogMapping.h"

#include <cmath>

#include "FloatRules.h"

TLogMapping::TLogMapping(const TViewParameters &View, TAxisScales Scales)
    : scales_(Scales), xStart_(View.XStart), xZoom_(View.XZoom), yStart_(View.YStart), yZoom_(View.YZoom)
{
    // The log of the start once, not per point.
    if (scales_.LogX) xStart_ = std::log10(xStart_);
    if (scales_.LogY) yStart_ = std::log10(yStart_);
}

bool TLogMapping::Map(float Abscissa, float Value, TCanvas::TMarkedPoint &Out, bool &Placed) const
{
    const float y = StoreSingle(G::Scaled(Value));
    long double x = Abscissa, scaled = y;
    Placed = false;
    if (scales_.LogX) {
        if (!(x > 0)) return false;
        x = std::log10(x);
    }
    if (scales_.LogY) {
        if (!(scaled > 0)) return false;
        scaled = std::log10(scaled);
    }
    Placed = true;
    const long double dx = (x - xStart_) * xZoom_;
    const long double dy = (scaled - yStart_) * yZoom_;
    constexpr int reach = G::MarkerReach;
    const long double row = G::BaselineRow - dy;
    Out = {{TruncToInt(dx + G::OriginColumn), TruncToInt(row)},
           {TruncToInt(dx + (G::OriginColumn - reach)), TruncToInt(row + reach),
            TruncToInt(dx + (G::OriginColumn + reach)), TruncToInt(row - reach)}};
    return dx > G::XSpan;
}

bool TLogMapping::Map(const float *const *Rows, int Column, std::size_t Count, TCanvas::TMarkedPoint *Out,
                      std::size_t &Read, std::size_t &Written, std::size_t &LeftOut) const
{
    Read = Written = LeftOut = 0;
    while (Read < Count) {
        bool placed = false;
        const bool stop = Map(Rows[Read][0], Rows[Read][Column], Out[Written], placed);
        ++Read;
        if (!placed) {
            ++LeftOut;
            continue;
        }
        ++Written;
        if (stop) return true;
    }
    return false;
}
