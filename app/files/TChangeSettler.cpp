#include "TChangeSettler.h"

void TChangeSettler::Reset(const TFileStamp &Loaded, std::int64_t NowMs)
{
    loaded_ = last_ = Loaded;
    lastChange_ = NowMs;
    lastLoad_ = NowMs - SpacingMs;
}

bool TChangeSettler::Due(const TFileStamp &Stamp, std::int64_t NowMs)
{
    if (!(Stamp == last_)) {
        last_ = Stamp;
        lastChange_ = NowMs;
    }
    if (Stamp == loaded_ || !Stamp.Exists) return false;
    if (NowMs - lastChange_ < QuietMs || NowMs - lastLoad_ < SpacingMs) return false;
    loaded_ = Stamp;
    lastLoad_ = NowMs;
    return true;
}
