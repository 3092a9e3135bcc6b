/*
 * Keeps settings as text in a map and saves them as one escaped, line-based file. Every access
 * first calls ensureLoaded(), which reads the file on first use or when its path has changed.
 * Setters go through set(), which marks the store dirty when a value really changes, and flush()
 * writes the whole map only when it is dirty. serialise() and parse() are a pair: a change to the
 * format or the escaping in one needs the same change in the other.
 */
#include "engine/io/UserDefault.h"

#include <charconv>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace stage {

// The store file, one entry a line:
//
//     vexo-settings 1
//     KEY=VALUE
//     ...
//     end COUNT
//
// Keys and values are escaped so that a line holds no control byte, backslash or "=" of
// its own: each such byte is written as \xHH. Everything else, UTF-8 included, is written
// as it is. The closing line with the entry count tells a complete file from a cut one.
namespace {

const char* kTag = "UserDefault";
const char* kFileName = "UserDefault.txt";
const std::string kHeader = "vexo-settings 1";
const std::string kTrailer = "end ";

// Takes an unsigned char on purpose: as a signed char, a UTF-8 byte would be negative and count as
// below 0x20.
bool needsEscape(unsigned char c) { return c < 0x20 || c == 0x7f || c == '\\' || c == '='; }

void appendEscaped(std::string& out, const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (needsEscape(c)) {
            out += "\\x";
            // High digit first. For "=" (0x3D) the shift gives 3 and the mask gives 13, so "a=b"
            // is written as a\x3Db.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes appendEscaped() for the bytes from begin up to, not including, end. On false, `out` may
// hold a partial result.
bool unescape(const std::string& text, std::size_t begin, std::size_t end, std::string& out) {
    out.clear();
    for (std::size_t i = begin; i < end; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != '\\') {
            // A byte that should have been escaped cannot come from serialise(), so the text is
            // rejected.
            if (needsEscape(c)) return false;
            out += static_cast<char>(c);
            continue;
        }
        // An escape takes four bytes; checking the space first keeps the reads below inside this
        // key or value.
        if (end - i < 4 || text[i + 1] != 'x') return false;
        int hi = hexValue(text[i + 2]), lo = hexValue(text[i + 3]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        // Skips x and both digits; the loop's own step passes the backslash.
        i += 3;
    }
    return true;
}

std::string serialise(const std::map<std::string, std::string>& values) {
    std::string out = kHeader + "\n";
    for (const auto& [key, value] : values) {
        appendEscaped(out, key);
        out += '=';
        appendEscaped(out, value);
        out += '\n';
    }
    // The count lets parse() notice lost or added lines. An empty map gives just the header and
    // "end 0".
    out += kTrailer + std::to_string(values.size()) + "\n";
    return out;
}

// Fills `values` from a whole store file; false when the text is not a complete store.
bool parse(const std::string& text, std::map<std::string, std::string>& values) {
    values.clear();
    // Each pair is the start of a line and the position of its line break.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) return false;  // cut in the middle of a line
        lines.emplace_back(pos, nl);
        pos = nl + 1;
    }
    if (lines.size() < 2) return false;
    auto lineText = [&](std::size_t i) { return text.substr(lines[i].first, lines[i].second - lines[i].first); };
    if (lineText(0) != kHeader) return false;

    std::string last = lineText(lines.size() - 1);
    if (last.compare(0, kTrailer.size(), kTrailer) != 0) return false;
    // The count must fill the rest of the line: "end 2" passes, while "end ", "end 2x" and "end
    // -2" do not.
    std::size_t count = 0;
    const char* first = last.data() + kTrailer.size();
    const char* stop = last.data() + last.size();
    auto [ptr, ec] = std::from_chars(first, stop, count);
    if (ec != std::errc() || ptr != stop || first == stop) return false;
    // Header and trailer are not entries: a store of 2 settings has 4 lines, and 4 - 2 matches its
    // count.
    if (count != lines.size() - 2) return false;

    std::string key, value;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        auto [begin, end] = lines[i];
        std::size_t eq = text.find('=', begin);
        // The search runs on past this line, so a hit at or after `end` belongs to a later line
        // and this one has no separator. The first "=" is the right one because those inside keys
        // and values are escaped.
        if (eq == std::string::npos || eq >= end) return false;
        if (!unescape(text, begin, eq, key) || !unescape(text, eq + 1, end, value)) return false;
        // If a key occurs twice, the later line wins.
        values[key] = value;
    }
    return true;
}

// Accepts the text only when the number uses all of it and fits T. As an int, "42" parses; "42px",
// " 42", "4.5", an empty text and an out-of-range number fail, and the getters then return their
// default.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && begin != end;
}

