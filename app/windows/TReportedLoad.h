#pragma once

#include "DataFile.h"
#include "SampleTable.h"
#include "String.h"

// The windows' load of a data file, with its failure told: memory that ran
// out in an error box ("Cannot read FILE: not enough memory"), any other
// reason to the plot model's load reporter when one is installed (a render
// says it on standard error); without one the windows stay silent, as a file that cannot be read
// always left them. Either way the store stays as it was.
class TReportedLoad {
  public:
    // As DataFile::Load; false when the file could not be loaded or the load was cancelled.
    static bool Load(const String &Path, int PreviousRowCount, int PreviousColumnCount, SampleTable &Table,
                     TLoadProgress *Progress = nullptr);
};
