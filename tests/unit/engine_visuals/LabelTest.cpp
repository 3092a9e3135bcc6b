/*
 * Checks when a text label counts as changed and how it arrives at its size. A label carries a
 * layout version and an opaque cache: a real change to the text's look or box moves the version
 * and drops the cache, while setting an equal value does neither. The size comes from the text box
 * where one is given, otherwise from an installed measurer or, without one, from a per-character
 * estimate. The measurer is shared by all labels, so it has to be taken out again after each test.
 */
#include "engine/nodes/Label.h"

#include <functional>
#include <memory>
#include <string>

#include "unit/engine_visuals/VisualsFixture.h"

using namespace stage;
using visualstest::VisualsTest;

class LabelTest : public VisualsTest {
protected:
    // The measurer is static and the one installed below captures a local counter by reference.
    // Left in place, it would be called by later tests after that counter is gone.
    void TearDown() override {
        Label::setTextMeasurer(nullptr);
        VisualsTest::TearDown();
    }

    // A label with every attribute set away from its default.
    static Label* styled() {
        // The "same ..." cases of the first test repeat these exact values. Changing one here
        // means changing its partner there.
        Label* label = Label::create("abc", "Arial", 20, Size(100, 50), TextHAlignment::Center, TextVAlignment::Bottom);
        label->setColor(Color3B(10, 20, 30));
        label->enableShadow(Point(2, -2), 0.5f, 1);
        label->enableStroke(Color3B(255, 255, 255), 1);
        return label;
    }
};

