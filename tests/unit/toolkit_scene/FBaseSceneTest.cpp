// Building scenes from layout files: node kinds, common attributes, names, templates and
// the taps that reach the scene.

#include <string>
#include <vector>

#include "Classes/toolkit/FBaseScene.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "unit/engine_visuals/VisualsFixture.h"

using namespace stage;

namespace {

// The scene under test, fed from a string instead of a file. It records the senders of clicks in
// order, as plain pointers that tests compare with the nodes found by name.
class LayoutScene : public FBaseScene {
public:
    // Loads the layout without building nodes; that takes InitFBase. The result of loading is not
    // checked, so a malformed layout still gives a scene, which the broken-layout test relies on.
    static LayoutScene* create(const std::string& xml) {
        auto* s = new LayoutScene();
        s->init();
        s->LoadFromBuffer(xml.data(), xml.size());
        s->autorelease();
        return s;
    }
    void OnClick(Ref* sender) override { clicks.push_back(sender); }
    std::vector<Ref*> clicks;
};

// Puts the nodes into the Layer section and adds a sprite named Ignored under Other, so a test can
// show that nodes outside Layer are not built.
std::string layout(const std::string& nodes) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Scene><Other><Ignored Type=\"Sprite\"/></Other><Layer>" + nodes +
           "</Layer></Scene>";
}

}  // namespace

class FBaseSceneTest : public visualstest::VisualsTest {
protected:
    // The picture sizes enter the expected values: 40 by 20 for box.png, 30 by 30 for frame.9.png,
    // whose slicing is worked out from that size.
    void SetUp() override {
        VisualsTest::SetUp();
        picture("box.png", 40, 20);
        picture("frame.9.png", 30, 30);
    }
    // Joins the scene before its nodes are built. Passing false keeps existing children, of which
    // a new scene has none.
    LayoutScene* build(const std::string& nodes) {
        LayoutScene* s = LayoutScene::create(layout(nodes));
        scene->addChild(s);
        s->InitFBase(false);
        return s;
    }
};

TEST_F(FBaseSceneTest, CommonAttributesWithTheirTrickyValues) {
    LayoutScene* s = build(R"(
        <a Type="Sprite" Image="box.png" PosX="10" PosY="20" Width="40" Height="20" zOrder="2.9" Visible="true" Tag=""/>
        <b Type="Sprite" Image="box.png" Visible="False" Tag="abc"/>
        <c Type="Sprite" Image="box.png" Visible="FALSE" Tag="7"/>)");
    Node* a = s->getNode("a");
    ASSERT_NE(a, nullptr);
    // The fraction is cut off, not rounded: 2.9 becomes 2.
    EXPECT_EQ(a->getLocalZOrder(), 2);
    EXPECT_TRUE(a->isVisible());
    // A tag that is empty or not a number reads as 0, here and for b below.
    EXPECT_EQ(a->getTag(), 0);
    // PosX and PosY name the lower-left corner (10, 20). Adding half of 40 by 20 for the centred
    // anchor gives (30, 30).
    EXPECT_EQ(a->getPosition(), Point(30, 30));  // the box's lower-left plus the anchor
    EXPECT_FALSE(s->getNode("b")->isVisible());
    EXPECT_EQ(s->getNode("b")->getTag(), 0);
    // The spelling matters: False hides b, but FALSE is not taken as false and leaves c shown.
    EXPECT_TRUE(s->getNode("c")->isVisible());
    EXPECT_EQ(s->getNode("c")->getTag(), 7);
    EXPECT_EQ(s->getNode("Ignored"), nullptr);
}

