/*
 * Checks how the common node attributes are read from an XML element into CCNodeBaseData, and what
 * each field becomes when its attribute is missing or malformed. The tests build a one-element
 * document through load(), which parses it, fills a data object that already holds wrong values
 * and returns it by value. Tables of text and expected result then cover the conversions that are
 * easy to get wrong.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Classes/toolkit/CCNodeBaseData.h"
#include "Classes/toolkit/FTinyXML.h"

namespace {

// Returns a self-contained object, so the document can go away at the end of the call. The parse
// check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
CCNodeBaseData load(const std::string& attributes) {
    FTinyXML xml;
    EXPECT_TRUE(xml.LoadFromBuffer("<r><Node " + attributes + "/></r>")) << attributes;
    CCNodeBaseData data;
    // Starts from values that differ from the defaults, so a Load that skipped an absent attribute
    // would leave them behind and be noticed.
    data.type = "stale";
    data.visible = false;
    data.Load(xml.node["Node"]);
    return data;
}

}  // namespace

TEST(CCNodeBaseData, ReadsEveryField) {
    CCNodeBaseData d = load(
        "Type='Label' PosX='10.5' PosY='-20' Width='208' Height='312.25' zOrder='3' Visible='False' Tag='42'");
    EXPECT_EQ(d.type, "Label");
    EXPECT_FLOAT_EQ(d.x, 10.5f);
    EXPECT_FLOAT_EQ(d.y, -20.f);
    EXPECT_FLOAT_EQ(d.width, 208.f);
    EXPECT_FLOAT_EQ(d.height, 312.25f);
    EXPECT_EQ(d.zOrder, 3);
    EXPECT_FALSE(d.visible);
    EXPECT_EQ(d.tag, 42);
}

// An element without attributes and the shared null node must give the same defaults, with visible
// being true rather than false.
TEST(CCNodeBaseData, AbsentAttributesGiveDefaults) {
    CCNodeBaseData fromNull;
    fromNull.type = "stale";
    fromNull.Load(FTinyXMLNode::m_null);
    for (const CCNodeBaseData& d : {load(""), fromNull}) {
        EXPECT_EQ(d.type, "");
        EXPECT_FLOAT_EQ(d.x, 0.f);
        EXPECT_FLOAT_EQ(d.y, 0.f);
        EXPECT_FLOAT_EQ(d.width, 0.f);
        EXPECT_FLOAT_EQ(d.height, 0.f);
        EXPECT_EQ(d.zOrder, 0);
        EXPECT_TRUE(d.visible);
        EXPECT_EQ(d.tag, 0);
    }
}

// Truncation goes towards zero, so -2.9 gives -2 and not -3. Exponents count, which makes 1e3 a
// thousand, and values beyond the int range stop at its limits.
TEST(CCNodeBaseData, ZOrderDropsTheFraction) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"2.9", 2}, {"-2.9", -2}, {"0.99", 0}, {"7", 7}, {"1e3", 1000}, {"1e20", INT_MAX}, {"-1e20", INT_MIN},
        {"", 0},    {"abc", 0},   {"nan", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(load(std::string("zOrder='") + c.text + "'").zOrder, c.expected) << c.text;
    }
}

// Hiding a node takes the exact spelling False; other text, including 0 and an empty value, leaves
// it visible.
TEST(CCNodeBaseData, VisibleOnlyHonoursExactFalse) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"False", false}, {"True", true}, {"false", true}, {"true", true}, {"FALSE", true}, {"0", true}, {"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(load(std::string("Visible='") + c.text + "'").visible, c.expected) << c.text;
    }
}

// Leading digits are enough: 3.7 gives 3 and 9x gives 9. Text with no number at the start gives 0.
TEST(CCNodeBaseData, UnreadableTagIsZero) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"", 0}, {"abc", 0}, {"12", 12}, {"-5", -5}, {"3.7", 3}, {"9x", 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(load(std::string("Tag='") + c.text + "'").tag, c.expected) << c.text;
    }
}