// Runs one setter per case on a fresh label. The version and the cache must agree: both change or
// neither does. Opacity and position are listed because they do not affect the layout, whereas
// colour does count as a change.
TEST_F(LabelTest, EveryChangeOfTheTextBumpsTheLayoutVersionAndIdenticalSetsDoNot) {
    struct Case {
        const char* name;
        std::function<void(Label*)> set;
        bool changes;
    };
    const Case cases[] = {
        {"text", [](Label* l) { l->setString("abcd"); }, true},
        {"same text", [](Label* l) { l->setString("abc"); }, false},
        {"font", [](Label* l) { l->setFontName("Tahoma"); }, true},
        {"same font", [](Label* l) { l->setFontName("Arial"); }, false},
        {"font size", [](Label* l) { l->setFontSize(21); }, true},
        {"same font size", [](Label* l) { l->setFontSize(20); }, false},
        {"text box", [](Label* l) { l->setDimensions(Size(100, 0)); }, true},
        {"same text box", [](Label* l) { l->setDimensions(Size(100, 50)); }, false},
        {"content size is the text box", [](Label* l) { l->setContentSize(Size(90, 50)); }, true},
        {"same content size", [](Label* l) { l->setContentSize(Size(100, 50)); }, false},
        {"horizontal alignment", [](Label* l) { l->setHorizontalAlignment(TextHAlignment::Right); }, true},
        {"same horizontal alignment", [](Label* l) { l->setHorizontalAlignment(TextHAlignment::Center); }, false},
        {"vertical alignment", [](Label* l) { l->setVerticalAlignment(TextVAlignment::Top); }, true},
        {"same vertical alignment", [](Label* l) { l->setVerticalAlignment(TextVAlignment::Bottom); }, false},
        {"colour", [](Label* l) { l->setColor(Color3B(10, 20, 31)); }, true},
        {"same colour", [](Label* l) { l->setColor(Color3B(10, 20, 30)); }, false},
        {"shadow offset", [](Label* l) { l->enableShadow(Point(3, -2), 0.5f, 1); }, true},
        {"shadow opacity", [](Label* l) { l->enableShadow(Point(2, -2), 0.6f, 1); }, true},
        {"shadow blur", [](Label* l) { l->enableShadow(Point(2, -2), 0.5f, 2); }, true},
        {"same shadow", [](Label* l) { l->enableShadow(Point(2, -2), 0.5f, 1); }, false},
        {"no shadow", [](Label* l) { l->disableShadow(); }, true},
        {"stroke width", [](Label* l) { l->enableStroke(Color3B(255, 255, 255), 2); }, true},
        {"stroke colour", [](Label* l) { l->enableStroke(Color3B(0, 0, 0), 1); }, true},
        {"same stroke", [](Label* l) { l->enableStroke(Color3B(255, 255, 255), 1); }, false},
        {"no stroke", [](Label* l) { l->disableStroke(); }, true},
        {"opacity is applied when drawing", [](Label* l) { l->setOpacity(100); }, false},
        {"position", [](Label* l) { l->setPosition(Point(5, 5)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = styled();
        // The content is just a marker: the label never looks inside its cache, so a non-null
        // pointer is enough to see whether it was dropped.
        label->setLayoutCache(std::make_shared<int>(7));
        auto before = label->getLayoutVersion();
        c.set(label);
        EXPECT_EQ(label->getLayoutVersion() != before, c.changes);
        EXPECT_EQ(label->getLayoutCache() == nullptr, c.changes);
    }
}

// A label starts without shadow and stroke. Switching them off again is no change, unlike the same
// calls on the styled label above.
TEST_F(LabelTest, DisablingWhatIsOffChangesNothing) {
    Label* label = Label::create("abc", "Arial", 20);
    auto before = label->getLayoutVersion();
    label->disableShadow();
    label->disableStroke();
    EXPECT_EQ(label->getLayoutVersion(), before);
}

// Good values come back as given, and bad ones are replaced or clamped when they are set, so the
// getters show the value in use.
TEST_F(LabelTest, AttributesAreKeptAsGivenWithDefaultsForBadValues) {
    Label* label = styled();
    EXPECT_EQ(label->getString(), "abc");
    EXPECT_EQ(label->getFontName(), "Arial");
    EXPECT_FLOAT_EQ(label->getFontSize(), 20);
    EXPECT_EQ(label->getDimensions(), Size(100, 50));
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::Bottom);
    EXPECT_EQ(label->getColor(), Color3B(10, 20, 30));
    EXPECT_TRUE(label->getShadow().enabled);
    EXPECT_EQ(label->getShadow().offset, Point(2, -2));
    EXPECT_FLOAT_EQ(label->getShadow().opacity, 0.5f);
    EXPECT_FLOAT_EQ(label->getShadow().blur, 1);
    EXPECT_TRUE(label->getStroke().enabled);
    EXPECT_FLOAT_EQ(label->getStroke().width, 1);
    EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));

    // A zero-width stroke is still a stroke (it draws nothing).
    label->enableStroke(Color3B(255, 255, 255), 0);
    EXPECT_TRUE(label->getStroke().enabled);
    EXPECT_FLOAT_EQ(label->getStroke().width, 0);

    // An empty font name becomes the default font and a negative size becomes 0. The box is
    // clamped per side: -1 turns into 0, meaning no fixed width, while the height of 30 stays.
    Label* odd = Label::create("x", "", -4, Size(-1, 30), TextHAlignment::Left);
    EXPECT_EQ(odd->getFontName(), "Tahoma");
    EXPECT_FLOAT_EQ(odd->getFontSize(), 0);
    EXPECT_EQ(odd->getDimensions(), Size(0, 30));
    // Opacity is clamped to at most 1 and blur to at least 0, so 3 and -1 are stored as 1 and 0.
    odd->enableShadow(Point(), 3, -1);
    EXPECT_FLOAT_EQ(odd->getShadow().opacity, 1);
    EXPECT_FLOAT_EQ(odd->getShadow().blur, 0);
    auto version = odd->getLayoutVersion();
    // The comparison has to come after the default is filled in: the empty name turns into
    // "Tahoma", which the label already has, so the version stays.
    odd->setFontName("");  // still the default font
    EXPECT_EQ(odd->getLayoutVersion(), version);

    Label* bare = Label::create();
    EXPECT_EQ(bare->getString(), "");
    EXPECT_EQ(bare->getFontName(), "Tahoma");
}

