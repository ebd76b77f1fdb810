#pragma once

#include <string>
#include <string_view>

// SHA-256 (FIPS 180-4) in plain C++, so that plister and Branwick name a file's content by the same digest.
class Sha256
{
public:
    // The digest of bytes as 64 lowercase hex digits.
    static std::string hex(std::string_view bytes);
};
