#pragma once

#include "TThread.h"

// A short-lived worker: asks for a file (unless a dropped one waits) and has
// the main thread load it while Open and Plot are disabled.
class KestroTh : public TThread {
  public:
    explicit KestroTh(bool CreateSuspended);
    ~KestroTh() override;

    // The loader; runs on the main thread through Synchronize.
    void LoadDataFile();

  protected:
    void Execute() override;
};

// The loader's work itself, on the main thread: what LoadDataFile does, for
// a load that no worker of this class synchronised.
void LoadCurrentDataFile();
