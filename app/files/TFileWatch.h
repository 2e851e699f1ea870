#pragma once

#include "TChangeSettler.h"
#include "TTimer.h"

// Watch: while on, the current file is looked at several times a second,
// and once it has changed on disk and settled it is reloaded as F5 does.
// A file replaced under its name is followed. Main thread only.
class TFileWatch {
  public:
    static bool On();
    static void Set(bool On);

  private:
    TFileWatch();
    void Look();

    TTimer timer_;
    TChangeSettler settler_;
    String path_;
};
