#pragma once

#include "String.h"
#include "TLoadProgress.h"

// A load of the open-file flow as long work: its progress goes to the
// program's displays while it runs, and their Cancel back to the loader.
class TLoadReport : public TLoadProgress {
  public:
    explicit TLoadReport(const String &Path);
    TLoadReport(const TLoadReport &) = delete;
    TLoadReport &operator=(const TLoadReport &) = delete;
    ~TLoadReport() override;

    bool Report(std::int64_t Done, std::int64_t Total) override;

  private:
    String path_;
    bool begun_ = false;
};