// Without a precision, to_chars writes the shortest text that reads back as the same value, and it
// ignores the locale, as from_chars does.
template <class T>
std::string formatNumber(T value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    return instance;
}

std::string UserDefault::getFilePath() { return FileUtils::getInstance().getWritablePath() + kFileName; }

// -- Loading ------------------------------------------------------------------------------

void UserDefault::ensureLoaded() {
    std::string path = getFilePath();
    // The path is worked out on each access, which is how a changed writable directory is noticed.
    if (loaded_ && path == loadedPath_) return;
    if (loaded_ && dirty_)
        logf(LogLevel::Warn, kTag, "the writable directory changed; unwritten settings of %s are dropped",
             loadedPath_.c_str());
    load(path);
}

void UserDefault::load(const std::string& path) {
    values_.clear();
    loadedPath_ = path;
    // Set before the read, so a missing or damaged file is not read again on each access.
    loaded_ = true;
    dirty_ = false;
    FileUtils& files = FileUtils::getInstance();
    std::vector<unsigned char> bytes;
    if (!files.getFileData(path, bytes)) return;  // no store yet
    std::string text(bytes.begin(), bytes.end());
    if (!parse(text, values_)) {
        // parse() may have stored some entries before it failed; clearing them avoids running on
        // half a store.
        values_.clear();
        logf(LogLevel::Warn, kTag, "the settings store %s is damaged (%zu bytes); starting with empty settings",
             path.c_str(), bytes.size());
    }
}

void UserDefault::purge() {
    values_.clear();
    loadedPath_.clear();
    // Makes the next ensureLoaded() read the file even though the path is the same.
    loaded_ = false;
    dirty_ = false;
}

void UserDefault::reload() {
    purge();
    ensureLoaded();
}

bool UserDefault::flush() {
    // Must come before the write, so that values loaded for one directory never land in the file
    // of another.
    ensureLoaded();
    if (!dirty_) return true;
    if (!FileUtils::getInstance().writeFileAtomically(loadedPath_, serialise(values_))) {
        logf(LogLevel::Warn, kTag, "cannot write the settings store %s", loadedPath_.c_str());
        return false;
    }
    // Cleared only after a successful write, so a failed flush() can be tried again.
    dirty_ = false;
    return true;
}

// -- Values -------------------------------------------------------------------------------

const std::string* UserDefault::find(const std::string& key) {
    // The pointer returned points into values_ and lasts until the entry is erased or the store is
    // loaded again, so callers use it at once.
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void UserDefault::set(const std::string& key, std::string value) {
    ensureLoaded();
    auto it = values_.find(key);
    // Storing an equal value leaves dirty_ alone and saves a needless write.
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

bool UserDefault::hasKey(const std::string& key) { return find(key) != nullptr; }

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const std::string* v = find(key);
    return v ? *v : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const std::string* v = find(key);
    int out = 0;
    return v && parseNumber(*v, out) ? out : defaultValue;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const std::string* v = find(key);
    if (!v) return defaultValue;
    // Taking "1" and "0" lets a flag stored through setIntegerForKey() be read as a bool. Other
    // text, such as "yes" or "2", gives the default.
    if (*v == "true" || *v == "1") return true;
    if (*v == "false" || *v == "0") return false;
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const std::string* v = find(key);
    float out = 0;
    return v && parseNumber(*v, out) ? out : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const std::string* v = find(key);
    double out = 0;
    return v && parseNumber(*v, out) ? out : defaultValue;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) { set(key, value); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { set(key, std::to_string(value)); }
void UserDefault::setBoolForKey(const std::string& key, bool value) { set(key, value ? "true" : "false"); }
void UserDefault::setFloatForKey(const std::string& key, float value) { set(key, formatNumber(value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { set(key, formatNumber(value)); }

void UserDefault::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    // Deleting an absent key changes nothing, so the store does not become dirty.
    if (values_.erase(key) > 0) dirty_ = true;
}

}  // namespace stage
