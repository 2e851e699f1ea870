#include "TEmptyPlot.h"

#include "NumberText.h"
#include "Picu.h"
#include "TPlotRecorder.h"

namespace {

// As the plot pass reads the selection: an empty text takes its default.
int Selected(TEdit *Edit, int Default)
{
    const String text = Edit->Text;
    return text.empty() ? Default : StrToInt(text);
}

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
    if (!TPlotRecorder::Instance().Curves().empty()) return "";
    if (Form1->RecordCount == 0) return "the file holds no records";
    const int firstColumn = Selected(Form1->Edit2, 1), lastColumn = Selected(Form1->Edit3, firstColumn);
    const int firstRecord = Selected(Form1->Edit4, 1), lastRecord = Selected(Form1->Edit5, firstRecord);
    // Column 0, the abscissa, is one the pass plots too.
    const int values = Form1->ColumnCount - 1;
    if (firstRecord > lastRecord)
        return "records " + IntToStr(firstRecord) + "-" + IntToStr(lastRecord) + " select none";
    if (firstColumn > lastColumn)
        return "columns " + IntToStr(firstColumn) + "-" + IntToStr(lastColumn) + " select none";
    if (lastRecord < 1 || firstRecord > Form1->RecordCount)
        return Selection("record", firstRecord, lastRecord) + " outside the file's " +
               Count(Form1->RecordCount, "record");
    if (lastColumn < 0 || firstColumn > values)
        return Selection("column", firstColumn, lastColumn) + " outside the file's " +
               Count(values, "value column");
    return "no curve was painted";
}
