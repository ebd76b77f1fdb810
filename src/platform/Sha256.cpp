#include "platform/Sha256.h"

#ifdef __APPLE__
#include <CommonCrypto/CommonDigest.h>

#include <algorithm>
#else
#include <openssl/crypto.h>
#include <openssl/evp.h>
#endif

namespace
{

constexpr size_t digestLength = 32;

std::string hexOf(const unsigned char* digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex(2 * digestLength, '0');
    for (size_t i = 0; i < digestLength; ++i) {
        hex[2 * i] = digits[digest[i] >> 4];
        hex[2 * i + 1] = digits[digest[i] & 0xf];
    }
    return hex;
}

#ifndef __APPLE__
// The digest's implementation, fetched once. The system's OpenSSL configuration is not read: the digest
// names bytes and secures nothing, and a configuration may ask for modules that the statically linked
// plister cannot load.
const EVP_MD* sha256()
{
    static const EVP_MD* const md = [] {
        OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr);
        return EVP_MD_fetch(nullptr, "SHA2-256", nullptr);
    }();
    return md;
}
#endif

} // namespace

std::string Sha256::hex(std::string_view bytes)
{
    unsigned char digest[digestLength];
#ifdef __APPLE__
    // CommonCrypto takes 32-bit lengths: larger inputs go in pieces.
    CC_SHA256_CTX context;
    CC_SHA256_Init(&context);
    for (size_t done = 0; done < bytes.size();) {
        const size_t piece = std::min<size_t>(bytes.size() - done, size_t(1) << 30);
        CC_SHA256_Update(&context, bytes.data() + done, CC_LONG(piece));
        done += piece;
    }
    CC_SHA256_Final(digest, &context);
#else
    const EVP_MD* md = sha256();
    unsigned int length = 0;
    if (!md || EVP_Digest(bytes.data(), bytes.size(), digest, &length, md, nullptr) != 1 ||
        length != digestLength)
        return {};
#endif
    return hexOf(digest);
}
