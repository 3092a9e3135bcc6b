/*
 * Cuts the query out of a request target and splits it, or a form body, into pairs; splitting
 * comes before decoding, so an escaped "&" or "=" stays inside its name or value.
 */
#include "service/QueryText.h"

namespace {

// The -1 for a non-hex character is what makes decode keep a malformed escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string QueryText::decode(const std::string& text, Plus plus) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+' && plus == Plus::Space) {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a plus that is not read again and so never becomes a
            // space.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::multimap<std::string, std::string> QueryText::pairs(const std::string& text, Plus plus) {
    std::multimap<std::string, std::string> out;
    std::size_t at = 0;
    // The last piece sets at to size + 1, which ends the loop.
    while (at <= text.size()) {
        std::size_t end = text.find('&', at);
        if (end == std::string::npos) end = text.size();
        const std::string pair = text.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        if (!pair.empty())
            out.emplace(decode(pair.substr(0, eq), plus), eq == std::string::npos ? "" : decode(pair.substr(eq + 1), plus));
        at = end + 1;
    }
    return out;
}

std::string QueryText::queryOf(const std::string& target) {
    const std::size_t mark = target.find('?');
    if (mark == std::string::npos) return "";
    // A fragment never reaches a server, but a stray one is not part of the query.
    const std::size_t hash = target.find('#', mark);
    // For "/a?b=1#c", mark is 2 and hash 6, leaving 3 characters, "b=1".
    return target.substr(mark + 1, hash == std::string::npos ? std::string::npos : hash - mark - 1);
}
