/*
 * Checks the conversion of hexadecimal colour text to three or four components. The text is read
 * as one number whose lowest byte is red, followed upwards by green, blue and, for four
 * components, alpha. Unreadable text counts as 0, which is black, or transparent black with alpha.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/toolkit/FColorText.h"

using stage::Color3B;
using stage::Color4B;

// The 0x prefix is optional and reading stops at the first character that is not a hex digit, so
// 0xFF0000FFzz is read as FF0000FF and its low byte gives red 255. A short text such as ff fills
// only red.
TEST(FColorText, ThreeComponentsRedInTheLowByte) {
    const struct {
        std::string text;
        Color3B expected;
    } cases[] = {
        {"0x0000FF", {255, 0, 0}},
        {"0x00FF00", {0, 255, 0}},
        {"0xFF0000", {0, 0, 255}},
        {"0xFFFFFF", Color3B::white()},
        {"FFFFFF", Color3B::white()},
        {"0Xffffff", Color3B::white()},
        {"0x123456", {0x56, 0x34, 0x12}},
        {"ff", {255, 0, 0}},
        {"0x80000000", Color3B::black()},  // alpha has no place in three components
        {"0xFF0000FFzz", {255, 0, 0}},
        {" 0x0000FF", {255, 0, 0}},
        {"", Color3B::black()},
        {"zz", Color3B::black()},
        {"0x", Color3B::black()},
        {"0xg1", Color3B::black()},
        {"-1", Color3B::black()},
    };
    for (const auto& c : cases) {
        Color3B got = FColorText::TextToColor3(c.text);
        // The components are cast to int so that a failure prints numbers instead of raw
        // characters.
        EXPECT_EQ(got, c.expected) << '"' << c.text << "\" gave " << int(got.r) << ',' << int(got.g) << ','
                                   << int(got.b);
    }
}

// Six digits leave the high byte at 0, so 0x0000FF is a red with alpha 0, not an opaque one.
TEST(FColorText, FourComponentsAlphaInTheHighByte) {
    const struct {
        std::string text;
        Color4B expected;
    } cases[] = {
        {"0x80000000", {0, 0, 0, 0x80}},
        {"0xFF0000FF", {255, 0, 0, 255}},
        {"FFFFFFFF", {255, 255, 255, 255}},
        {"0x0000FF", {255, 0, 0, 0}},
        {"0x12345678", {0x78, 0x56, 0x34, 0x12}},
        {"0x123456789", {0x89, 0x67, 0x45, 0x23}},  // only the low 32 bits count
        {"", {0, 0, 0, 0}},
        {"none", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Color4B got = FColorText::TextToColor4(c.text);
        EXPECT_EQ(got, c.expected) << '"' << c.text << "\" gave " << int(got.r) << ',' << int(got.g) << ','
                                   << int(got.b) << ',' << int(got.a);
    }
}
