#pragma once

#include "SampleTable.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Frees sample tables on a thread of its own, so that replacing or releasing
// the store never makes the main thread wait for millions of array deletes.
// Each table is freed as SampleTable::Release frees it: record by record,
// each row and then its row table, finally the record table. When the process
// ends, whatever is still waiting is left to the system: the releasing thread
// finishes the record it is freeing and stops.
class TableReleaser {
  public:
    // Takes the table's arrays; `Table` is left empty at once.
    static void Release(SampleTable &&Table);
    // Returns once every table handed over so far has been freed.
    static void WaitUntilIdle();

  private:
    TableReleaser() = default;
    static TableReleaser &Instance();
    static void StopAtExit();
    void Run();

    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<SampleTable> Waiting;
    bool Freeing = false;
    bool Stopping = false;
    std::thread Worker;
};
