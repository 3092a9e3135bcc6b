/*
 * Hashes a text with OpenSSL and spells the 16 digest bytes as 32 hex digits, or returns an empty
 * string when hashing fails.
 */
#include "service/Md5.h"

#include <openssl/evp.h>

std::string Md5::hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return std::string();
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}
