#include "TableReleaser.h"

#include <cstdlib>
#include <utility>

// Never destroyed: tables still waiting at the end stay reachable, and no
// destructor runs while the process ends.
TableReleaser &TableReleaser::Instance()
{
    static TableReleaser *const instance = new TableReleaser;
    return *instance;
}

void TableReleaser::Release(SampleTable &&Table)
{
    if (!Table.Samples) return;
    TableReleaser &self = Instance();
    const std::lock_guard lock(self.Lock);
    self.Waiting.push_back(std::move(Table));
    if (self.Stopping) return; // the process is ending: nothing to give back
    if (!self.Worker.joinable()) {
        self.Worker = std::thread([&self] { self.Run(); });
        std::atexit(StopAtExit);
    }
    self.Changed.notify_all();
}

void TableReleaser::WaitUntilIdle()
{
    TableReleaser &self = Instance();
    std::unique_lock lock(self.Lock);
    self.Changed.wait(lock, [&] { return self.Stopping || (self.Waiting.empty() && !self.Freeing); });
}

void TableReleaser::StopAtExit()
{
    TableReleaser &self = Instance();
    {
        const std::lock_guard lock(self.Lock);
        self.Stopping = true;
        self.Changed.notify_all();
    }
    self.Worker.join();
}

void TableReleaser::Run()
{
    std::unique_lock lock(Lock);
    for (;;) {
        Changed.wait(lock, [&] { return Stopping || !Waiting.empty(); });
        if (Stopping) return;
        SampleTable table = std::move(Waiting.front());
        Waiting.pop_front();
        Freeing = true;
        lock.unlock();
        // Record by record, so that the end of the process need not wait for
        // more than one.
        bool stopped = false;
        for (int r = 0; r < table.RecordCount && !stopped; ++r) {
            for (int j = 0; j < table.RowCount; ++j)
                delete[] table.Samples[r][j];
            delete[] table.Samples[r];
            table.Samples[r] = nullptr;
            if ((r & 63) == 63) {
                const std::lock_guard check(Lock);
                stopped = Stopping;
            }
        }
        lock.lock();
        Freeing = false;
        if (stopped) {
            // Left as it is: the rest of its records stay reachable here.
            Waiting.push_front(std::move(table));
            Changed.notify_all();
            return;
        }
        table.RecordCount = 0; // every record freed: only the record table is left
        table.Release();
        Changed.notify_all();
    }
}
