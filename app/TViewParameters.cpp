#include "TViewParameters.h"

#include "FloatRules.h"
#include "NumberText.h"
#include "Picu2.h"

namespace {

float EffectiveZoom(float Start, float End, bool EndInForce, long double Span, TEdit *ZoomText)
{
    if (End > Start && EndInForce) return StoreSingle(Span / (static_cast<long double>(End) - Start));
    return StoreSingle(StrToFloat(ZoomText->Text));
}

} // namespace

void TViewParameters::Read(long double XSpan, long double YSpan)
{
    XStart = StoreSingle(StrToFloat(Form3->Edit3->Text));
    XEnd = StoreSingle(StrToFloat(Form3->Edit4->Text));
    YStart = StoreSingle(StrToFloat(Form3->Edit5->Text));
    YEnd = StoreSingle(StrToFloat(Form3->Edit6->Text));
    XZoom = EffectiveZoom(XStart, XEnd, Form3->CheckBox1->Checked, XSpan, Form3->Edit1);
    YZoom = EffectiveZoom(YStart, YEnd, Form3->CheckBox2->Checked, YSpan, Form3->Edit2);
}
