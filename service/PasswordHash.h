#pragma once

#include <string>

// Salted, slow password hashes (Argon2id through libsodium) for the accounts and the
// OAuth client secrets: the catalogue and the running service never hold them in clear.
class PasswordHash {
public:
    // Must succeed once before any other call.
    static bool initialise();
    // A self-describing "$argon2id$..." text with its own random salt; "" on failure.
    static std::string hash(const std::string& secret);
    static bool verify(const std::string& stored, const std::string& secret);
};
