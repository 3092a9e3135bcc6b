/*
 * Keeps the accounts in memory and answers sign-in, registration and password reminders with
 * result codes. One mutex guards the account map, the attempt counters and the id counter.
 * signIn() and create() do the slow password hashing with the mutex released, so each takes it
 * twice and looks the shared state up again the second time. A new registration starts unverified,
 * and signIn() refuses it until verify() has been called for that address.
 */
#include "service/AccountStore.h"

#include <cctype>

#include "service/CatalogJson.h"
#include "service/PasswordHash.h"

const char* const AccountStore::kGuestCuid = "guest";
const char* const AccountStore::kDeviceBoundAccount = "imei@vexo.tw";

bool AccountStore::load(const Json::Value& file, const ServiceDay& day, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_.clear();
    for (const Json::Value& e : CatalogJson::array(file, "accounts")) {
        Account a;
        a.account = CatalogJson::text(e, "account");
        a.passwordHash = CatalogJson::text(e, "passwordHash");
        a.cuid = CatalogJson::text(e, "cuid");
        a.privilege = CatalogJson::text(e, "privilege", "00");
        a.accountType = CatalogJson::text(e, "accounttype", "01");
        if (CatalogJson::has(e, "validDays")) a.validtime = day.dateTime(CatalogJson::integer(e, "validDays"), 23, 59, 59);
        a.verified = CatalogJson::boolean(e, "verified", true);
        a.blocked = CatalogJson::boolean(e, "blocked", false);
        a.signInCode = CatalogJson::text(e, "signInCode");
        // rfind with position 0 tests only the start of the text, so a password written in plain
        // form fails the load.
        if (a.account.empty() || a.cuid.empty() || a.passwordHash.rfind("$argon2", 0) != 0) {
            error = "accounts.json: every account needs \"account\", \"cuid\" and a \"passwordHash\" made with "
                    "--hash-password" + (a.account.empty() ? std::string() : " (" + a.account + ")");
            return false;
        }
        // A repeated address replaces the earlier entry. The key is read before the assignment
        // moves the contents out of a.
        accounts_[a.account] = std::move(a);
    }
    return true;
}

// Builds the success answers too; the account in the result stays at its defaults until the caller
// fills it.
AccountStore::Result AccountStore::failure(const char* code, const char* message) {
    Result r;
    r.resultcode = code;
    r.message = message;
    return r;
}

AccountStore::Result AccountStore::signIn(const std::string& account, const std::string& password) {
    if (account.empty() && password.empty()) {
        Result r = failure("0000000", "Success");
        r.account.cuid = kGuestCuid;
        r.account.privilege = "00";
        r.account.accountType = "00";
        return r;
    }
    if (account.empty()) return failure("0071001", "Account not found");
    // A password of blanks only is no password.
    if (password.find_first_not_of(" \t") == std::string::npos) return failure("0001004", "Password missing");

    std::unique_lock<std::mutex> lock(mutex_);
    const auto it = accounts_.find(account);
    if (it == accounts_.end()) return failure("0071001", "Account not found");
    // Reached only for a known account, so made-up names add no entries to the attempt map.
    Attempts& attempts = attempts_[account];
    if (attempts.lockedUntil > Clock::now()) return failure("03", "Too many failed sign-ins, try again later");
    // A copy, because once the mutex is released another thread may change the entry or load() may
    // clear the map under the iterator.
    const Account candidate = it->second;
    lock.unlock();

    // The hash is slow on purpose; other requests go on meanwhile.
    const bool match = PasswordHash::verify(candidate.passwordHash, password);

    lock.lock();
    Attempts& after = attempts_[account];
    if (!match) {
        // The fifth wrong password in a row starts a ten-minute lock. The count returns to 0 at
        // once, so after the lock five more tries are needed for the next one.
        if (++after.failures >= kFailuresBeforeLock) {
            after.failures = 0;
            after.lockedUntil = Clock::now() + kLockTime;
        }
        return failure("0071002", "Wrong account or password");
    }
    after.failures = 0;
    // The account's state is looked at only after the password matched; a wrong password gets the
    // same answer whether the account is blocked, unverified or neither.
    if (candidate.blocked) return failure("0071004", "Account blocked");
    if (!candidate.verified) return failure("0071003", "Account not verified");
    if (candidate.signInCode == "0070001") return failure("0070001", "Account bound to a social-network sign-in");
    // Any other code set in accounts.json is answered as "0001006", not passed on as written.
    if (!candidate.signInCode.empty()) return failure("0001006", "Unknown error");
    Result r = failure("0000000", "Success");
    r.account = candidate;
    return r;
}

