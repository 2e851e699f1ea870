// When progress shows, what it estimates, and which work a Cancel reaches,
// on a clock the test moves.
#include "TProgressWindow.h"
#include "TTerminalProgress.h"
#include "TWorkProgress.h"

#include <gtest/gtest.h>

namespace {

using TClock = TWorkProgress::TClock;
using namespace std::chrono_literals;

class WorkProgress : public ::testing::Test {
  protected:
    void SetUp() override
    {
        progress_.SetClock([this] { return now_; });
    }
    void TearDown() override
    {
        progress_.SetClock(nullptr);
        progress_.SetDelay(std::nullopt);
        while (progress_.Current())
            progress_.End();
    }

    TWorkProgress &progress_ = TWorkProgress::Instance();
    TClock::time_point now_ = TClock::time_point() + 100h;
};

TEST_F(WorkProgress, ShowsAfterItsDelayAndNotBefore)
{
    struct TCase {
        std::chrono::milliseconds Elapsed;
        std::optional<std::chrono::milliseconds> Set;
        bool Window, Terminal;
    };
    const TCase cases[] = {
        {0ms, {}, false, false},    {499ms, {}, false, false}, {500ms, {}, true, false},
        {999ms, {}, true, false},   {1000ms, {}, true, true},  {0ms, 0ms, true, true},
        {49ms, 50ms, false, false}, {50ms, 50ms, true, true},
    };
    for (const TCase &c : cases) {
        progress_.SetDelay(c.Set);
        progress_.Begin(TWorkProgress::wLoad, "f.dat", 100);
        now_ += c.Elapsed;
        const TWorkProgress::TWork &work = *progress_.Current();
        EXPECT_EQ(progress_.Due(work, TWorkProgress::WindowDelay), c.Window) << c.Elapsed.count() << " ms";
        EXPECT_EQ(progress_.Due(work, TWorkProgress::TerminalDelay), c.Terminal)
            << c.Elapsed.count() << " ms";
        progress_.End();
    }
}

TEST_F(WorkProgress, TimeLeftOnlyOnceItCanBeTold)
{
    struct TCase {
        std::chrono::milliseconds Elapsed;
        std::int64_t Done, Total;
        std::optional<double> Left;
        const char *Text;
    };
    const TCase cases[] = {
        {999ms, 50, 100, {}, ""},
        {1000ms, 0, 100, {}, ""},
        {2000ms, 25, 100, 6.0, "还剩约 6 秒"},
        {1500ms, 100, 100, 0.0, "还剩约 0 秒"},
        {10000ms, 1, 10, 90.0, "还剩约 1 分 30 秒"},
        {1000ms, 5, 0, {}, ""},
    };
    for (const TCase &c : cases) {
        progress_.Begin(TWorkProgress::wLoad, "f.dat", c.Total);
        progress_.Advance(c.Done, c.Total);
        now_ += c.Elapsed;
        const auto left = progress_.SecondsLeft(*progress_.Current());
        EXPECT_EQ(left.has_value(), c.Left.has_value()) << c.Done << " of " << c.Total;
        if (left && c.Left) {
            EXPECT_DOUBLE_EQ(*left, *c.Left) << c.Done << " of " << c.Total;
        }
        EXPECT_EQ(TProgressWindow::TimeLeftText(left), c.Text);
        progress_.End();
    }
}

// A display that counts what it is told.
struct TCounter : TWorkProgress::TDisplay {
    int Told = 0;
    void Changed(const TWorkProgress &) override { ++Told; }
};

TEST_F(WorkProgress, DisplaysAreToldAtBeginEndAndEveryThirtyMilliseconds)
{
    TCounter counter;
    progress_.AddDisplay(&counter);
    progress_.Begin(TWorkProgress::wPass, "", 10);
    EXPECT_EQ(counter.Told, 1);
    progress_.Advance(1, 10);
    now_ += 29ms;
    progress_.Advance(2, 10);
    EXPECT_EQ(counter.Told, 1) << "told within 30 ms of the last";
    now_ += 1ms;
    progress_.Advance(3, 10);
    EXPECT_EQ(counter.Told, 2);
    progress_.Advance(3, 11);
    EXPECT_EQ(counter.Told, 3) << "a new total is told at once";
    progress_.End();
    EXPECT_EQ(counter.Told, 4);
    progress_.RemoveDisplay(&counter);
}

TEST_F(WorkProgress, CancelReachesTheInnermostWorkOnly)
{
    progress_.Begin(TWorkProgress::wPass, "", 4);
    progress_.Begin(TWorkProgress::wLoad, "inner.dat", 10);
    progress_.Cancel();
    EXPECT_TRUE(progress_.Cancelled());
    progress_.End();
    ASSERT_NE(progress_.Current(), nullptr);
    EXPECT_EQ(progress_.Current()->Kind, TWorkProgress::wPass);
    EXPECT_FALSE(progress_.Cancelled());
    progress_.End();
    EXPECT_EQ(progress_.Current(), nullptr);
    EXPECT_FALSE(progress_.Cancelled()) << "no work, nothing cancelled";
}

TEST_F(WorkProgress, TextsOfTheWindowAndTheTerminalLine)
{
    struct TCase {
        TWorkProgress::TKind Kind;
        std::int64_t Done, Total;
        std::optional<double> Left;
        const char *Line;
    };
    const TCase cases[] = {
        {TWorkProgress::wLoad, 0, 55200000, {}, "tarnell: 正在读取 f.dat  已读 0.0 / 55.2 MB  0%"},
        {TWorkProgress::wLoad, 27600000, 55200000, 2.2,
         "tarnell: 正在读取 f.dat  已读 27.6 / 55.2 MB  50%  还剩约 3 秒"},
        {TWorkProgress::wPass, 37, 120, {}, "tarnell: 正在绘图  已绘 37 / 120 条曲线"},
        {TWorkProgress::wWrite, 0, 0, {}, "tarnell: 正在写入 f.dat"},
    };
    for (const TCase &c : cases) {
        const TWorkProgress::TWork work{c.Kind, "f.dat", c.Done, c.Total, now_, false};
        EXPECT_EQ(TTerminalProgress::Line(work, c.Left), c.Line);
    }
    EXPECT_EQ(TProgressWindow::BytesText(1250000, 2000000000), "已读 1.2 / 2000.0 MB");
}

} // namespace
