/*
 * Converts text between encodings, wraps the digest and JSON libraries, and turns their different
 * ways of failing into plain return values. The helpers keep no state between calls, so they can
 * be called in any order. Handles that C libraries give out are held by a unique_ptr, which frees
 * them on the early returns too. JSON text goes through parseText first; parse then picks single
 * string members out of the resulting value.
 */
#include "Classes/net/FUtils.h"

#include <curl/curl.h>
#include <iconv.h>
#include <json/reader.h>

#include <climits>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "Classes/net/FClock.h"
#include "Classes/net/MD5.h"
#include "engine/net/HttpResponse.h"

// The UTF converters cast a whole code point, up to 0x10FFFF, to one element; a 16-bit wchar_t
// would lose the upper bits.
static_assert(sizeof(wchar_t) == 4, "wide text holds one code point per element");

namespace FUtils {

namespace Codec {

std::string md5(const std::string& text) { return qvcode::md5(text); }

std::string URLEncoded(const std::string& text) {
    // libcurl reads a length of 0 as "use strlen", which is also right for "".
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return "";
    // The escaped text is allocated by libcurl and has to be released with curl_free, not delete
    // or free.
    std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
    return escaped ? std::string(escaped.get()) : std::string();
}

}  // namespace Codec

namespace String {

namespace {

// iconv_t is a plain pointer here, so a unique_ptr<void> with this deleter can own the descriptor.
struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};

}  // namespace

std::string strConv(const std::string& text, const std::string& to, const std::string& from) {
    iconv_t opened = iconv_open(to.c_str(), from.c_str());
    // iconv_open reports failure as -1, not null. The test must come before the unique_ptr takes
    // the handle, or the deleter would close an invalid descriptor.
    if (opened == reinterpret_cast<iconv_t>(-1)) return "";
    std::unique_ptr<void, IconvCloser> converter(opened);

    // Nothing to convert (iconv also needs a real output buffer).
    if (text.empty() || text.size() > SIZE_MAX / 4) return "";
    // Four output bytes are reserved per input byte; a two-byte Big5 character, for example, has 8
    // bytes of room and needs 3 in UTF-8. The size check above keeps this product from
    // overflowing.
    std::vector<char> buffer(text.size() * 4, 0);
    // iconv's interface wants a non-const pointer, though it just moves the pointer and leaves the
    // input bytes alone.
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* out = buffer.data();
    std::size_t outLeft = buffer.size();

    // One call for the whole input: invalid or incomplete input fails as a whole.
    if (iconv(opened, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) return "";
    // Stateful character sets end with a return to their initial shift state.
    if (iconv(opened, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) return "";
    // iconv has moved `out` past the last byte written, so the difference is the result's length.
    // Passing it explicitly keeps NUL bytes in the text.
    return std::string(buffer.data(), static_cast<std::size_t>(out - buffer.data()));
}

// The target character set comes before the source in strConv's arguments.
std::string AnsiToUtf8(const std::string& text) { return strConv(text, "utf-8", "big5"); }

// Decodes byte by byte: a lead byte sets how many continuation bytes must follow, and each of
// those adds six bits. For E2 82 AC the code point grows from 0x2 to 0x82 to 0x20AC, and is
// written when `pending` reaches 0.
std::wstring Utf8ToWString(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    std::uint32_t codePoint = 0;
    int pending = 0;  // continuation bytes still expected
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            // An ASCII byte that cuts a sequence short is kept, after one "?" for the broken part.
            if (pending > 0) out += L'?';
            pending = 0;
            out += static_cast<wchar_t>(byte);
        } else if (byte < 0xC0) {
            if (pending == 0) {
                out += L'?';
                continue;
            }
            codePoint = (codePoint << 6) | (byte & 0x3F);
            if (--pending == 0) out += static_cast<wchar_t>(codePoint);
        } else if (byte < 0xF8) {
            // A lead byte; one that interrupts a sequence drops it silently.
            if (byte < 0xE0) {
                codePoint = byte & 0x1F;
                pending = 1;
            } else if (byte < 0xF0) {
                codePoint = byte & 0x0F;
                pending = 2;
            } else {
                codePoint = byte & 0x07;
                pending = 3;
            }
        } else {
            // Never part of UTF-8; an interrupted sequence goes with it.
            pending = 0;
            out += L'?';
        }
    }
    // The text ended in the middle of a sequence.
    if (pending > 0) out += L'?';
    return out;
}

std::string WStringToUtf8(const std::wstring& wide) {
    std::string out;
    out.reserve(wide.size());
    for (wchar_t element : wide) {
        // wchar_t may be signed; as an unsigned number a negative element becomes very large and
        // ends in the "?" branch.
        std::uint32_t cp = static_cast<std::uint32_t>(element);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp <= 0xFFFF) {
            // U+20AC, for example, splits into 0x2, 0x02 and 0x2C, giving E2 82 AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp <= 0x10FFFF) {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += '?';
        }
    }
    return out;
}

std::string currentDateString() {
    std::tm t = FClock::localTime(FClock::now());
    char text[64];
    // std::tm counts years from 1900 and months from 0, hence the two additions.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

bool httpResponseDataToString(const stage::HttpResponse* response, std::string& out) {
    if (response == nullptr) {
        out += "no response";
        return false;
    }
    if (response->isSucceed()) {
        const std::vector<char>& body = response->getResponseData();
        // Copies by range, so NUL bytes in the body survive and a caller can still search for
        // them.
        out.assign(body.begin(), body.end());
        return true;
    }
    out += response->getErrorBuffer();
    return false;
}

}  // namespace String

namespace JSON {

bool parse(std::string& out, const std::string& key, const Json::Value& object) {
    // find() on anything but an object or null would throw.
    if (!object.isObject()) return false;
    // Looks the key up by its full length and, unlike operator[] on a non-const value, does not
    // add a missing member.
    const Json::Value* member = object.find(key.data(), key.data() + key.size());
    if (member == nullptr || !member->isString()) return false;
    out = member->asString();
    return true;
}

bool parseText(const std::string& text, Json::Value& root, std::string* error) {
    root = Json::Value();
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    // Rejects text that goes on after the first value, such as "{} x".
    builder["failIfExtra"] = true;
    builder["stackLimit"] = kMaxJsonDepth;
    std::string message;
    bool ok = false;
    try {
        // The builder hands over ownership of the reader. The unique_ptr sits inside the try
        // block, so the reader is freed even when parse throws.
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        ok = reader->parse(text.data(), text.data() + text.size(), &root, &message);
    } catch (const std::exception& e) {
        // The reader throws, rather than reports, when nesting exceeds its stack limit.
        message = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep (" + e.what() + ")";
        ok = false;
    }
    if (!ok && message.empty()) message = "not valid JSON";
    // A failed parse can leave the part read so far in `root`; clearing it keeps callers from
    // using half a document.
    if (!ok) root = Json::Value();
    if (error != nullptr) *error = ok ? std::string() : message;
    return ok;
}

}  // namespace JSON

}  // namespace FUtils
