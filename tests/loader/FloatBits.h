#pragma once

#include <cstdio>
#include <cstring>
#include <string>

// A float as its exact hexadecimal text, for messages that must tell two
// nearly equal values apart.
inline std::string Hex(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", double(value));
    return text;
}

// Bit for bit, so that -0 differs from 0 and a NaN equals only itself.
inline bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
