#pragma once

#include <json/value.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "service/Account.h"
#include "service/ServiceDay.h"

// The accounts of the account service, seeded from accounts.json and grown by
// registrations (kept in memory only). Result codes are those the client's settings
// screen tells apart.
class AccountStore {
public:
    struct Result {
        std::string resultcode;  // "0000000" on success
        std::string message;     // "Success" on success
        Account account;         // the signed-in account, on success
    };

    static const char* const kGuestCuid;
    // Registering this account answers that the device already has one.
    static const char* const kDeviceBoundAccount;

    bool load(const Json::Value& file, const ServiceDay& day, std::string& error);

    // Empty account and password sign in as the guest.
    Result signIn(const std::string& account, const std::string& password);
    Result create(const std::string& account, const std::string& password);
    Result forgotPassword(const std::string& account);
    // Follows the e-mail link of a registered account; false when there is none.
    bool verify(const std::string& account);

    // A customer id the content service may hand an auth token to (the guest included).
    bool knownCuid(const std::string& cuid) const;
    std::size_t size() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Attempts {
        int failures = 0;
        Clock::time_point lockedUntil{};
        int reminders = 0;
        Clock::time_point remindersSince{};
    };
    static constexpr int kFailuresBeforeLock = 5;
    static constexpr int kRemindersAllowed = 3;
    static constexpr std::chrono::minutes kLockTime{10};

    static Result failure(const char* code, const char* message);
    static bool isEmail(const std::string& account);
    static bool isPassword(const std::string& password);

    mutable std::mutex mutex_;
    std::map<std::string, Account> accounts_;  // by account
    std::map<std::string, Attempts> attempts_;
    int nextCuid_ = 200001;
};
