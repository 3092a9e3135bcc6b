// Feeds arbitrary bytes to the text converters, the digest, the log mask, the JSON reader
// and a call's query as the demo service decodes it, and checks properties that must hold
// for every input.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/net/FLogMask.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/MD5.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/ZADUDAVCall.h"
#include "engine/base/Log.h"
#include "service/QueryText.h"

using namespace FUtils;

namespace {

// Traps instead of returning an error, so a broken property ends the process at once.
void check(bool condition) {
    if (!condition) __builtin_trap();
}

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Accepts upper-case digits only; a lower-case one gives -1, which checkEscaping treats as a
// failure.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void checkDigest(const std::string& text) {
    std::string whole = qvcode::md5(text);
    check(whole.size() == 32);
    // The first byte picks the split, and the modulus of size + 1 lets either piece be empty:
    // "abc" gives 97 % 4 = 1, so "a" then "bc". Empty text takes 0 without reading text[0].
    std::size_t split = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % (text.size() + 1);
    qvcode::MD5 pieces;
    pieces.update(text.data(), split);
    pieces.update(text.data() + split, text.size() - split);
    check(pieces.finalize().hexdigest() == whole);
}

void checkEscaping(const std::string& text) {
    std::string escaped = Codec::URLEncoded(text);
    std::string decoded;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            check(isUnreserved(escaped[i]));
            decoded += escaped[i];
            continue;
        }
        // Both digits must lie inside the string before they are read.
        check(i + 2 < escaped.size());
        int high = hexValue(escaped[i + 1]), low = hexValue(escaped[i + 2]);
        check(high >= 0 && low >= 0);
        char c = static_cast<char>(high * 16 + low);
        // An unreserved character must stay plain, so "%41" for "A" fails, while "%2F" gives 2 *
        // 16 + 15 = 47, a slash, and passes.
        check(!isUnreserved(c));
        decoded += c;
        i += 2;
    }
    check(decoded == text);
}

// Two values cut from the input reach the service as they were added, and the log shows
// nothing of the password.
void checkQuery(const std::string& text) {
    const std::size_t cut = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % (text.size() + 1);
    const std::string account = text.substr(0, cut), password = text.substr(cut);
    const ZADUDAV::Call call =
        ZADUDAV::Call("http://127.0.0.1/", "v1/login/?").add("account", account).add("password", password);
    const auto pairs = QueryText::pairs(QueryText::queryOf(call.url()), QueryText::Plus::Plus);
    check(pairs.size() == 2);
    check(pairs.find("account")->second == account);
    check(pairs.find("password")->second == password);
    const std::string masked = FLogMask::mask(call.url());
    // The password is added last, so the masked URL must end in these 12 characters. The size test
    // comes first because the unsigned subtraction would wrap on a shorter string.
    check(masked.size() >= 12 && masked.compare(masked.size() - 12, 12, "password=***") == 0);
}

void checkWideText(const std::string& text) {
    std::wstring wide = String::Utf8ToWString(text);
    check(wide.size() <= text.size() + 1);

    // Encoding and decoding again keeps every code point that UTF-8 can carry.
    std::wstring kept = wide;
    // Builds the expected result: values above 0x10FFFF are expected to come back as a question
    // mark, all others unchanged.
    for (wchar_t& c : kept) {
        if (static_cast<std::uint32_t>(c) > 0x10FFFF) c = L'?';
    }
    check(String::Utf8ToWString(String::WStringToUtf8(wide)) == kept);

    // Text that iconv accepts as UTF-8 decodes to the same code points and back to itself.
    std::string utf32 = String::strConv(text, "UTF-32LE", "UTF-8");
    // An empty result means there is nothing to compare, either because the text was empty or
    // because the conversion gave nothing.
    if (!utf32.empty()) {
        check(utf32.size() == wide.size() * 4);
        for (std::size_t i = 0; i < wide.size(); ++i) {
            std::uint32_t cp = 0;
            // Little-endian, so the highest byte is taken first: 41 00 00 00 becomes 0x41. The
            // unsigned cast stops bytes from 0x80 up from sign-extending into the result.
            for (int b = 3; b >= 0; --b) cp = cp << 8 | static_cast<unsigned char>(utf32[4 * i + b]);
            check(cp == static_cast<std::uint32_t>(wide[i]));
        }
        check(String::WStringToUtf8(wide) == text);
    }
}

void checkJson(const std::string& text) {
    // Starts as a non-null value, so the null check after a failed parse proves that parseText
    // reset it.
    Json::Value root(1);
    bool ok = JSON::parseText(text, root);
    if (!ok) check(root.isNull());
    std::string out = "unchanged";
    // Up to eight bytes of the input serve as the key, and root may be of any JSON type here, or
    // null.
    bool taken = JSON::parse(out, text.substr(0, 8), root);
    if (!taken) check(out == "unchanged");
    if (root.isObject()) {
        for (const std::string& name : root.getMemberNames()) {
            // Reset for each member, since a successful read may have overwritten it.
            out = "unchanged";
            check(JSON::parse(out, name, root) == root[name].isString());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        stage::setLogSink([](stage::LogLevel, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;

    // Built from pointer and size, so zero bytes inside the input are kept.
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkDigest(text);
    checkEscaping(text);
    checkQuery(text);
    checkWideText(text);
    checkJson(text);

    std::string big5 = String::AnsiToUtf8(text);
    if (!big5.empty()) check(String::WStringToUtf8(String::Utf8ToWString(big5)) == big5);

    std::string masked = FLogMask::mask(text);
    // Masking text that is already masked must change nothing.
    check(FLogMask::mask(masked) == masked);
    // The input is passed as an argument, not as the format, so percent signs in it are not
    // interpreted.
    QVLog("%s", text.c_str());
    return 0;
}
