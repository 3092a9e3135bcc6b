#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>

class FaultSwitches;

// The content service's tokens. An access token is handed to any client that proves its
// id and secret; an auth token ties a user (customer id) to the service. Each use of a
// token is counted; with the token-expiry fault at N, a token is refused from its
// (N+1)th use on, as if it had timed out.
class TokenRegistry {
public:
    explicit TokenRegistry(const FaultSwitches& faults);

    std::string issueAccess();
    std::string issueAuth(const std::string& cuid);

    // Counts one use; false when the token is unknown or expired.
    bool useAccess(const std::string& token);
    // As useAccess; `cuid` receives the token's user.
    bool useAuth(const std::string& token, std::string& cuid);
    // Stream calls name the user, not the token: the user's latest auth token is used.
    bool useSessionOf(const std::string& cuid);

private:
    struct Token {
        std::string cuid;
        int uses = 0;
    };
    // The oldest tokens are forgotten beyond this many, so a long demo stays small.
    static constexpr std::size_t kKept = 20000;

    static std::string randomToken(char kind);
    bool use(std::map<std::string, Token>& tokens, const std::string& token, std::string* cuid);
    void remember(std::map<std::string, Token>& tokens, std::deque<std::string>& order, const std::string& token,
                  Token value);

    const FaultSwitches& faults_;
    std::mutex mutex_;
    std::map<std::string, Token> access_;
    std::map<std::string, Token> auth_;
    std::deque<std::string> accessOrder_;
    std::deque<std::string> authOrder_;
    std::map<std::string, std::string> latestAuth_;  // cuid -> token
};
