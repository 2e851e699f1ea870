#include "TReportedLoad.h"

#include <new>
#include <utility>

#include "DataFile.h"
#include "Exception.h"
#include "TApplication.h"

namespace {

TReportedLoad::TReporter g_reporter;

} // namespace

bool TReportedLoad::Load(const String &Path, int PreviousRowCount, int PreviousColumnCount,
                         SampleTable &Table)
{
    String why;
    try {
        if (DataFile::Load(Path, PreviousRowCount, PreviousColumnCount, Table, 0, &why)) return true;
    } catch (const std::bad_alloc &) {
        // A file that does not fit is worth a word even where other failures get none.
        const Exception error("Cannot read " + Path + ": not enough memory");
        Application->ShowException(&error);
        return false;
    }
    if (g_reporter) g_reporter("Cannot read " + Path + ": " + why);
    return false;
}

void TReportedLoad::SetReporter(TReporter Reporter)
{
    g_reporter = std::move(Reporter);
}
