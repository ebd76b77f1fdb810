#pragma once

#include <string>
#include <string_view>

// SHA-256 (FIPS 180-4) from the platform's own library (CommonCrypto on the Mac, OpenSSL's libcrypto
// elsewhere), which uses the processor's SHA instructions where it has them; plister and Branwick name a
// file's content by the same digest.
class Sha256
{
public:
    // The digest of bytes as 64 lowercase hex digits; empty when the library cannot compute one, which no
    // digest ever equals.
    static std::string hex(std::string_view bytes);
};
