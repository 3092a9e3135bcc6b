#pragma once
// The remembered member's credentials in the settings store. The account is kept as it
// is; the password only sealed (authenticated encryption under a random key of this
// installation), so that the settings file never holds it in clear.
//
// The key lives in its own file in the writable directory, readable by the owner only,
// created on first use. A sealed value that does not open (a changed or missing key, a
// damaged or foreign value) reads as no password: the user simply signs in again.

#include <string>

class CredentialStore {
public:
    // Stores `account` and the sealed `password` under "VexoAccount" and "VexoPW" and
    // writes the store to disk. An empty password is stored as "". False when the password
    // cannot be sealed (nothing is stored then) or the store cannot be written.
    static bool rememberMember(const std::string& account, const std::string& password);
    // Stores "" under both keys (sign-out) and writes the store to disk.
    static bool forgetMember();

    // The remembered account, "" when none.
    static std::string getAccount();
    // The remembered password in clear, "" when none is stored or it does not open.
    static std::string getPassword();

    // The sealed form of `password` ("" for ""); false when no key can be had.
    static bool seal(const std::string& password, std::string& sealed);
    // The password a sealed value holds; "" when it does not open with this
    // installation's key.
    static std::string open(const std::string& sealed);

    // The key file: the writable directory + its name.
    static std::string getKeyFilePath();
};
