#include "TEmptyPlot.h"

#include "NumberText.h"
#include "TPlotModel.h"

namespace {

// "record 7 is" or "records 7-9 are".
String Selection(const char *Kind, int First, int Last)
{
    return First == Last ? String(Kind) + " " + IntToStr(First) + " is"
                         : String(Kind) + "s " + IntToStr(First) + "-" + IntToStr(Last) + " are";
}

String Count(int N, const char *Kind)
{
    return IntToStr(N) + " " + Kind + (N == 1 ? "" : "s");
}

} // namespace

String TEmptyPlot::Why()
{
    const TPlotModel &model = TPlotModel::Instance();
    if (!model.LastPass().Curves.empty()) return "";
    const TPlotWindows::TStore store = model.Windows().Store();
    if (store.Records == 0) return "the file holds no records";
    const TPlotSelection selection = model.Selection();
    const int firstColumn = selection.FirstColumn, lastColumn = selection.LastColumn;
    const int firstRecord = selection.FirstRecord, lastRecord = selection.LastRecord;
    // Column 0, the abscissa, is one the pass plots too.
    const int values = store.Columns - 1;
    if (firstRecord > lastRecord)
        return "records " + IntToStr(firstRecord) + "-" + IntToStr(lastRecord) + " select none";
    if (firstColumn > lastColumn)
        return "columns " + IntToStr(firstColumn) + "-" + IntToStr(lastColumn) + " select none";
    if (lastRecord < 1 || firstRecord > store.Records)
        return Selection("record", firstRecord, lastRecord) + " outside the file's " +
               Count(store.Records, "record");
    if (lastColumn < 0 || firstColumn > values)
        return Selection("column", firstColumn, lastColumn) + " outside the file's " +
               Count(values, "value column");
    return "no curve was painted";
}
