// When a watched file is loaded again: timelines of looks at it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TChangeSettler.h"

namespace {

// A stamp per letter: '-' the file missing, any other letter one state of it.
TFileStamp Stamp(char State)
{
    TFileStamp stamp;
    if (State == '-') return stamp;
    stamp.Exists = true;
    stamp.Size = State;
    return stamp;
}

struct TLook {
    std::int64_t At;
    char State;
    bool Due;
};

struct TTimeline {
    const char *Name;
    char Loaded; // the file when the watch starts
    std::vector<TLook> Looks;
};

const TTimeline Timelines[] = {
    {"unchanged file is never due", 'a', {{50, 'a', false}, {400, 'a', false}, {5000, 'a', false}}},
    {"a change is due once quiet for 200 ms",
     'a',
     {{50, 'b', false}, {200, 'b', false}, {249, 'b', false}, {250, 'b', true}, {300, 'b', false}}},
    {"each new write restarts the quiet time",
     'a',
     {{50, 'b', false}, {200, 'c', false}, {350, 'd', false}, {549, 'd', false}, {550, 'd', true}}},
    {"a file that keeps growing waits until it stops",
     'a',
     {{100, 'b', false},
      {250, 'c', false},
      {400, 'd', false},
      {550, 'e', false},
      {700, 'f', false},
      {900, 'f', true}}},
    {"writes back to the loaded state need no load",
     'a',
     {{50, 'b', false}, {100, 'a', false}, {600, 'a', false}}},
    {"at most one load per 300 ms",
     'a',
     {{50, 'b', false},
      {250, 'b', true},
      {300, 'c', false},
      {500, 'c', false},
      {549, 'c', false},
      {550, 'c', true}}},
    {"a missing file is never due", 'a', {{50, '-', false}, {400, '-', false}, {2000, '-', false}}},
    {"a file removed and written again is followed",
     'a',
     {{50, '-', false}, {300, '-', false}, {350, 'b', false}, {549, 'b', false}, {550, 'b', true}}},
    {"a file that comes back as it was needs no load",
     'a',
     {{50, '-', false}, {300, '-', false}, {350, 'a', false}, {900, 'a', false}}},
    {"a file that appears after the watch started on none",
     '-',
     {{50, '-', false}, {100, 'a', false}, {300, 'a', true}, {900, 'a', false}}},
    {"the first look after a long gap may load at once", 'a', {{5000, 'b', false}, {5200, 'b', true}}},
};

TEST(TChangeSettlerTest, Timelines)
{
    for (const TTimeline &timeline : Timelines) {
        TChangeSettler settler;
        settler.Reset(Stamp(timeline.Loaded), 0);
        for (const TLook &look : timeline.Looks)
            EXPECT_EQ(settler.Due(Stamp(look.State), look.At), look.Due)
                << timeline.Name << ": look at " << look.At << " ms on '" << look.State << "'";
    }
}

} // namespace
