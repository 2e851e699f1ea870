#pragma once

#include "TThread.h"

// Loads the current file again through the open-file flow's load (on the
// main thread, Open and Plot disabled meanwhile), then, when the plot window
// is shown, plots as a press of Plot does.
class TReloadWorker : public TThread {
  public:
    // Starts a reload of the current file; nothing without one. Main thread only.
    static void Reload();
    // Reloads started and not yet ended.
    static int Pending();

  protected:
    TReloadWorker() : TThread(false) {}
    void Execute() override;
};
