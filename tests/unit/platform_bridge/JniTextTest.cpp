/*
 * Checks the conversion between standard UTF-8 and the UTF-16 that Java strings use. Well-formed
 * text must survive both directions, while broken input is replaced by U+FFFD instead of being
 * dropped or ending the conversion.
 */
#include <gtest/gtest.h>

#include "Classes/platform/JniText.h"

namespace {

struct RoundTrip {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Characters beyond U+FFFF take four bytes in UTF-8 and a surrogate pair in UTF-16. The strings
// with an embedded NUL are built with an explicit length of 3, since the plain constructor would
// stop after "a".
TEST(JniText, ConvertsBothWaysIncludingCharactersOutsideTheBmp) {
    const RoundTrip cases[] = {
        {"ascii", "abc", u"abc"},
        {"empty", "", u""},
        {"traditional Chinese", "\xE9\x9B\xBB\xE8\xA6\x96", u"\u96FB\u8996"},
        {"emoji", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"CJK extension B", "\xF0\xA0\x80\x80 \xF0\xAA\x9A\xB2", u"\U00020000 \U0002A6B2"},
        {"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"two-byte form", "\xC2\xA9", u"\u00A9"},
    };
    for (const RoundTrip& c : cases) {
        EXPECT_EQ(JniText::toUtf16(c.utf8), c.utf16) << c.name;
        EXPECT_EQ(JniText::toUtf8(c.utf16), c.utf8) << c.name;
    }
}

// In these cases each undecodable byte gives one U+FFFD and reading resumes at the next byte. A
// truncated E9 9B therefore gives two, and in E9 followed by "z" the letter is kept.
TEST(JniText, MalformedUtf8BecomesReplacementCharacters) {
    const struct {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated at end", "a\xE9\x9B", u"a\uFFFD\uFFFD"},
        {"truncated before ascii", "\xE9z", u"\uFFFDz"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate (modified UTF-8)", "\xED\xA0\xBD", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xFF", u"\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(JniText::toUtf16(c.utf8), c.utf16) << c.name;
}

TEST(JniText, UnpairedSurrogatesBecomeReplacementCharacters) {
    // The expected literal is split before "b" because b is a hex digit and would otherwise be
    // read as part of the \xBD escape.
    EXPECT_EQ(JniText::toUtf8(std::u16string(u"a") + char16_t(0xD83D) + u"b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(JniText::toUtf8(std::u16string(1, char16_t(0xDE00))), "\xEF\xBF\xBD");
    EXPECT_EQ(JniText::toUtf8(std::u16string(1, char16_t(0xD83D))), "\xEF\xBF\xBD");
}

TEST(JniText, NullEnvironmentOrStringGivesEmptyText) {
    EXPECT_EQ(JniText::toUtf8(nullptr, nullptr), "");
    EXPECT_EQ(JniText::toJava(nullptr, "x"), nullptr);
}

}  // namespace
