#pragma once
// Small stateless helpers of the service layer and the screens: digests, URL escaping,
// character-set and UTF conversions, the date stamp, and checked JSON reading. None of
// them throws; failures come back as "" or false.

#include <string>

#include <json/value.h>

namespace stage {
class HttpResponse;
}

namespace FUtils {

namespace Codec {

// MD5 of the bytes of `text`, as 32 lower-case hexadecimal digits.
std::string md5(const std::string& text);

// Percent-encoding of every byte except A-Z a-z 0-9 - . _ ~ (upper-case hex digits).
std::string URLEncoded(const std::string& text);

}  // namespace Codec

namespace String {

// Converts `text` from the character set `from` to `to` with iconv. Unknown character
// sets and input that is invalid or cut short in `from` give "", never part of a text.
std::string strConv(const std::string& text, const std::string& to, const std::string& from);

// Big5 to UTF-8; "" when `text` is not valid Big5.
std::string AnsiToUtf8(const std::string& text);

// UTF-8 to one element per code point. Never fails: every broken sequence, stray
// continuation byte or byte 0xF8-0xFF becomes one "?".
std::wstring Utf8ToWString(const std::string& text);

// Code points to UTF-8; values above U+10FFFF become "?".
std::string WStringToUtf8(const std::wstring& wide);

// The local time now (the app clock) as "YYYY-MM-DD hh:mm:ss".
std::string currentDateString();

// A succeeded answer: `out` becomes its body and the result is true. Otherwise appends
// "no response" (null `response`) or the answer's error text to `out` and returns false.
bool httpResponseDataToString(const stage::HttpResponse* response, std::string& out);

}  // namespace String

namespace JSON {

// If member `key` of `object` is a JSON string, `out` becomes its value and the result is
// true; otherwise (no such member, another type, `object` not an object) `out` is left
// as it was and the result is false.
bool parse(std::string& out, const std::string& key, const Json::Value& object);

// The deepest nesting of arrays and objects that parseText reads.
constexpr int kMaxJsonDepth = 1000;

// The one way every JSON text of the repository is read. Parses `text` as one JSON value
// (comments allowed, nothing but white space after it). Never throws: on failure,
// including nesting deeper than kMaxJsonDepth and a text that breaks off, `root` becomes
// null and the result is false; `error`, when given, receives what is wrong.
bool parseText(const std::string& text, Json::Value& root, std::string* error = nullptr);

}  // namespace JSON

}  // namespace FUtils
