#include "TPlotSelection.h"

#include "NumberText.h"

namespace {

int Value(const String &Text, int Default)
{
    return Text.empty() ? Default : StrToInt(Text);
}

} // namespace

TPlotSelection TPlotSelection::Read(const TTexts &Texts)
{
    TPlotSelection selection;
    selection.FirstColumn = Value(Texts[0], 1);
    selection.LastColumn = Value(Texts[1], selection.FirstColumn);
    selection.FirstRecord = Value(Texts[2], 1);
    selection.LastRecord = Value(Texts[3], selection.FirstRecord);
    return selection;
}
