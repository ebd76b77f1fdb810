#pragma once

#include <cstddef>
#include <string>

// Bytes from the input shown in a message: valid UTF-8 kept, control characters and bytes that are not
// UTF-8 escaped (\n, \r, \t, \xNN), and the whole cut short, so that a long or binary line cannot flood
// standard error.
class ShownText
{
public:
    static constexpr std::size_t defaultLimit = 200;

    // bytes as shown: at most limit bytes of escaped text, cut between characters and then followed by
    // "…" when there was more.
    static std::string of(const std::string& bytes, std::size_t limit = defaultLimit);
};
