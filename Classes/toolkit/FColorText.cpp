/*
 * Turns the colour text of layout files into engine colours: one lenient hexadecimal reader yields
 * a 32-bit number, and both converters cut it into bytes from the lowest up.
 */
#include "Classes/toolkit/FColorText.h"

#include <cstdint>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Leading white space, an optional "0x" / "0X", then hexadecimal digits up to the first
// other character; the low 32 bits of the number.
std::uint32_t readHex(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    // The prefix is skipped only if a hexadecimal digit follows it. "0xZZ" is therefore read from
    // its "0", stops at the "x" and gives 0.
    if (text.size() - i > 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hexDigit(text[i + 2]) >= 0) {
        i += 2;
    }
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        int digit = hexDigit(text[i]);
        if (digit < 0) break;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::uint8_t byteAt(std::uint32_t value, int shift) { return static_cast<std::uint8_t>(value >> shift & 0xFF); }

}  // namespace

namespace FColorText {

stage::Color3B TextToColor3(const std::string& text) {
    std::uint32_t v = readHex(text);
    return {byteAt(v, 0), byteAt(v, 8), byteAt(v, 16)};
}

stage::Color4B TextToColor4(const std::string& text) {
    std::uint32_t v = readHex(text);
    // "0x80FF4020" gives red 0x20, green 0x40, blue 0xFF and alpha 0x80.
    return {byteAt(v, 0), byteAt(v, 8), byteAt(v, 16), byteAt(v, 24)};
}

}  // namespace FColorText
