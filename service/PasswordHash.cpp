#include "service/PasswordHash.h"

#include <sodium.h>

namespace {

// Cheap enough for a test that signs in a few dozen times, dear enough to make a leaked
// catalogue useless for guessing.
constexpr unsigned long long kOpsLimit = 2;
constexpr std::size_t kMemLimit = 8u * 1024u * 1024u;

}  // namespace

bool PasswordHash::initialise() { return sodium_init() >= 0; }

std::string PasswordHash::hash(const std::string& secret) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, secret.data(), secret.size(), kOpsLimit, kMemLimit) != 0) return std::string();
    return out;
}

bool PasswordHash::verify(const std::string& stored, const std::string& secret) {
    if (stored.empty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(stored.c_str(), secret.data(), secret.size()) == 0;
}
