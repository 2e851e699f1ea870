#include "TViewParameters.h"

#include "FloatRules.h"
#include "NumberText.h"

namespace {

float EffectiveZoom(float Start, float End, bool EndInForce, long double Span, const String &ZoomText)
{
    if (End > Start && EndInForce) return StoreSingle(Span / (static_cast<long double>(End) - Start));
    return StoreSingle(StrToFloat(ZoomText));
}

} // namespace

void TViewParameters::Read(const TDialogView &Dialog, long double XSpan, long double YSpan)
{
    using V = TDialogView;
    XStart = StoreSingle(StrToFloat(Dialog.Text(V::tXStart)));
    XEnd = StoreSingle(StrToFloat(Dialog.Text(V::tXEnd)));
    YStart = StoreSingle(StrToFloat(Dialog.Text(V::tYStart)));
    YEnd = StoreSingle(StrToFloat(Dialog.Text(V::tYEnd)));
    XZoom = EffectiveZoom(XStart, XEnd, Dialog.XEnd, XSpan, Dialog.Text(V::tXZoom));
    YZoom = EffectiveZoom(YStart, YEnd, Dialog.YEnd, YSpan, Dialog.Text(V::tYZoom));
}
