#include "TReportedLoad.h"

#include <new>
#include <utility>

#include "DataFile.h"
#include "Exception.h"
#include "TApplication.h"
#include "TPlotModel.h"

bool TReportedLoad::Load(const String &Path, int PreviousRowCount, int PreviousColumnCount,
                         SampleTable &Table, TLoadProgress *Progress)
{
    String why;
    try {
        if (DataFile::Load(Path, PreviousRowCount, PreviousColumnCount, Table, 0, Progress, &why))
            return true;
    } catch (const std::bad_alloc &) {
        // A file that does not fit is worth a word even where other failures get none.
        const Exception error("Cannot read " + Path + ": not enough memory");
        Application->ShowException(&error);
        return false;
    }
    // A load cancelled says nothing.
    const auto &reporter = TPlotModel::Instance().LoadReporter;
    if (reporter && !why.empty()) reporter("Cannot read " + Path + ": " + why);
    return false;
}
