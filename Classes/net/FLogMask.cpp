#include "Classes/net/FLogMask.h"

#include <cctype>

namespace {

const char kMask[] = "***";

bool isNameChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == '[' || c == ']';
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) return false;
    }
    return true;
}

// Length of a "=" or "%3D" right at `at`, else 0.
std::size_t equalsSignAt(std::string_view text, std::size_t at) {
    if (at < text.size() && text[at] == '=') return 1;
    if (startsWithNoCase(text, at, "%3d")) return 3;
    return 0;
}

// Length of the pair separator at `at` ("&", or "%26" inside a percent-encoded URL), else 0.
std::size_t separatorAt(std::string_view text, std::size_t at, bool encoded) {
    if (text[at] == '&') return 1;
    if (encoded && startsWithNoCase(text, at, "%26")) return 3;
    return 0;
}

// True when the next pair, a name and its equals sign, begins at `at`.
bool pairBeginsAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && isNameChar(text[end])) ++end;
    return end > at && equalsSignAt(text, end) > 0;
}

// End of a `name=value` value that starts at `at`: the next separator that a pair
// follows, white space or the end. A separator that no pair follows belongs to the value,
// so a secret holding a raw "&" stays hidden whole.
std::size_t endOfPairValue(std::string_view text, std::size_t at, bool encoded) {
    while (at < text.size() && !isSpace(text[at])) {
        std::size_t separator = separatorAt(text, at, encoded);
        if (separator > 0 && pairBeginsAt(text, at + separator)) break;
        at += separator > 0 ? separator : 1;
    }
    return at;
}

// True when a quote (a JSON name's opening quote) stands right before `at`.
bool quoteEndsAt(std::string_view text, std::size_t at) {
    return at > 0 && (text[at - 1] == '"' || text[at - 1] == '\'');
}

// Length of a quote, possibly escaped as in JSON quoted inside a string, starting at
// `at`; 0 when there is none.
std::size_t quoteStartingAt(std::string_view text, std::size_t at) {
    if (at < text.size() && (text[at] == '"' || text[at] == '\'')) return 1;
    if (at + 1 < text.size() && text[at] == '\\' && (text[at + 1] == '"' || text[at + 1] == '\'')) return 2;
    return 0;
}

std::size_t skipSpaces(std::string_view text, std::size_t at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

// End of a quoted value that starts at `at`, just after its opening quote; the closing
// quote is not part of it. With `escaped` the member sits inside another JSON string, so
// each of its characters may be escaped once more.
std::size_t endOfQuotedValue(std::string_view text, std::size_t at, char quote, bool escaped) {
    bool pendingEscape = false;
    while (at < text.size()) {
        char c = text[at];
        std::size_t length = 1;
        if (escaped && c == '\\' && at + 1 < text.size()) {
            c = text[at + 1];
            length = 2;
        } else if (escaped && c == quote) {
            return at;  // the enclosing string ends here
        }
        if (pendingEscape) {
            pendingEscape = false;
        } else if (c == '\\') {
            pendingEscape = true;
        } else if (c == quote) {
            return at;
        }
        at += length;
    }
    return text.size();
}

// For a JSON-style member whose quoted name ends just before `nameEnd`, appends the name's
// closing quote, the colon and a masked value to `out` and returns where copying resumes;
// returns 0 when the text there is not a member.
std::size_t maskJsonMember(std::string_view text, std::size_t nameEnd, std::string& out) {
    std::size_t closing = quoteStartingAt(text, nameEnd);
    if (closing == 0) return 0;
    std::size_t at = skipSpaces(text, nameEnd + closing);
    if (at >= text.size() || text[at] != ':') return 0;
    at = skipSpaces(text, at + 1);

    std::size_t open = quoteStartingAt(text, at);
    std::size_t end = at;
    if (open > 0) {
        end = endOfQuotedValue(text, at + open, text[at + open - 1], open == 2);
        at += open;
    } else {
        while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']' && !isSpace(text[end])) ++end;
        if (end == at) return 0;
    }
    out.append(text.substr(nameEnd, at - nameEnd));
    out += kMask;
    return end;
}

}  // namespace

bool FLogMask::isSecretName(std::string_view name) {
    static const std::string_view kWords[] = {"token", "pass", "pw", "secret"};
    for (std::size_t i = 0; i < name.size(); ++i) {
        for (std::string_view word : kWords) {
            if (startsWithNoCase(name, i, word)) return true;
        }
    }
    return false;
}

std::string FLogMask::mask(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isNameChar(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t nameEnd = i;
        while (nameEnd < text.size() && isNameChar(text[nameEnd])) ++nameEnd;
        out.append(text.substr(i, nameEnd - i));
        bool secret = isSecretName(text.substr(i, nameEnd - i));
        std::size_t nameStart = i;
        i = nameEnd;
        if (!secret) continue;

        if (std::size_t sign = equalsSignAt(text, nameEnd)) {
            out.append(text.substr(nameEnd, sign));
            out += kMask;
            i = endOfPairValue(text, nameEnd + sign, sign > 1);
        } else if (quoteEndsAt(text, nameStart)) {
            if (std::size_t resume = maskJsonMember(text, nameEnd, out)) i = resume;
        }
    }
    return out;
}