TEST_F(FBaseSceneTest, LabelDefaultsShadowAndStroke) {
    LayoutScene* s = build(R"(
        <plain Type="Label" Text="頻道" FontSize="24" Width="200" Height="40" FontColor="0x0000FF"/>
        <styled Type="Label" Text="Hi" FontName="Arial" HorizontalAlignment="Center" VerticalAlignment="Bottom"
                ShadowOffsetX="2" StrokeSize="-1"/>
        <thick Type="Label" Text="x" StrokeSize="3" StrokeColor="0x00FF00"/>)");
    auto* plain = dynamic_cast<Label*>(s->getNode("plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getString(), "頻道");
    EXPECT_EQ(plain->getFontName(), "Tahoma");
    // The lowest byte is red: 0x0000FF gives (255, 0, 0), the reverse of the usual RGB order. The
    // 0x00FF00 used for the stroke further down would read the same either way.
    EXPECT_EQ(plain->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(plain->getDimensions(), Size(200, 40));
    EXPECT_FALSE(plain->getShadow().enabled);
    ASSERT_TRUE(plain->getStroke().enabled);  // absent size: a zero-width white stroke
    EXPECT_EQ(plain->getStroke().width, 0);
    EXPECT_EQ(plain->getStroke().color, Color3B(255, 255, 255));

    auto* styled = dynamic_cast<Label*>(s->getNode("styled"));
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(styled->getFontName(), "Arial");
    EXPECT_EQ(styled->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(styled->getVerticalAlignment(), TextVAlignment::Bottom);
    // ShadowOffsetX alone is enough to switch the shadow on.
    EXPECT_TRUE(styled->getShadow().enabled);
    // A negative StrokeSize is the way to have no stroke, since leaving the attribute out gives an
    // enabled one of width 0.
    EXPECT_FALSE(styled->getStroke().enabled);

    auto* thick = dynamic_cast<Label*>(s->getNode("thick"));
    ASSERT_NE(thick, nullptr);
    EXPECT_EQ(thick->getStroke().width, 3);
    EXPECT_EQ(thick->getStroke().color, Color3B(0, 255, 0));
}

TEST_F(FBaseSceneTest, ColourLayersHonourTheirAnchor) {
    LayoutScene* s = build(R"(<shade Type="ColorLayer" Color="0x80000000" PosX="0" PosY="0" Width="100" Height="50"/>
                              <clear Type="ColorLayer"/>)");
    auto* shade = dynamic_cast<ColorLayer*>(s->getNode("shade"));
    ASSERT_NE(shade, nullptr);
    // The top byte of the eight-digit colour is the alpha: 0x80 here, with the other three at
    // zero. Without a Color attribute, as in clear, the layer is fully transparent.
    EXPECT_EQ(shade->getFillColor(), Color4B(0, 0, 0, 0x80));
    // The box starts at the given position and has the given size, so the anchor must not shift
    // the layer.
    EXPECT_EQ(shade->getBoundingBox(), Rect(0, 0, 100, 50));
    EXPECT_EQ(dynamic_cast<ColorLayer*>(s->getNode("clear"))->getFillColor(), Color4B(0, 0, 0, 0));
}

TEST_F(FBaseSceneTest, DuplicateNamesUnknownKindsAndRebuilding) {
    LayoutScene* s = build(R"(
        <twin Type="Sprite" Image="box.png" Tag="1"/>
        <twin Type="Sprite" Image="box.png" Tag="2"/>
        <mystery Type="Hologram"><inside Type="Sprite" Image="box.png"/></mystery>)");
    // The later of two equal names wins the lookup, yet both sprites stay in the scene.
    EXPECT_EQ(s->getNode("twin")->getTag(), 2);
    EXPECT_EQ(s->getNode("mystery"), nullptr);
    EXPECT_EQ(s->getNode("inside"), nullptr);
    // The two twins. The unknown kind is dropped together with the sprite inside it.
    EXPECT_EQ(s->getChildrenCount(), 2u);

    // Still a child after the next build, so its address cannot be taken by a new node and the
    // comparison below means what it says.
    Node* first = s->getNode("twin");
    s->InitFBase(false);
    // Building with false adds a second pair to the first, 2 + 2 = 4, and the name moves on to the
    // new node.
    EXPECT_EQ(s->getChildrenCount(), 4u);
    EXPECT_NE(s->getNode("twin"), first);
    // Building with true clears the four children first, which leaves one fresh pair.
    s->InitFBase(true);
    EXPECT_EQ(s->getChildrenCount(), 2u);
}

TEST_F(FBaseSceneTest, TableChildrenAreHiddenTemplatesAndScrollTakesItsFirstChildAsContainer) {
    LayoutScene* s = build(R"(
        <table Type="TableView" PosX="5" PosY="6" Width="300" Height="200">
            <cell Type="Sprite" Image="box.png" PosX="1" PosY="1"/>
        </table>
        <scroll Type="ScrollView" Width="100" Height="100" ContentWidth="100" ContentHeight="400" Direction="Vertical">
            <content Type="ColorLayer" Width="100" Height="400"><row Type="Sprite" Image="box.png"/></content>
            <extra Type="Sprite" Image="box.png"/>
        </scroll>
        <bare Type="ScrollView" Width="50" Height="50"/>)");
    auto* table = dynamic_cast<TableView*>(s->getNode("table"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getPosition(), Point(5, 6));
    EXPECT_EQ(table->getViewSize(), Size(300, 200));
    // No Direction is given for the table, so this is the default.
    EXPECT_EQ(table->getDirection(), ScrollView::Direction::Horizontal);
    Node* cell = s->getNode("cell");
    ASSERT_NE(cell, nullptr);
    // A child of a table serves as a pattern to look up by name: it is hidden and parked far away,
    // and its own PosX and PosY of 1 have no effect.
    EXPECT_FALSE(cell->isVisible());
    EXPECT_EQ(cell->getPosition(), Point(1000000, 1000000));

    auto* scroll = dynamic_cast<ScrollView*>(s->getNode("scroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getDirection(), ScrollView::Direction::Vertical);
    // The first child becomes the container itself; later children such as extra are put inside
    // it, not beside it.
    EXPECT_EQ(scroll->getContainer(), s->getNode("content"));
    EXPECT_EQ(s->getNode("extra")->getParent(), s->getNode("content"));
    auto* bare = dynamic_cast<ScrollView*>(s->getNode("bare"));
    ASSERT_NE(bare, nullptr);
    // A scroll view without children must still come with a container.
    EXPECT_NE(bare->getContainer(), nullptr);
}

TEST_F(FBaseSceneTest, SlicedSpriteInsetsFollowTheNinePatchRule) {
    LayoutScene* s = build(R"(
        <marked Type="SlicedSprite" Image="frame.9.png" CapInsetsX="5" CapInsetsY="6" CapInsetsW="10" CapInsetsH="8"/>
        <noWidth Type="SlicedSprite" Image="frame.9.png" CapInsetsX="5" CapInsetsY="6" CapInsetsW="0" CapInsetsH="8"/>
        <plainName Type="SlicedSprite" Image="box.png" CapInsetsX="5" CapInsetsY="6" CapInsetsW="10" CapInsetsH="8"/>)");
    auto* marked = dynamic_cast<Scale9Sprite*>(s->getNode("marked"));
    ASSERT_NE(marked, nullptr);
    // The picture is 30 by 30: the source rect starts at 3 and spans 26, so it ends at 29. The
    // insets move by 2 with it, from (5, 6) to (3, 4), and keep their size of 10 by 8.
    EXPECT_EQ(marked->getSourceRect(), Rect(3, 3, 26, 26));
    EXPECT_EQ(marked->getCapInsets(), Rect(3, 4, 10, 8));
    auto* noWidth = dynamic_cast<Scale9Sprite*>(s->getNode("noWidth"));
    // A cap width of 0 turns the rule off in spite of the file name: the full picture is used, and
    // 30 / 3 = 10 gives the default insets.
    EXPECT_EQ(noWidth->getSourceRect(), Rect(0, 0, 30, 30));
    EXPECT_EQ(noWidth->getCapInsets(), Rect(10, 10, 10, 10));  // the middle third
    auto* plainName = dynamic_cast<Scale9Sprite*>(s->getNode("plainName"));
    // Without the .9 in the name the full picture is used although the insets are given.
    EXPECT_EQ(plainName->getSourceRect(), Rect(0, 0, 40, 20));
}

TEST_F(FBaseSceneTest, TapsReachOnClickWithTheControlAsSender) {
    LayoutScene* s = build(R"(
        <ok Type="Button" NormalImage="box.png" HighlightedImage="box.png" PosX="100" PosY="100" Width="80" Height="40"/>
        <switch Type="ToggleItem" Image1="box.png" Image2="box.png" Image4="box.png" SelectedIndex="12"
                PosX="300" PosY="300" Width="40" Height="20"/>
        <pic Type="ImageItem" NormalImage="box.png" PosX="400" PosY="500" Width="40" Height="20"/>)");
    auto* toggle = dynamic_cast<MenuItemToggle*>(s->getNode("switch"));
    ASSERT_NE(toggle, nullptr);
    // Image3 is missing, so the count is 2 and Image4 is not taken up. SelectedIndex 12 lies
    // beyond these two and falls back to 0.
    EXPECT_EQ(toggle->getSubItemCount(), 2u);
    EXPECT_EQ(toggle->getSelectedIndex(), 0);
    // A toggle written directly into the layer gets a menu as its parent.
    EXPECT_NE(dynamic_cast<Menu*>(toggle->getParent()), nullptr);

    // The taps hit the middle of each control: 100 + 80 / 2 = 140 and 100 + 40 / 2 = 120 for ok,
    // and likewise for the other two.
    tap(Point(140, 120));
    tap(Point(320, 310));
    tap(Point(420, 510));
    ASSERT_EQ(s->clicks.size(), 3u);
    EXPECT_EQ(s->clicks[0], s->getNode("ok"));
    EXPECT_EQ(s->clicks[1], toggle);
    EXPECT_EQ(toggle->getSelectedIndex(), 1);  // advanced before the click was reported
    EXPECT_EQ(s->clicks[2], s->getNode("pic"));
    auto* button = dynamic_cast<ControlButton*>(s->getNode("ok"));
    ASSERT_NE(button, nullptr);
    // After the tap the button must be back at its plain size.
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);
}

TEST_F(FBaseSceneTest, BrokenLayoutBuildsNothing) {
    // The text breaks off inside a tag. Building then adds nothing but still returns true, so that
    // result does not tell a broken layout from a good one; loading a missing file does return
    // false.
    LayoutScene* s = LayoutScene::create("<Scene><Layer><a Type=\"Sprite\"");
    scene->addChild(s);
    EXPECT_TRUE(s->InitFBase(false));
    EXPECT_EQ(s->getChildrenCount(), 0u);
    EXPECT_FALSE(s->LoadFromFile("no-such-layout.xml"));
}