AccountStore::Result AccountStore::create(const std::string& account, const std::string& password) {
    if (!isEmail(account)) return failure("0051001", "Account is not an e-mail address");
    if (!isPassword(password)) return failure("0001005", "Password must be 4 to 64 printable characters");
    // The demo's stand-in for a phone that already has an account of its own.
    if (account == kDeviceBoundAccount) return failure("0051002", "This device already has an account");
    {
        // This early look spares the hashing for a taken address. It decides nothing for good,
        // since the mutex is released again before the hash is made.
        std::lock_guard<std::mutex> lock(mutex_);
        if (accounts_.count(account)) return failure("0051003", "Account exists");
    }
    Account a;
    a.account = account;
    a.passwordHash = PasswordHash::hash(password);
    if (a.passwordHash.empty()) return failure("0001006", "Unknown error");
    a.privilege = "00";
    a.accountType = "01";
    a.verified = false;

    std::lock_guard<std::mutex> lock(mutex_);
    // Another registration of the same address may have finished during the hashing. Without this
    // second look it would be overwritten.
    if (accounts_.count(account)) return failure("0051003", "Account exists");
    // Taken under the mutex and after the last refusal, so ids are unique among registrations and
    // failed ones use none up: cu200001, then cu200002.
    a.cuid = "cu" + std::to_string(nextCuid_++);
    accounts_[account] = std::move(a);
    return failure("0000000", "Success");
}

AccountStore::Result AccountStore::forgotPassword(const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!accounts_.count(account)) return failure("0061001", "Account not found");
    Attempts& attempts = attempts_[account];
    const Clock::time_point now = Clock::now();
    // The ten minutes run from the request that opened the period, not from the latest one. Three
    // requests in a period succeed and the fourth answers "03"; refused requests count but do not
    // extend the wait.
    if (now - attempts.remindersSince > kLockTime) {
        attempts.reminders = 0;
        attempts.remindersSince = now;
    }
    if (++attempts.reminders > kRemindersAllowed) return failure("03", "Too many requests, try again later");
    return failure("0000000", "Success");
}

bool AccountStore::verify(const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = accounts_.find(account);
    if (it == accounts_.end()) return false;
    it->second.verified = true;
    return true;
}

bool AccountStore::knownCuid(const std::string& cuid) const {
    // The guest has no entry in the map, so it is answered before the search.
    if (cuid == kGuestCuid) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : accounts_)
        if (entry.second.cuid == cuid) return true;
    return false;
}

std::size_t AccountStore::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accounts_.size();
}

bool AccountStore::isEmail(const std::string& account) {
    const std::size_t at = account.find('@');
    if (at == std::string::npos || at == 0 || account.find('@', at + 1) != std::string::npos) return false;
    const std::size_t dot = account.find('.', at + 2);
    if (dot == std::string::npos || dot + 1 >= account.size()) return false;
    for (unsigned char c : account)
        if (std::isspace(c) || c < 0x20) return false;
    return account.size() <= 100;
}

bool AccountStore::isPassword(const std::string& password) {
    // Counted in characters, so that a password in Chinese or with emoji has the same room.
    std::size_t characters = 0;
    bool visible = false;
    for (unsigned char c : password) {
        if (c < 0x20 || c == 0x7f) return false;
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a three-byte
        // Chinese character counts once.
        if ((c & 0xC0) != 0x80) ++characters;
        if (c != ' ') visible = true;
    }
    return visible && characters >= 4 && characters <= 64;
}
