#include "service/RequestLog.h"

#include <array>
#include <cctype>

#include "service/QueryText.h"

namespace {

constexpr std::array<const char*, 4> kSecretNames = {"access_token", "auth_token", "password", "client_secret"};

bool isSecret(const std::string& name) {
    for (const char* secret : kSecretNames)
        if (name == secret) return true;
    return false;
}

// A parameter name as the client writes them: letters, digits and "_" (maybe escaped).
bool isName(const std::string& text) {
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '%') return false;
    return true;
}

// True when the piece at `at` is a "name=value" pair rather than more of a value.
bool isPairStart(const std::string& target, std::size_t at) {
    const std::size_t end = target.find('&', at);
    const std::size_t eq = target.find('=', at);
    return eq != std::string::npos && eq > at && (end == std::string::npos || eq < end) &&
           isName(target.substr(at, eq - at));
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
    // Set while the pieces that follow a secret pair are still part of its value.
    bool inSecret = false;
    std::size_t at = query + 1;
    while (at <= target.size()) {
        std::size_t end = target.find('&', at);
        if (end == std::string::npos) end = target.size();
        const std::string piece = target.substr(at, end - at);
        const std::size_t eq = piece.find('=');
        const bool pair = eq != std::string::npos && eq > 0 && isName(piece.substr(0, eq));
        if (pair) {
            const std::string name = QueryText::decode(piece.substr(0, eq), QueryText::Plus::Plus);
            inSecret = isSecret(name) && eq + 1 < piece.size();
            out += inSecret ? piece.substr(0, eq + 1) + "***" : piece;
        } else if (!inSecret) {
            out += piece;
        }
        if (end == target.size()) break;
        at = end + 1;
        // A raw "&" inside a secret is no separator of the masked line.
        if (!inSecret || isPairStart(target, at)) out += '&';
    }
    return out;
}
