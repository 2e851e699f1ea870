#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

// What the command-line tools share: one way to fail and one reader of whole
// numbers. Each tool sets its name once.
class ToolArguments {
  public:
    static inline const char *ToolName = "tool";

    [[noreturn]] static void Fail(const std::string &Message)
    {
        std::fprintf(stderr, "%s: %s\n", ToolName, Message.c_str());
        std::exit(1);
    }

    // The whole of `Text` as a decimal number from Low to High, or a failure
    // that names the option.
    static long long Number(const char *Option, const char *Text, long long Low, long long High)
    {
        char *end = nullptr;
        errno = 0;
        const long long value = std::strtoll(Text, &end, 10);
        if (errno != 0 || end == Text || *end != '\0' || value < Low || value > High)
            Fail(std::string(Option) + " needs a whole number from " + std::to_string(Low) + " to " +
                 std::to_string(High) + ", not '" + Text + "'");
        return value;
    }
};
