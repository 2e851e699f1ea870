#include "TLogView.h"

#include <algorithm>
#include <cfloat>

#include "FloatRules.h"
#include "TPlotFit.h"
#include "TPlotGeometry.h"

void TLogView::Apply(TViewParameters &View, const TDialogView &Dialog, TAxisScales Scales,
                     const TPlotSelection &Selection, const TPlotWindows::TStore &Store)
{
    using G = TPlotGeometry;
    long double fit[4] = {1, G::Decade, G::ValueScale, G::ValueScale * G::Decade};
    bool fitTried = false;
    const auto axis = [&](float &Start, float &End, float &Zoom, bool EndInForce, long double Span, int Low) {
        if (!(Start > 0)) {
            if (!fitTried) {
                fitTried = true;
                long double range[4];
                if (TPlotFit::Range(Selection, Store, Scales, range[0], range[1], range[2], range[3]))
                    std::copy(range, range + 4, fit);
            }
            // Inside the floats' range above 0.
            Start = StoreSingle(std::clamp<long double>(fit[Low], FLT_TRUE_MIN, FLT_MAX));
            End = StoreSingle(std::clamp<long double>(fit[Low + 1], FLT_TRUE_MIN, FLT_MAX));
            EndInForce = true;
        }
        if (EndInForce && End > Start) Zoom = StoreSingle(Span / G::LogOffset(End, Start));
    };
    if (Scales.LogX) axis(View.XStart, View.XEnd, View.XZoom, Dialog.XEnd, G::XSpan, 0);
    if (Scales.LogY) axis(View.YStart, View.YEnd, View.YZoom, Dialog.YEnd, G::YSpan, 2);
}
