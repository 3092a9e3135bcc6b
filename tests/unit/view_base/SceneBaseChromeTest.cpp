// The content view base's chrome kit, factories, colour table, text helper and life.

#include "Classes/MainFrame.h"
#include "Classes/screens/open/SceneOpen.h"
#include "engine/actions/DelayTime.h"
#include "engine/io/TextureCache.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "unit/view_base/ViewBaseFixture.h"

namespace viewtest {
namespace {

class SceneBaseTest : public ViewTest {
protected:
    // Creates the view on first use and adds it to the running scene, so tests of the static
    // factories go without one. Later calls return the same pointer even if the view has left the
    // scene, so a test that removes it has to keep its own reference.
    ProbeView* view() {
        if (!view_) {
            view_ = ProbeView::create();
            scene->addChild(view_);
        }
        return view_;
    }

private:
    ProbeView* view_ = nullptr;
};

// -- Colour table, guide date, text replacement ------------------------------------------

struct ColourCase {
    int type;
    stage::Color3B colour;
};

// Needs no scene, so it derives from plain TestWithParam and skips the view tests' world.
class ColourTableTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourTableTest, TypeGivesItsColour) {
    const ColourCase& c = GetParam();
    EXPECT_EQ(getCCC3ByType(c.type), c.colour);
    // The four-channel variant must be the same colour, fully opaque, for unknown types too.
    EXPECT_EQ(getCCC4ByType(c.type), stage::Color4B(c.colour, 255));
}

// Types 1 to 4 have entries of their own. The values 0, 7 and -1 cover both sides of that range
// and must fall back to the colour of type 1.
INSTANTIATE_TEST_SUITE_P(SceneBase, ColourTableTest,
                         ::testing::Values(ColourCase{1, {109, 132, 182}}, ColourCase{2, {32, 32, 32}},
                                           ColourCase{3, {255, 255, 255}}, ColourCase{4, {0, 0, 0}},
                                           ColourCase{0, {109, 132, 182}}, ColourCase{7, {109, 132, 182}},
                                           ColourCase{-1, {109, 132, 182}}));

struct ReplaceCase {
    std::string text, from, to, expected;
};

class StringReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(StringReplaceTest, ReplacesEveryOccurrenceOnce) {
    const ReplaceCase& c = GetParam();
    // StringReplace changes its argument in place, while the parameter is const, so it works on a
    // copy.
    std::string text = c.text;
    SceneBase::StringReplace(text, c.from, c.to);
    EXPECT_EQ(text, c.expected);
}

// The first case guards against scanning inserted text again: each of the three letters becomes
// two, giving six, where a rescan would never end. An empty replacement deletes the match, an
// empty search string leaves the text as it was, and the last case covers multi-byte characters.
INSTANTIATE_TEST_SUITE_P(SceneBase, StringReplaceTest,
                         ::testing::Values(ReplaceCase{"aaa", "a", "aa", "aaaaaa"},
                                           ReplaceCase{"a.b.c", ".", "::", "a::b::c"},
                                           ReplaceCase{"abcabc", "b", "", "acac"},
                                           ReplaceCase{"<br><br>", "<br>", "\n", "\n\n"},
                                           ReplaceCase{"hello", "x", "y", "hello"},
                                           ReplaceCase{"", "a", "b", ""},
                                           ReplaceCase{"abc", "", "x", "abc"},
                                           ReplaceCase{"電影電影", "電影", "影片", "影片影片"}));

struct DateCase {
    int year, month, day;  // month 1-12
    const char* expected;
};

class GuideDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(GuideDateTest, YearThenPaddedMonthAndDay) {
    const DateCase& c = GetParam();
    // Zeroed first, with only the three date fields filled in, so the result may not depend on the
    // weekday or the day of the year.
    std::tm day{};
    // std::tm counts years from 1900 and months from 0: 9 March 2024 is stored as 124, 2, 9 and
    // must come out as "20240309".
    day.tm_year = c.year - 1900;
    day.tm_mon = c.month - 1;
    day.tm_mday = c.day;
    EXPECT_EQ(SceneBase::guideDate(day), c.expected);
}

// The cases mix one-digit and two-digit months and days, so a missing zero shows up in either
// place: 30 September pads only the month, 10 October pads nothing.
INSTANTIATE_TEST_SUITE_P(SceneBase, GuideDateTest,
                         ::testing::Values(DateCase{2024, 3, 9, "20240309"}, DateCase{2024, 10, 10, "20241010"},
                                           DateCase{2025, 1, 1, "20250101"}, DateCase{2024, 9, 30, "20240930"},
                                           DateCase{2023, 12, 31, "20231231"}));

// -- Factories ------------------------------------------------------------------------------

TEST_F(SceneBaseTest, ButtonFromPicturesKeepsAOnePointBorder) {
    // The pictures are given in the order normal, highlighted, disabled.
    stage::ControlButton* button =
        SceneBase::getButtonByFile("Confirm btn_off.png", "Confirm btn_on.png", "Cancel btn_off.png");
    ASSERT_NE(button, nullptr);
    // With zooming off, the change of picture is the feedback for a press.
    EXPECT_FALSE(button->getZoomOnTouchDown());
    EXPECT_EQ(button->getPreferredSize(), stage::Size(200, 76));
    EXPECT_EQ(button->getContentSize(), stage::Size(200, 76));
    stage::Scale9Sprite* normal = button->getBackgroundSpriteForState(stage::ControlState::Normal);
    ASSERT_NE(normal, nullptr);
    // One point is kept on each side of the 200 x 76 picture: 200 - 2 = 198 and 76 - 2 = 74 are
    // left to stretch.
    EXPECT_EQ(normal->getCapInsets(), stage::Rect(1, 1, 198, 74));
    EXPECT_EQ(normal->getSourceRect(), stage::Rect(0, 0, 200, 76));
    stage::Scale9Sprite* high = button->getBackgroundSpriteForState(stage::ControlState::Highlighted);
    stage::Scale9Sprite* off = button->getBackgroundSpriteForState(stage::ControlState::Disabled);
    ASSERT_NE(high, nullptr);
    ASSERT_NE(off, nullptr);
    // Searches for the name instead of comparing whole strings, so a directory in front of it does
    // not matter.
    EXPECT_NE(high->getFileName().find("Confirm btn_on.png"), std::string::npos);
    EXPECT_NE(off->getFileName().find("Cancel btn_off.png"), std::string::npos);
    EXPECT_EQ(high->getCapInsets(), stage::Rect(1, 1, 198, 74));

    // Replaces the picture of one state on a button that already exists.
    SceneBase::setButtonSpriteByFile(button, "Edit btn_on.png", stage::ControlState::Highlighted);
    EXPECT_NE(button->getBackgroundSpriteForState(stage::ControlState::Highlighted)->getFileName().find("Edit"),
              std::string::npos);
}

TEST_F(SceneBaseTest, AButtonOfOnePictureShowsItDarkerWhileHeld) {
    stage::ControlButton* button = SceneBase::getButtonByFile("Play Button.png");
    ASSERT_NE(button, nullptr);
    stage::Scale9Sprite* normal = button->getBackgroundSpriteForState(stage::ControlState::Normal);
    stage::Scale9Sprite* held = button->getBackgroundSpriteForState(stage::ControlState::Highlighted);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(held, nullptr);
    // They have to be two sprites: tinting a shared one would darken the button at rest as well.
    EXPECT_NE(held, normal);
    EXPECT_NE(held->getFileName().find("Play Button.png"), std::string::npos);
    EXPECT_EQ(normal->getColor(), stage::Color3B(255, 255, 255));
    // Only the red channel is compared, and by order, so the exact shade can change without
    // breaking the test.
    EXPECT_LT(held->getColor().r, 255);
    EXPECT_EQ(held->getCapInsets(), normal->getCapInsets());
}

// A missing picture shows up in three ways: the button still exists but has no sprite and zero
// size, the size query returns zero, and the sprite and toggle factories return null, which
// callers have to check for.
TEST_F(SceneBaseTest, MissingPicturesGiveEmptyResultsNotCrashes) {
    stage::ControlButton* button = SceneBase::getButtonByFile("no such.png", "neither.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getBackgroundSpriteForState(stage::ControlState::Normal), nullptr);
    EXPECT_EQ(button->getPreferredSize(), stage::Size());
    EXPECT_EQ(SceneBase::getCCScale9SpriteByFile("no such.png"), nullptr);
    EXPECT_EQ(SceneBase::getSizeByFile("no such.png"), stage::Size());
    // One missing picture is enough to get no toggle, even though the other exists.
    EXPECT_EQ(view()->getToggleByFile("no such.png", "icon_live.png"), nullptr);
}

TEST_F(SceneBaseTest, SizesAndCentring) {
    EXPECT_EQ(SceneBase::getSizeByFile("close icon_off.png"), stage::Size(72, 72));
    EXPECT_EQ(SceneBase::getWinSize(), stage::Size(640, 1136));
    stage::Sprite* sprite = stage::Sprite::create("Back btn_off.png");
    SceneBase::setNodeCenter(sprite);
    // The sprite has no parent here; the position is half its own size, 120 / 2 and 88 / 2, which
    // puts its lower-left corner at the origin.
    EXPECT_EQ(sprite->getPosition(), stage::Point(60, 44));
    stage::Scale9Sprite* nine = SceneBase::getCCScale9SpriteByFile("line.png");
    ASSERT_NE(nine, nullptr);
    // line.png is 32 x 2, so a one-point border leaves 30 across and 2 - 2 = 0 in height. A
    // zero-height centre has to be accepted.
    EXPECT_EQ(nine->getCapInsets(), stage::Rect(1, 1, 30, 0));
}

TEST_F(SceneBaseTest, TwoStateToggleInItsOwnMenuReportsToTheView) {
    // The overload with two pictures returns the menu, not the toggle, so the item has to be
    // fetched from it.
    stage::Menu* menu = view()->getToggleByFile("icon_live.png", "icon_free.png");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    auto* toggle = dynamic_cast<stage::MenuItemToggle*>(menu->getChildren()[0]);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getSubItemCount(), 2u);
    // Activating does two things, checked in turn: it moves to the next picture and reports to the
    // view with the toggle as sender.
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    ASSERT_EQ(view()->toggled.size(), 1u);
    EXPECT_EQ(view()->toggled[0], toggle);
}

TEST_F(SceneBaseTest, FiveStateToggleIsTheItemItself) {
    stage::MenuItemToggle* toggle = view()->getToggleByFile("icon_live.png", "icon_channel.png", "icon_event.png",
                                                            "icon_personalized.png", "icon_free.png");
    ASSERT_NE(toggle, nullptr);
    // With five pictures no menu is made around the item; the caller has to place it in one.
    EXPECT_EQ(toggle->getParent(), nullptr);
    EXPECT_EQ(toggle->getSubItemCount(), 5u);
    // Choosing an index directly must not call the view back: the single report counted below
    // comes from activate.
    toggle->setSelectedIndex(4);
    toggle->activate();
    // Activating the last of five wraps round, from index 4 to 0.
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(view()->toggled.size(), 1u);
}

// -- Chrome ---------------------------------------------------------------------------------

TEST_F(SceneBaseTest, BackgroundIsWhiteWithThePictureCentred) {
    view()->setBackground();
    // Order matters: the white layer is child 0 and the picture child 1, so the picture is drawn
    // over it.
    ASSERT_EQ(view()->getChildrenCount(), 2u);
    auto* white = dynamic_cast<stage::ColorLayer*>(view()->getChildren()[0]);
    auto* picture = dynamic_cast<stage::Sprite*>(view()->getChildren()[1]);
    ASSERT_NE(white, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(white->getFillColor(), stage::Color4B(255, 255, 255, 255));
    EXPECT_EQ(white->getContentSize(), stage::Size(640, 1136));
    EXPECT_NE(picture->getFileName().find("TV logo.png"), std::string::npos);
    EXPECT_EQ(picture->getPosition(), stage::Point(320, 568));

    view()->setBackground("open_iPhone5.png");
    // A second call adds another layer and picture without removing the first pair, so the new
    // picture is child 3.
    EXPECT_NE(static_cast<stage::Sprite*>(view()->getChildren()[3])->getFileName().find("open_iPhone5.png"),
              std::string::npos);
}

TEST_F(SceneBaseTest, TopBarAcrossTheTop) {
    view()->setTopLayer();
    stage::ColorLayer* bar = view()->getTopLayer();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), view());
    // The bar's lower edge is at 1136 - 88 = 1048, so its top meets the window's.
    EXPECT_EQ(bar->getPosition(), stage::Point(0, 1136 - 88));
    EXPECT_EQ(bar->getContentSize(), stage::Size(640, 88));
    EXPECT_EQ(bar->getFillColor(), stage::Color4B(109, 132, 182, 255));

