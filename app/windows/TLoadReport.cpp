#include "TLoadReport.h"

#include "TWorkProgress.h"

TLoadReport::TLoadReport(const String &Path) : path_(Path) {}

TLoadReport::~TLoadReport()
{
    if (begun_) TWorkProgress::Instance().End();
}

bool TLoadReport::Report(std::int64_t Done, std::int64_t Total)
{
    TWorkProgress &progress = TWorkProgress::Instance();
    // Begun at the first report, when the size is known.
    if (!begun_) {
        begun_ = true;
        progress.Begin(TWorkProgress::wLoad, path_, Total);
    }
    progress.Advance(Done, Total);
    return !progress.Cancelled();
}
