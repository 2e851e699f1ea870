#include "TDataExport.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "Exception.h"
#include "TApplication.h"
#include "TPlotGeometry.h"
#include "TPlotModel.h"
#include "TSaveAs.h"
#include "TSaveDialog.h"
#include "TWholeFile.h"

namespace {

using G = TPlotGeometry;

// The shortest text that reads back as the very same float.
String Number(float Value)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, Value).ptr;
    return String(text, end);
}

String g_lastExported;

} // namespace

String TDataExport::Text(bool InsideView)
{
    const TPlotModel &model = TPlotModel::Instance();
    const TPlotPass &pass = model.LastPass();
    const TPlotWindows::TStore store = model.Windows().Store();
    // Each curve once (a pass within a pass can paint one twice), in the
    // order painted, and only those the store still holds.
    std::vector<std::pair<int, int>> curves;
    for (const TPlotPass::TCurve &curve : pass.Curves) {
        const std::pair<int, int> key{curve.Record, curve.Column};
        if (curve.Record < store.Records && curve.Column < store.Columns &&
            std::find(curves.begin(), curves.end(), key) == curves.end())
            curves.push_back(key);
    }
    String text = "横坐标";
    for (const auto &[record, column] : curves)
        text += ",记录 " + std::to_string(record + 1) + " 列 " + std::to_string(column);
    text += "\n";
    long double low = G::X(pass.View, pass.Scales, G::Left), high = G::X(pass.View, pass.Scales, G::Right);
    if (low > high) std::swap(low, high);
    std::vector<int> records;
    for (const auto &curve : curves)
        if (std::find(records.begin(), records.end(), curve.first) == records.end())
            records.push_back(curve.first);
    for (const int record : records)
        for (int row = 0; row < store.Rows; ++row) {
            const float *sample = store.Samples[record][row];
            if (InsideView && !(sample[0] >= low && sample[0] <= high)) continue;
            text += Number(sample[0]);
            for (const auto &[r, column] : curves) {
                text += ',';
                if (r == record) text += Number(sample[column]);
            }
            text += "\n";
        }
    return text;
}

void TDataExport::Write(const String &Path, bool InsideView)
{
    if (!TPlotModel::Instance().LastPass().Plotted)
        throw Exception("Cannot write " + Path + ": nothing has been plotted yet");
    TWholeFile::Write(Path, Text(InsideView));
}

void TDataExport::Ask()
{
    TPlotWindows &windows = TPlotModel::Instance().Windows();
    if (!TPlotModel::Instance().LastPass().Plotted) return;
    static TSaveDialog dialog;
    TSaveAs::InProgramWords(dialog, "导出数据");
    // The two types differ in the rows written, not in the name's end.
    dialog.FileTypes = {{"CSV 表格，视图内的行", ".csv"}, {"CSV 表格，全部行", ".csv"}};
    // Inside the view when one is in force, every row otherwise.
    const TDialogView view = windows.View();
    dialog.InitialType = view.XEnd ? 0 : 1;
    dialog.FileName =
        g_lastExported.empty() ? TSaveAs::BesideData(windows.CurrentFile(), ".csv", "data") : g_lastExported;
    dialog.Execute(windows.Window(TPlotWindows::wPlot), [](const String &Path, int Type, int) {
        Application->Deliver([&] {
            Write(Path, Type == 0);
            g_lastExported = Path;
        });
    });
}
