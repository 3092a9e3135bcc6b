/*
 * Checks the codec, text and JSON helpers of FUtils, mostly by running tables of inputs against
 * exact expected results, with cut-short sequences, embedded zero bytes and refused input among
 * them. Where a call can fail, the output often starts with a known value, which shows whether the
 * failure left it alone, added to it or cleared it. The date test needs its own fixture because it
 * changes the time zone and the app clock of the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "Classes/net/FClock.h"
#include "Classes/net/FUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpResponse.h"

using namespace FUtils;

namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

}  // namespace

TEST(URLEncoded, EscapesEverythingButUnreserved) {
    // Escaping works on bytes, not characters: 電 is E9 9B BB in UTF-8 and becomes %E9%9B%BB. The
    // last input gives its length of 4 because a plain C string would end at the zero byte.
    const TextCase cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a&b=c", "a%26b%3Dc"},
        {":/?#[]@!$'()*+,;%", "%3A%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2B%2C%3B%25"},
        {"電影", "%E9%9B%BB%E5%BD%B1"},
        {"1|我的 手機", "1%7C%E6%88%91%E7%9A%84%20%E6%89%8B%E6%A9%9F"},
        {std::string("a\0b\xff", 4), "a%00b%FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Codec::URLEncoded(c.input), c.expected) << c.input;
    }
}

// Big5 bytes as iconv writes them (checked again below in the other direction).
const TextCase kBig5Words[] = {
    {"\xB9\x71\xBC\x76", "電影"},
    {"\xAA\xBD\xBC\xBD", "直播"},
    {"\xBA\xEE\xC3\xC0", "綜藝"},
    {"\xBA\x74\xB0\xDB\xB7\x7C", "演唱會"},
    {"HD \xB9\x71\xBC\x76 2", "HD 電影 2"},
    {"plain ascii", "plain ascii"},
};

TEST(AnsiToUtf8, ConvertsBig5Words) {
    for (const auto& c : kBig5Words) {
        EXPECT_EQ(String::AnsiToUtf8(c.input), c.expected);
        // The target charset comes before the source: here UTF-8 text goes in and Big5 bytes come
        // out.
        EXPECT_EQ(String::strConv(c.expected, "big5", "utf-8"), c.input) << c.expected;
    }
}

// Empty input and failed input give the same result, so a caller cannot tell them apart by the
// returned text.
TEST(AnsiToUtf8, InvalidOrTruncatedBig5GivesEmptyText) {
    const std::string cases[] = {
        "",
        "\xB9",              // lead byte alone
        "\xB9\x71\xBC",      // second character cut short
        "\xB9\x20",          // lead byte with a trail byte outside Big5's range
        "\xFF\xFF",          // not a Big5 lead byte
        "\xB9\x71" "ok\xFF", // the valid start is not returned on its own
    };
    for (const auto& c : cases) {
        EXPECT_EQ(String::AnsiToUtf8(c), "") << testing::PrintToString(c);
    }
}

TEST(StrConv, ReturnsExactlyTheBytesWrittenAndRejectsUnknownCharsets) {
    // UTF-16LE puts a zero byte after each ASCII letter, so the result is 4 bytes long and the
    // expected string needs an explicit length.
    EXPECT_EQ(String::strConv("AB", "UTF-16LE", "UTF-8"), std::string("A\0B\0", 4));
    EXPECT_EQ(String::strConv("\xE9", "UTF-8", "ISO-8859-1"), "é");
    EXPECT_EQ(String::strConv("abc", "no-such-charset", "big5"), "");
    EXPECT_EQ(String::strConv("abc", "utf-8", "no-such-charset"), "");
    // A character that the target charset lacks fails the conversion; no substitute is written.
    EXPECT_EQ(String::strConv("電", "ASCII", "UTF-8"), "");
}

TEST(Utf8ToWString, DecodesAndReplacesBrokenSequences) {
    struct Case {
        std::string input;
        std::wstring expected;
    };
    // Each wchar_t holds a whole code point, so 0x1F600 fits in one only where the type has 32
    // bits. For C3 A9 the payload bits give (3 << 6) + 0x29 = 0xE9. A sequence broken by an ASCII
    // letter gives one "?" and the letter survives. The literals are split before "A" because the
    // compiler would otherwise read it as another hex digit.
    const Case cases[] = {
        {"", L""},
        {"abc", L"abc"},
        {"\xC3\xA9", {0xE9}},
        {"電影", {0x96FB, 0x5F71}},
        {"\xF0\x9F\x98\x80!", {0x1F600, L'!'}},
        {"\xF0\xA0\x80\x80", {0x20000}},
        {"\xE4\xB8" "A", L"?A"},
        {"\x80", L"?"},
        {"a\xBF\xBF", L"a??"},
        {"\xE4\xB8", L"?"},                      // cut short at the end
        {"\xE4\xB8\xE5\xBD\xB1", {0x5F71}},      // a new lead byte drops the pending sequence
        {"\xF8" "A\xFF", L"?A?"},
        {"\xE4\xF8\x80", L"??"},                 // 0xF8 ends the sequence; the stray 0x80 is its own "?"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(String::Utf8ToWString(c.input), c.expected) << testing::PrintToString(c.input);
    }
}

TEST(WStringToUtf8, EncodesEachLengthAndReplacesOutOfRange) {
    struct Case {
        std::wstring input;
        std::string expected;
    };
    // The values sit on both sides of each length change: 0x7F is the last to take one byte and
    // 0x80 the first to take two, 0x7FF and 0x800 part two from three, and 0xFFFF and 0x10000 part
    // three from four. Unicode ends at 0x10FFFF, so 0x110000 becomes "?", and the text after a bad
    // value is still encoded.
    const Case cases[] = {
        {L"", ""},
        {{0x7F}, "\x7F"},
        {{0x80}, "\xC2\x80"},
        {{0x7FF}, "\xDF\xBF"},
        {{0x800}, "\xE0\xA0\x80"},
        {{0xFFFF}, "\xEF\xBF\xBF"},
        {{0x10000}, "\xF0\x90\x80\x80"},
        {{0x10FFFF}, "\xF4\x8F\xBF\xBF"},
        {{0x110000}, "?"},
        {{static_cast<wchar_t>(-1), L'x'}, "?x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(String::WStringToUtf8(c.input), c.expected);
    }
}

TEST(WideText, RoundTripsMixedText) {
    const std::string text = "直播 Live 😀 第1集 𠀀";
    std::wstring wide = String::Utf8ToWString(text);
    // The two Chinese words give 2 and 3, "Live" gives 4, the emoji and the last character 1 each,
    // and the four spaces bring the sum to 15.
    EXPECT_EQ(wide.size(), 15u);  // counted by characters, not bytes
    EXPECT_EQ(String::WStringToUtf8(wide), text);
}

// Saves TZ before each test and restores it afterwards, since the variable and the C library's
// zone data belong to the whole process.
class CurrentDateString : public testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // An unset TZ is not the same as an empty one, so its presence is kept apart from its
        // text. The text is copied because a later setenv may invalidate the pointer from getenv.
        m_hadTz = tz != nullptr;
        if (m_hadTz) m_tz = tz;
    }
    void TearDown() override {
        if (m_hadTz) {
            setenv("TZ", m_tz.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        FClock::setFixedNow(0);
    }
    static void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        // Changing the variable is not enough by itself; tzset makes the C library read it again.
        tzset();
    }

private:
    bool m_hadTz = false;
    std::string m_tz;
};

TEST_F(CurrentDateString, FormatsTheAppClockInLocalTime) {
    FClock::setFixedNow(946782245);  // 2000-01-02 03:04:05 UTC
    useZone("UTC0");
    EXPECT_EQ(String::currentDateString(), "2000-01-02 03:04:05");
    // POSIX counts hours west of Greenwich as positive, so a zone ahead of UTC carries a minus
    // sign.
    useZone("CST-8");  // UTC+8, as in Taipei
    EXPECT_EQ(String::currentDateString(), "2000-01-02 11:04:05");

    // UTC+8 is still set, so eight more hours carry this second over the day, the month and the
    // year.
    FClock::setFixedNow(1704067199);  // 2023-12-31 23:59:59 UTC
    EXPECT_EQ(String::currentDateString(), "2024-01-01 07:59:59");
}

namespace {

// An answer filled by hand, as the HTTP client fills its own.
class FilledResponse : public stage::HttpResponse {
public:
    static FilledResponse* create() {
        auto* response = new FilledResponse();
        response->autorelease();
        return response;
    }

private:
    // These answers belong to no request, hence the null pointer.
    FilledResponse() : HttpResponse(nullptr) {}
};

}  // namespace

TEST(HttpResponseDataToString, ReportsBodyOrWhyNot) {
    stage::RefPtr<FilledResponse> failed = FilledResponse::create();
    stage::RefPtr<FilledResponse> ok = FilledResponse::create();
    // The drain gives up the pool's references, so from here the two RefPtrs alone keep the
    // responses alive.
    stage::AutoreleasePool::getInstance().drain();

    // Failure appends its reason to the text already there, while success further down replaces
    // it. Different starting texts make the two visible.
    std::string out = "kept:";
    EXPECT_FALSE(String::httpResponseDataToString(nullptr, out));
    EXPECT_EQ(out, "kept:no response");

    // The body "x" is there to be ignored: an answer not marked as succeeded yields its error
    // buffer instead.
    failed->setResponseData({'x'});
    failed->setResponseCode(404);
    failed->setErrorBuffer("No error");
    out = "kept:";
    EXPECT_FALSE(String::httpResponseDataToString(failed.get(), out));
    EXPECT_EQ(out, "kept:No error");

    // The length is 7 for the object, 1 for the zero byte and 4 for "tail". All 12 bytes must come
    // through, so the copy cannot stop at the zero.
    const std::string body("{\"a\":1}\0tail", 12);
    ok->setSucceed(true);
    ok->setResponseData(std::vector<char>(body.begin(), body.end()));
    out = "replaced";
    EXPECT_TRUE(String::httpResponseDataToString(ok.get(), out));
    EXPECT_EQ(out, body);
}

TEST(JsonParseMember, TakesOnlyStringMembers) {
    Json::Value object;
    object["name"] = "電影";
    object["empty"] = "";
    object["number"] = 7;
    object["null"] = Json::Value();
    object["list"].append("x");

    struct Case {
        const char* key;
        bool taken;
        const char* after;
    };
    // An empty string is still a string and replaces "before" with nothing. The number 7 is not
    // turned into text, and a null member behaves like a missing one.
    const Case cases[] = {
        {"name", true, "電影"},   {"empty", true, ""},         {"number", false, "before"},
        {"null", false, "before"}, {"list", false, "before"}, {"missing", false, "before"},
    };
    for (const auto& c : cases) {
        std::string out = "before";
        EXPECT_EQ(JSON::parse(out, c.key, object), c.taken) << c.key;
        EXPECT_EQ(out, c.after) << c.key;
    }
}

TEST(JsonParseMember, NonObjectsLeaveTheTextAlone) {
    // The array holds the text "name" as an element, which must not pass for a member of that
    // name. JsonCpp permits lookup by name on objects and null values only, so the type matters
    // before the lookup.
    Json::Value array(Json::arrayValue);
    array.append("name");
    for (const Json::Value& notObject : {Json::Value(), Json::Value("name"), Json::Value(3), array}) {
        std::string out = "before";
        EXPECT_FALSE(JSON::parse(out, "name", notObject));
        EXPECT_EQ(out, "before");
    }
}

TEST(JsonParseText, AcceptsGoodJson) {
    Json::Value root;
    ASSERT_TRUE(JSON::parseText("{\"status\": {\"code\": \"00000\"}, \"list\": [1, 2]}", root));
    std::string code;
    EXPECT_TRUE(JSON::parse(code, "code", root["status"]));
    EXPECT_EQ(code, "00000");

    // Comments are accepted, and the reused root loses its earlier object: only the two array
    // elements remain.
    ASSERT_TRUE(JSON::parseText("// the answer\n[1, /* two */ 2]\n", root));
    EXPECT_EQ(root.size(), 2u);
    ASSERT_TRUE(JSON::parseText("\"text\"", root));
    EXPECT_EQ(root.asString(), "text");
}

TEST(JsonParseText, RejectsBadJsonWithNullRoot) {
    const std::string cases[] = {
        "",
        "   \n",
        "{",
        "{\"a\": }",
        "{\"a\": 1} trailing",
        "access_token=abc",
        "<html>502</html>",
        std::string(100000, '['),  // deeper than the reader will go
    };
    for (const auto& c : cases) {
        // Starting from 7 proves that a refusal clears the root, because an untouched value would
        // not be null.
        Json::Value root(7);
        std::string error;
        // Only the first 40 characters are printed, which keeps the 100000 brackets out of a
        // failure message.
        EXPECT_FALSE(JSON::parseText(c, root, &error)) << c.substr(0, 40);
        EXPECT_TRUE(root.isNull());
        EXPECT_FALSE(error.empty());
    }
}
