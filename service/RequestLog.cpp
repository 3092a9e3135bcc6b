/*
 * Appends one line per request to the log file, passing the target through maskSecrets first;
 * until open succeeds, write does nothing.
 */
#include "service/RequestLog.h"

#include <array>

namespace {

constexpr std::array<const char*, 4> kSecretNames = {"access_token", "auth_token", "password", "client_secret"};

bool isSecret(const std::string& name) {
    for (const char* secret : kSecretNames)
        if (name == secret) return true;
    return false;
}

}  // namespace

bool RequestLog::open(const std::string& path, std::string& error) {
    // Append mode keeps the lines of earlier runs.
    file_.reset(std::fopen(path.c_str(), "a"));
    if (!file_) {
        error = path + ": cannot be opened for writing";
        return false;
    }
    return true;
}

void RequestLog::write(const std::string& method, const std::string& target, int status) {
    if (!file_) return;
    const std::string line = method + " " + maskSecrets(target) + " " + (status > 0 ? std::to_string(status) : "000");
    std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(file_.get(), "%s\n", line.c_str());
    // Flushed for each line, so that the file is up to date while the program runs.
    std::fflush(file_.get());
}

std::string RequestLog::maskSecrets(const std::string& target) {
    const std::size_t query = target.find('?');
    if (query == std::string::npos) return target;
    std::string out = target.substr(0, query + 1);
    std::size_t at = query + 1;
    // at may equal the size, after a trailing '?' or '&'; the pair is then empty and the loop ends
    // below.
    while (at <= target.size()) {
        std::size_t end = target.find('&', at);
        if (end == std::string::npos) end = target.size();
        const std::string pair = target.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        // Only a non-empty value is replaced: "/a?password=x&b=1" becomes "/a?password=***&b=1",
        // while "password=" stays as it is.
        if (eq != std::string::npos && eq + 1 < pair.size() && isSecret(pair.substr(0, eq)))
            out += pair.substr(0, eq + 1) + "***";
        else
            out += pair;
        if (end == target.size()) break;
        out += '&';
        at = end + 1;
    }
    return out;
}
