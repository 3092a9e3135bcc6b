/*
 * Issues random tokens and counts their uses, keeping access and auth tokens in separate maps. One
 * mutex guards both maps, their age queues and the record of the newest auth token per user. The
 * public methods take that mutex and then call use() or remember(), which rely on it being held
 * and do not lock themselves.
 */
#include "service/TokenRegistry.h"

#include <sodium.h>

#include "service/FaultSwitches.h"

TokenRegistry::TokenRegistry(const FaultSwitches& faults) : faults_(faults) {}

// Encodes 16 random bytes as 32 hex digits after the kind letter, 33 characters in all. It touches
// no shared state, so callers run it before locking.
std::string TokenRegistry::randomToken(char kind) {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return std::string(1, kind) + hex;
}

std::string TokenRegistry::issueAccess() {
    const std::string token = randomToken('a');
    std::lock_guard<std::mutex> lock(mutex_);
    remember(access_, accessOrder_, token, Token{});
    return token;
}

std::string TokenRegistry::issueAuth(const std::string& cuid) {
    const std::string token = randomToken('u');
    std::lock_guard<std::mutex> lock(mutex_);
    remember(auth_, authOrder_, token, Token{cuid, 0});
    latestAuth_[cuid] = token;
    return token;
}

bool TokenRegistry::useAccess(const std::string& token) {
    std::lock_guard<std::mutex> lock(mutex_);
    return use(access_, token, nullptr);
}

bool TokenRegistry::useAuth(const std::string& token, std::string& cuid) {
    std::lock_guard<std::mutex> lock(mutex_);
    return use(auth_, token, &cuid);
}

bool TokenRegistry::useSessionOf(const std::string& cuid) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto latest = latestAuth_.find(cuid);
    if (latest == latestAuth_.end()) return false;
    // The newest token may already have been dropped from auth_ by remember(); use() then returns
    // false, as for an unknown user.
    return use(auth_, latest->second, nullptr);
}

bool TokenRegistry::use(std::map<std::string, Token>& tokens, const std::string& token, std::string* cuid) {
    const auto it = tokens.find(token);
    if (it == tokens.end()) return false;
    const int expiry = faults_.tokenExpiry();
    // With an expiry of 2, the calls that find 0 and 1 uses pass and the third finds 2 and is
    // refused. A refused call is not counted, and an expiry of 0 or less sets no limit.
    if (expiry > 0 && it->second.uses >= expiry) return false;
    ++it->second.uses;
    if (cuid) *cuid = it->second.cuid;
    return true;
}

void TokenRegistry::remember(std::map<std::string, Token>& tokens, std::deque<std::string>& order,
                             const std::string& token, Token value) {
    tokens[token] = std::move(value);
    order.push_back(token);
    // The queue holds tokens in order of issue, so the front is the oldest: adding number 20001
    // erases the first, however recently it was used.
    while (order.size() > kKept) {
        tokens.erase(order.front());
        order.pop_front();
    }
}
