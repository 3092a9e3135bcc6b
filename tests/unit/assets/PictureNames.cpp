/*
 * Pulls picture file names out of C++ and XML text and checks the outer structure of PNG files.
 * Source text goes through stringLiterals, and its result goes to addPictureNames, which sorts
 * each .png literal into one of the scan's sets and uses expandPattern for patterns listed in
 * patternRanges. Layout text takes the shorter path through xmlPictureNames. The PNG reader works
 * on bytes in memory, so readFile has to load the file first. No state is kept between calls
 * except constant tables and compiled expressions.
 */
#include "unit/assets/PictureNames.h"

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace assettest {

namespace {

// The length test comes first because the subtraction would wrap around for a text shorter than
// the suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The numbers each picture pattern is used with: the five area icons, the eleven menu
// cells and the built-in channel logos (there is no logo 11).
const std::map<std::string, std::vector<int>>& patternRanges() {
    // Built once on the first call. Keys are whole literals, so "icon_%d-on.png" and
    // "icon_%02d-on.png" are separate entries with separate ranges, and a new pattern in the code
    // needs its own entry here.
    static const std::map<std::string, std::vector<int>> ranges = [] {
        std::vector<int> areas{1, 2, 3, 4, 5};
        std::vector<int> cells{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        std::vector<int> logos{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15};
        return std::map<std::string, std::vector<int>>{
            {"icon_%d-off.png", areas},   {"icon_%d-on.png", areas},  {"icon_%02d-off.png", cells},
            {"icon_%02d-on.png", cells},  {"logo_%02d-off.png", logos},
        };
    }();
    return ranges;
}

// A raw string literal starting at `i` (just after R"): returns its body and moves `i`
// past the closing quote.
std::string rawLiteral(const std::string& s, size_t& i) {
    // The text between `i` and the parenthesis is the delimiter. For x(abc)x" it is "x", so the
    // body ends only at )x" and may contain plain quotes and parentheses.
    size_t open = s.find('(', i);
    if (open == std::string::npos) {
        i = s.size();
        return "";
    }
    std::string close = ")" + s.substr(i, open - i) + "\"";
    size_t end = s.find(close, open + 1);
    // An unterminated literal runs to the end of the text, and the min below then keeps `i` from
    // passing that end.
    if (end == std::string::npos) end = s.size();
    std::string body = s.substr(open + 1, end - open - 1);
    i = std::min(s.size(), end + close.size());
    return body;
}

}  // namespace

std::vector<std::string> stringLiterals(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            // Leaves `i` on the newline, which the last branch steps over. A comment on the final
            // line has no newline and ends the scan.
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            i = s.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_'))) {
            // Steps over R and the quote. The test on the preceding character keeps an identifier
            // that merely ends in R from being taken for a raw prefix.
            i += 2;
            out.push_back(rawLiteral(s, i));
        } else if (c == '"' || c == '\'') {
            std::string literal;
            // Character literals take the same path, so '"' is consumed whole and doesn't open a
            // string. A newline also ends the literal, which limits the damage of a stray
            // apostrophe to one line.
            for (++i; i < s.size() && s[i] != c && s[i] != '\n'; ++i) {
                // Copies the backslash and then the character after it, so an escaped quote can't
                // end the literal.
                if (s[i] == '\\' && i + 1 < s.size()) literal += s[i++];
                literal += s[i];
            }
            ++i;
            if (c == '"') out.push_back(literal);
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<std::string> xmlPictureNames(const std::string& xml) {
    // The value must follow an equals sign and end in .png right before a quote. Excluding quotes
    // from the captured part keeps a match inside one attribute.
    static const std::regex value(R"re(=\s*["']([^"']*\.png)["'])re");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), value); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

std::vector<std::string> expandPattern(const std::string& pattern, const std::vector<int>& values) {
    static const std::regex conversion("%(0?)([0-9]*)d");
    std::smatch m;
    if (!std::regex_search(pattern, m, conversion)) return {};
    std::string before = m.prefix(), after = m.suffix();
    // The search finds the first integer conversion only. Any percent sign left on either side
    // means a second conversion, and the pattern is refused.
    if (before.find('%') != std::string::npos || after.find('%') != std::string::npos) return {};
    // For "%02d" the first group holds the 0 and the second the 2, so 3 gives "03". Without a
    // width nothing is padded.
    bool zeroPad = m[1].length() > 0;
    size_t width = m[2].length() ? std::stoul(m[2]) : 0;
    std::vector<std::string> out;
    for (int v : values) {
        std::string digits = std::to_string(v);
        if (digits.size() < width) digits.insert(0, width - digits.size(), zeroPad ? '0' : ' ');
        out.push_back(before + digits + after);
    }
    return out;
}

void addPictureNames(const std::vector<std::string>& literals, NameScan& scan) {
    for (const std::string& literal : literals) {
        // A literal that passes the suffix test has at least four characters, so front() has one
        // to read.
        if (!endsWith(literal, ".png") || literal.front() == '.') continue;
        if (literal.find('%') == std::string::npos) {
            scan.names.insert(literal);
            continue;
        }
        // The table is consulted before the text conversion test, and what matches neither is kept
        // as unknown so that the caller can report it.
        auto range = patternRanges().find(literal);
        if (range != patternRanges().end()) {
            for (const std::string& name : expandPattern(literal, range->second)) scan.names.insert(name);
        } else if (literal.find("%s") != std::string::npos) {
            scan.runtime.insert(literal);
        } else {
            scan.unknown.insert(literal);
        }
    }
}

PngInfo readPngInfo(const std::string& bytes) {
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    static const std::string closing("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    PngInfo info;
    // 33 is the 8-byte signature plus the 25-byte header chunk: length, name, 13 data bytes and
    // CRC. Passing this check also keeps the reads below, up to byte 23, inside the text.
    if (bytes.size() < 33 + closing.size() || bytes.compare(0, 8, signature) != 0) return info;
    if (bytes.compare(12, 4, "IHDR") != 0 || !endsWith(bytes, closing)) return info;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // The cast to unsigned char stops bytes of 0x80 and above from being sign-extended over
        // the higher bits.
        for (size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
        return v;
    };
    info.width = be32(16);
    info.height = be32(20);
    info.valid = info.width > 0 && info.height > 0;
    return info;
}

// Binary mode keeps line endings as stored, which the PNG signature depends on. A file that can't
// be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace assettest
