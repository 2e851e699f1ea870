#pragma once

#include <cstddef>
#include <vector>

#include "String.h"

// Arguments quoted back in a message are cut to at most 200 characters: a
// long one (a file's text pasted by mistake) would bury what the message says.
class TArgumentEcho {
  public:
    static constexpr std::size_t Longest = 200;

    // Text cut to at most Longest characters, the last three "..." when cut;
    // the bytes of a UTF-8 character are kept together.
    static String Cut(const String &Text);
    // Message with each of Arguments that it quotes and that is longer than
    // Longest characters cut so.
    static String InMessage(const String &Message, std::vector<String> Arguments);
    // The pieces of a command line a message may quote: each argument, and
    // its name and value on either side of a '='.
    static std::vector<String> Pieces(int Count, const char *const Arguments[]);
};