    // A second bar replaces the first.
    view()->setTopLayer();
    EXPECT_EQ(view()->getChildrenCount(), 1u);
    view()->removeTopLayer();
    EXPECT_EQ(view()->getTopLayer(), nullptr);
    EXPECT_EQ(view()->getChildrenCount(), 0u);
    // Removing a bar that is not there must do nothing.
    view()->removeTopLayer();
    // Without a bar, the button and title setters return null and do not create one.
    EXPECT_EQ(view()->setTopLayerButtonLeft("Back btn_off.png", "Back btn_on.png"), nullptr);
    EXPECT_EQ(view()->setTopTitleCenter("標題"), nullptr);
}

TEST_F(SceneBaseTest, TopBarButtonsAndTitle) {
    view()->setTopLayer();
    stage::ControlButton* left = view()->setTopLayerButtonLeft("Back btn_off.png", "Back btn_on.png");
    stage::ControlButton* right = view()->setTopLayerButtonRight("Edit btn_off.png", "Edit btn_on.png");
    stage::Label* title = view()->setTopTitleCenter("我的最愛");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(left->getParent(), view()->getTopLayer());
    EXPECT_EQ(left->getPosition(), stage::Point(60, 44));
    // The right button mirrors the left: its centre is half its 120-point width in from the edge.
    EXPECT_EQ(right->getPosition(), stage::Point(640 - 60, 44));
    EXPECT_EQ(title->getPosition(), stage::Point(320, 44));
    // The title gets 640 - 240 = 400 points, what remains between two 120-point buttons, so a long
    // title stays clear of them.
    EXPECT_EQ(title->getDimensions(), stage::Size(640 - 2 * 120, 88));
    EXPECT_EQ(title->getFontName(), "Tahoma");
    EXPECT_EQ(title->getFontSize(), 30);
    EXPECT_EQ(title->getColor(), stage::Color3B(0, 0, 0));
    EXPECT_EQ(title->getHorizontalAlignment(), stage::TextHAlignment::Center);
    EXPECT_EQ(title->getVerticalAlignment(), stage::TextVAlignment::Center);

    tap(centreOf(left));
    tap(centreOf(right));
    ASSERT_EQ(view()->left.size(), 1u);
    ASSERT_EQ(view()->right.size(), 1u);
    EXPECT_EQ(view()->left[0], left);
    EXPECT_EQ(view()->right[0], right);

    // The edit mode swaps the right button: one right button remains.
    stage::ControlButton* deleteButton = view()->setTopLayerButtonRight("Delete btn_off.png", "Delete btn_on.png");
    EXPECT_EQ(view()->getTopLayerButtonRight(), deleteButton);
    // Left button, title and the new right button. A fourth child would mean the old right button
    // had stayed under the new one.
    EXPECT_EQ(view()->getTopLayer()->getChildrenCount(), 3u);
    tap(centreOf(deleteButton));
    // The replacement is connected to the same callback, so this tap adds to the one recorded
    // earlier.
    EXPECT_EQ(view()->right.size(), 2u);
}

