#include "TArgumentEcho.h"

#include <algorithm>

namespace {

bool Continues(char Byte)
{
    return (static_cast<unsigned char>(Byte) & 0xC0) == 0x80;
}

std::size_t Characters(const String &Text)
{
    return std::size_t(std::count_if(Text.begin(), Text.end(), [](char c) { return !Continues(c); }));
}

} // namespace

String TArgumentEcho::Cut(const String &Text)
{
    if (Characters(Text) <= Longest) return Text;
    // Where the character after the first Longest - 3 begins.
    std::size_t at = 0;
    for (std::size_t kept = 0; at < Text.size(); ++at)
        if (!Continues(Text[at]) && kept++ == Longest - 3) break;
    return Text.substr(0, at) + "...";
}

String TArgumentEcho::InMessage(const String &Message, std::vector<String> Arguments)
{
    // The longest first, so that a piece of a longer argument is not cut in it.
    std::sort(Arguments.begin(), Arguments.end(),
              [](const String &A, const String &B) { return A.size() > B.size(); });
    String message = Message;
    for (const String &argument : Arguments) {
        if (Characters(argument) <= Longest) break;
        const String cut = Cut(argument);
        for (auto at = message.find(argument); at != String::npos;
             at = message.find(argument, at + cut.size()))
            message.replace(at, argument.size(), cut);
    }
    return message;
}

std::vector<String> TArgumentEcho::Pieces(int Count, const char *const Arguments[])
{
    std::vector<String> pieces;
    for (int i = 1; i < Count; ++i) {
        const String argument = Arguments[i];
        pieces.push_back(argument);
        if (const auto equals = argument.find('='); equals != String::npos) {
            pieces.push_back(argument.substr(0, equals));
            pieces.push_back(argument.substr(equals + 1));
        }
    }
    return pieces;
}