// Covers the fallback used when no measurer is installed: the widest line gives the width and the
// number of lines gives the height, except where the text box fixes a side.
TEST_F(LabelTest, WithoutAMeasurerTheSizeIsEstimated) {
    struct Case {
        const char* name;
        std::string text;
        Size box;
        Size expected;
    };
    // Font size 10: 6 per ASCII character, 10 per wider one, 12 per line.
    const Case cases[] = {
        {"ASCII", "abcd", Size(), Size(24, 12)},
        {"Chinese", "中文字", Size(), Size(30, 12)},
        {"mixed", "a中", Size(), Size(16, 12)},
        {"lines", "ab\n中", Size(), Size(12, 24)},
        {"trailing line feed", "ab\n", Size(), Size(12, 24)},
        {"empty", "", Size(), Size(0, 12)},
        {"text box given", "abcd", Size(100, 50), Size(100, 50)},
        {"width only: wraps", "abcdefghij", Size(25, 0), Size(25, 36)},
        {"width only: fits", "ab", Size(25, 0), Size(25, 12)},
        {"height only", "abcd", Size(0, 40), Size(24, 40)},
    };
    // Width is counted per character, not per byte: "a中" is 6 + 10 = 16. In "ab\n中" the wider line
    // is 12 and two lines make 24. Ten letters in a box 25 wide fit four to a line (24), which
    // gives three lines and a height of 36, while the width stays that of the box.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::create(c.text, "Tahoma", 10, c.box, TextHAlignment::Left);
        EXPECT_NEAR(label->getContentSize().width, c.expected.width, 1e-3);
        EXPECT_NEAR(label->getContentSize().height, c.expected.height, 1e-3);
    }
    Label* label = Label::create("ab", "Tahoma", 10);
    label->setString("abcd");
    EXPECT_NEAR(label->getContentSize().width, 24, 1e-3);
    // An empty size clears the text box, so the width is fitted to the text again instead of
    // becoming 0.
    label->setContentSize(Size());  // back to fitting the text
    EXPECT_NEAR(label->getContentSize().width, 24, 1e-3);
}

TEST_F(LabelTest, AnInstalledMeasurerSizesLabelsAndMayKeepItsLayout) {
    int calls = 0;
    // The measurer gets a const label and may still store its layout there. It returns 100 per
    // byte of text and twice the font size, numbers the built-in estimate would not give, so the
    // sizes below show which of the two was used.
    Label::setTextMeasurer([&](const Label& label) {
        ++calls;
        label.setLayoutCache(std::make_shared<std::string>(label.getString()));
        return Size(static_cast<float>(label.getString().size()) * 100, label.getFontSize() * 2);
    });
    EXPECT_TRUE(Label::hasTextMeasurer());

    Label* label = Label::create("abc", "Arial", 7);
    // Creating the label sets text, font and box together, yet measures just once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(label->getContentSize(), Size(300, 14));
    // The layout stored during measuring is still there afterwards, so the old cache must be
    // dropped before the measurer runs, not after it.
    ASSERT_NE(label->getLayoutCache(), nullptr);
    EXPECT_EQ(*std::static_pointer_cast<std::string>(label->getLayoutCache()), "abc");

    // What only colours the text needs no new measurement.
    label->setColor(Color3B(1, 2, 3));
    label->enableStroke(Color3B(0, 0, 0), 2);
    EXPECT_EQ(calls, 1);

    label->setString("abcd");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(label->getContentSize(), Size(400, 14));
    label->setDimensions(Size(50, 0));
    // The box fixes the width at 50. Its height of 0 means open, so the measured 14 is kept.
    EXPECT_EQ(label->getContentSize(), Size(50, 14));

    Label::setTextMeasurer(nullptr);
    EXPECT_FALSE(Label::hasTextMeasurer());
    // Clearing the box is a real change from (50, 0), so the label is sized again, now by the
    // estimate: 4 letters of 0.6 * 7 each, or 16.8.
    label->setDimensions(Size());
    EXPECT_NEAR(label->getContentSize().width, 4 * 0.6f * 7, 1e-3);
}