// -- Life -----------------------------------------------------------------------------------

TEST_F(SceneBaseTest, EnteringChecksTheViewData) {
    // The first call of view() in this test puts the view in the scene, and that alone must run
    // the check once; the frames that follow must not repeat it.
    EXPECT_EQ(view()->checks, 1);
    frames(3);
    EXPECT_EQ(view()->checks, 1);
}

TEST_F(SceneBaseTest, LeavingStopsEverythingAndDropsUnusedTextures) {
    ProbeView* v = view();
    // Ten seconds, so the action is certain to be unfinished when the view leaves and cannot have
    // ended by itself.
    v->runAction(stage::DelayTime::create(10));
    int ticks = 0;
    v->schedule([&ticks](float) { ++ticks; }, 0, "tick");
    stage::TextureCache::getInstance().addImage("line.png");
    ASSERT_NE(stage::TextureCache::getInstance().getTextureForKey("line.png"), nullptr);
    frames(1);  // nothing but the cache holds the texture now

    // Keeps the view alive after its parent lets go, so it can still be asked about actions and
    // timers.
    stage::RefPtr<ProbeView> keep(v);
    v->removeFromParent(false);
    EXPECT_EQ(v->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(v->isScheduled("tick"));
    // The cache was the last holder, so leaving the scene has to purge the texture.
    EXPECT_EQ(stage::TextureCache::getInstance().getTextureForKey("line.png"), nullptr);
}

// Both a view and a frame, as getMainFrame needs an ancestor of that type. The overrides are empty
// because only the object's identity is tested.
class FakeFrame : public SceneBase, public MainFrame {
public:
    static FakeFrame* create() {
        auto* f = new FakeFrame();
        f->init();
        f->autorelease();
        return f;
    }
    void OpenLoadingBox(bool) override {}
    void OpenInstroLive(bool) override {}
    void OpenInstroMenu(bool) override {}
    void setEdit(bool) override {}
    void showSubMenu() override {}
    void hideAllSubMenu() override {}
    void updateMenuManager() override {}
};

TEST_F(SceneBaseTest, ViewFindsTheFrameItStandsIn) {
    // Directly under the scene there is no frame, and the answer is null, not an error.
    EXPECT_EQ(view()->getMainFrame(), nullptr);
    FakeFrame* frame = FakeFrame::create();
    ProbeView* inner = ProbeView::create();
    // The frame is never added to the scene, so the lookup has to work from the parent link alone.
    frame->addChild(inner);
    // The cast picks the MainFrame part of the object, whose address can differ from that of the
    // FakeFrame as a whole under multiple inheritance.
    EXPECT_EQ(inner->getMainFrame(), static_cast<MainFrame*>(frame));
}

TEST_F(SceneBaseTest, OpeningSceneIsAContentViewBase) {
    stage::Scene* opening = SceneOpen::scene();
    ASSERT_NE(opening, nullptr);
    // The scene is only built, not run; its one child must be the view itself.
    ASSERT_EQ(opening->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<SceneBase*>(opening->getChildren()[0]), nullptr);
}

}  // namespace
}  // namespace viewtest
