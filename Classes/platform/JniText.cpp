/*
 * Converts text between UTF-8, UTF-16 and Java strings, going through single code points.
 * toUtf16() repeats decodeUtf8() and appendUtf16() until the input is used up, and toUtf8() joins
 * surrogate pairs before appendUtf8() writes them. The JNI overloads only copy units in or out of
 * the VM around these two, and bad input is replaced, never rejected.
 */
#include "Classes/platform/JniText.h"

#include <vector>

namespace {

const char32_t kReplacement = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        // The 20 bits above the BMP are split into two halves of ten. U+1F600 leaves 0xF600, which
        // gives 0x3D and 0x200, so the pair is D83D DE00.
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // The lead byte takes the bits above the low six: U+00E9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// True for bytes of the form 10xxxxxx, which can never start a character.
bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes one character at `pos`; on a malformed sequence consumes one byte and gives
// the replacement character.
char32_t decodeUtf8(const std::string& s, size_t& pos) {
    const unsigned char lead = static_cast<unsigned char>(s[pos]);
    size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // C0 and C1 are left out of the range because they could only start an overlong form of an
        // ASCII character.
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // Keeps the loop below from reading past the end when the text stops inside a character.
    if (pos + length > s.size()) {
        ++pos;
        return kReplacement;
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(s[pos + i]);
        if (!isContinuation(b)) {
            // Stepping over the lead alone lets the byte that broke the sequence be decoded
            // afresh: E4 41 42 gives U+FFFD, "A" and "B".
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Well-formed bytes can still hold a forbidden value: E0 80 80 is an overlong 0, ED A0 80 is
    // the surrogate D800, and F4 90 80 80 is 0x110000.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return c;
}

}  // namespace

std::u16string JniText::toUtf16(const std::string& utf8) {
    std::u16string out;
    // Enough without growing, since no character needs more UTF-16 units than it has UTF-8 bytes.
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) appendUtf16(out, decodeUtf8(utf8, pos));
    return out;
}

std::string JniText::toUtf8(const std::u16string& utf16) {
    std::string out;
    // A single unit needs at most three bytes, and a pair needs four for its two units.
    out.reserve(utf16.size() * 3);
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            appendUtf8(out, c);
            // The low half was used together with the high one and must not be read again as
            // unpaired.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string JniText::toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    return toUtf8(std::u16string(units.begin(), units.end()));
}

jstring JniText::toJava(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    const std::u16string utf16 = toUtf16(utf8);
    const std::vector<jchar> units(utf16.begin(), utf16.end());
    // An empty vector may give a null data pointer, so an empty string is made from a real address
    // with length 0.
    static const jchar nothing = 0;
    return env->NewString(units.empty() ? &nothing : units.data(), static_cast<jsize>(units.size()));
}
