#include "TTerminalProgress.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>

#include "NumberText.h"

namespace {

String Megabytes(std::int64_t Bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(Bytes) / 1e6);
    return WithDecimalSeparator(text);
}

} // namespace

TTerminalProgress::TTerminalProgress(int Fd)
    : fd_(Fd), terminal_(isatty(Fd) == 1), start_(TWorkProgress::Instance().Now())
{
}

TTerminalProgress::~TTerminalProgress()
{
    if (shown_) Write("\r\033[K");
}

String TTerminalProgress::Line(const TWorkProgress::TWork &Work, std::optional<double> SecondsLeft)
{
    String line = "tarnell: ";
    switch (Work.Kind) {
    case TWorkProgress::wLoad:
        line += "正在读取 " + Work.Name + "  已读 " + Megabytes(Work.Done) + " / " + Megabytes(Work.Total) +
                " MB";
        if (Work.Total > 0) line += "  " + std::to_string(Work.Done * 100 / Work.Total) + "%";
        break;
    case TWorkProgress::wPass:
        line +=
            "正在绘图  已绘 " + std::to_string(Work.Done) + " / " + std::to_string(Work.Total) + " 条曲线";
        break;
    case TWorkProgress::wWrite:
        line += "正在写入 " + Work.Name;
        break;
    }
    if (SecondsLeft) line += "  还剩约 " + std::to_string(std::llround(std::ceil(*SecondsLeft))) + " 秒";
    return line;
}

void TTerminalProgress::Changed(const TWorkProgress &Progress)
{
    if (!terminal_) return;
    const TWorkProgress::TWork *work = Progress.Current();
    if (!work) {
        if (shown_) Write("\r\033[K");
        shown_ = false;
        return;
    }
    if (!Progress.Due(start_, TWorkProgress::TerminalDelay)) return;
    String text = Line(*work, Progress.SecondsLeft(*work));
    text.insert(0, 1, '\r');
    text.append("\033[K");
    Write(text);
    shown_ = true;
}

void TTerminalProgress::Write(const String &Text)
{
    // A terminal that is gone takes nothing more; the run goes on.
    if (write(fd_, Text.data(), Text.size()) < 0) return;
}
