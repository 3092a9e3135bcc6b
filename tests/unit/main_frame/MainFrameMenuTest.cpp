// The circular menu: its layout, the ring the main button opens and closes, the area
// icons, the station table and the collapsed unit.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/toolkit/MaskLayer.h"
#include "engine/director/Director.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"
#include "unit/main_frame/MainFrameFixture.h"

namespace mainframe {
namespace {

using ContentView = VexoSceneMain::ContentView;
using Area = VexoSceneMain::Area;

// Shared base of the menu tests. The helpers read the frame's state through its getters and drive
// it with taps at node centres, so a test passes through the same touch path as a finger unless it
// calls a handler itself.
class MenuTest : public MainFrameTest {
protected:
    static bool ringOpen(VexoSceneMain* frame) { return frame->getIconRing()->isVisible(); }
    static std::size_t toggleIndex(VexoSceneMain* frame) { return frame->getSectionToggle()->getSelectedIndex(); }
    static std::string unitPicture(VexoSceneMain* frame) { return frame->getMenuUnitIcon()->getFileName(); }
    // Opens the ring with the main button and taps an area icon.
    static void tapArea(VexoSceneMain* frame, Area area) {
        // The area icons take touches only while the ring is visible, so the main button has to be
        // tapped first. Calling this with the ring already open would close it and fail the check
        // below.
        tap(centreOf(frame->getMainButton()));
        // A failed ASSERT returns from this helper only. The calling test goes on, so its own
        // expectations have to show that the tap did not happen.
        ASSERT_TRUE(ringOpen(frame));
        tap(centreOf(frame->getAreaIcon(area)));
    }
    // The result can be null for a cell that is not in view, so tests scroll to the cell first or
    // check the pointer before using it.
    stage::TableViewCell* stationCell(VexoSceneMain* frame, int idx) {
        return frame->getStationTable()->cellAtIndex(idx);
    }
};

// -- Layout ---------------------------------------------------------------------------------

TEST_F(MenuTest, MenuSitsInTheLowerLeftCornerAboveTheViews) {
    TestFrame* frame = showFrame();
    ASSERT_NE(frame, nullptr);
    // The base node has no getter of its own here; it is reached as the parent of the main button,
    // so moving the button to another parent breaks this test.
    stage::Node* base = frame->getMainButton()->getParent();
    EXPECT_EQ(base->getLocalZOrder(), VexoSceneMain::kMenuZOrder);
    stage::Rect baseBox = base->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(baseBox.origin.x, 0);
    EXPECT_FLOAT_EQ(baseBox.origin.y, 0);
    EXPECT_FLOAT_EQ(baseBox.size.width, 640);
    EXPECT_FLOAT_EQ(baseBox.size.height, 120);

    stage::Rect button = frame->getMainButton()->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(button.origin.x, 0);
    EXPECT_FLOAT_EQ(button.origin.y, 0);
    EXPECT_FLOAT_EQ(button.size.width, 120);
    EXPECT_EQ(frame->getMainButton()->getTouchPriority(), VexoSceneMain::kMenuTouchPriority);

    // The ring shares the corner with the main button and spans 440 units. It exists from the
    // start and is merely hidden, as is the mask.
    stage::Rect ring = frame->getIconRing()->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(ring.origin.x, 0);
    EXPECT_FLOAT_EQ(ring.origin.y, 0);
    EXPECT_FLOAT_EQ(ring.size.width, 440);
    EXPECT_FALSE(frame->getIconRing()->isVisible());
    EXPECT_FALSE(frame->getWindowMask()->isVisible());

    // The toggle shows the area on the main button and does not take touches.
    stage::MenuItemToggle* toggle = frame->getSectionToggle();
    EXPECT_FALSE(toggle->isEnabled());
    stage::Point face = centreOf(toggle);
    // The middle of the 120 unit main button is 120 / 2 = 60 on both axes, so the toggle's face
    // has to be centred on the button.
    EXPECT_FLOAT_EQ(face.x, 60);
    EXPECT_FLOAT_EQ(face.y, 60);
}

TEST_F(MenuTest, AreaIconsLieOnAQuarterCircleInsideTheRing) {
    TestFrame* frame = showFrame();
    // The angles are measured from the x axis and run from the top of the arc down to its right
    // end, in the same order as the areas below. The picture number is the position in this list
    // plus one.
    const float degrees[] = {82.f, 66.5f, 48.5f, 29.5f, 10.f};
    const Area areas[] = {Area::Live, Area::Station, Area::Promo, Area::Personal, Area::Free};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        stage::ControlButton* icon = frame->getAreaIcon(areas[k]);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getParent(), frame->getIconRing());
        EXPECT_EQ(icon->getBackgroundFileName(), "icon_" + std::to_string(k + 1) + "-off.png");
        const float t = degrees[k] * 3.14159f / 180.f;
        // The distance from the corner is 440 - 0.75 * 92 = 371. The first icon at 82 degrees is
        // then near (51.6, 367.4) and the last at 10 degrees near (365.4, 64.4). The tolerance of
        // 0.01 absorbs the rounded value of pi.
        const float distance = 440.f - 0.75f * 92.f;
        EXPECT_NEAR(icon->getPositionX(), distance * std::cos(t), 0.01f);
        EXPECT_NEAR(icon->getPositionY(), distance * std::sin(t), 0.01f);
        EXPECT_EQ(icon->getTouchPriority(), VexoSceneMain::kMenuTouchPriority);
    }
}

TEST_F(MenuTest, StationTableListsTheEightSectionsInItsOrder) {
    // The frame reads the view index and the station request while it builds its first view, so
    // both have to be set before showFrame.
    dm->m_iViewIndex = VexoSceneMain::kViewStation;
    dm->m_bStationMenuRequest = true;
    TestFrame* frame = showFrame();
    stage::TableView* table = frame->getStationTable();
    EXPECT_TRUE(table->isHorizontal());
    // Four whole sections in view: none is cut by the panel's end.
    EXPECT_FLOAT_EQ(table->getViewSize().width, 400);
    EXPECT_FLOAT_EQ(table->getViewSize().height, 120);
    EXPECT_EQ(table->getNumberOfCells(), 8);
    stage::Rect box = table->getWorldBoundingBox();
    // The table starts where the 120 unit main button ends, so no section lies under the button.
    EXPECT_FLOAT_EQ(box.origin.x, 120);
    EXPECT_FLOAT_EQ(box.origin.y, 0);

    // Cell order is not numeric order: cell 4 is section 15 and cell 5 is section 14. Code that
    // adds 10 to the cell index would swap these two.
    const int sections[] = {10, 11, 12, 13, 15, 14, 16, 17};
    // Picture numbers have their own order too. Cell 4 pairs section 15 with icon_05, cell 5 pairs
    // section 14 with icon_06, and the suffix -on or -off tells whether the cell is marked.
    const char* pictures[] = {"11", "09", "08", "07", "05", "06", "04", "10"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(VexoSceneMain::sectionOfCell(i), sections[i]) << i;
        EXPECT_EQ(VexoSceneMain::cellPicture(i, false), std::string("icon_") + pictures[i] + "-off.png");
        EXPECT_EQ(VexoSceneMain::cellPicture(i, true), std::string("icon_") + pictures[i] + "-on.png");
    }
    // Cells in view carry their pictures; a reused one takes its new index's.
    auto pictureOf = [&](int idx) {
        stage::TableViewCell* cell = stationCell(frame, idx);
        // A missing cell or button yields a text that matches no picture, so the expectation fails
        // with a readable message rather than a null access.
        auto* button = cell ? dynamic_cast<stage::ControlButton*>(cell->getChildByTag(1)) : nullptr;
        return button ? button->getBackgroundFileName() : std::string("<none>");
    };
    EXPECT_EQ(pictureOf(0), "icon_11-off.png");
    EXPECT_EQ(pictureOf(3), "icon_07-off.png");
    // Eight cells of 100 make 800 units of content in a view of 400, so the smallest offset is 400
    // - 800 = -400. The jump brings cells 4 to 7 into view, where they must not keep the pictures
    // of the first four.
    table->setContentOffset(table->minContainerOffset());
    EXPECT_EQ(pictureOf(7), "icon_10-off.png");
    EXPECT_EQ(pictureOf(5), "icon_06-off.png");
    EXPECT_EQ(pictureOf(4), "icon_05-off.png");
    // Indexes outside 0 to 7 are answered, not asserted: the section is -1 and the picture name is
    // empty.
    EXPECT_EQ(VexoSceneMain::sectionOfCell(8), -1);
    EXPECT_EQ(VexoSceneMain::cellPicture(-1, false), "");
}

TEST_F(MenuTest, MoreArrowShowsWhileSectionsRemainHiddenToTheRight) {
    dm->m_iViewIndex = VexoSceneMain::kViewStation;
    dm->m_bStationMenuRequest = true;
    TestFrame* frame = showFrame();
    stage::TableView* table = frame->getStationTable();
    // One section has been scrolled off to the left, so cells 1 to 4 are in view and 5 to 7 are
    // still to come on the right.
    table->setContentOffset(stage::Point(-100, 0));
    EXPECT_TRUE(frame->getMoreArrow()->isVisible());
    // At the smallest offset the last section is fully in view, so the arrow has nothing left to
    // announce. Going back to 0 has to bring it up again, which shows that the arrow follows each
    // scroll in both directions.
    table->setContentOffset(table->minContainerOffset());
    EXPECT_FALSE(frame->getMoreArrow()->isVisible());
    table->setContentOffset(stage::Point(0, 0));
    EXPECT_TRUE(frame->getMoreArrow()->isVisible());
}

TEST_F(MenuTest, MoreArrowEndShowsTheNextWholeSections) {
    dm->m_iViewIndex = VexoSceneMain::kViewStation;
    dm->m_bStationMenuRequest = true;
    TestFrame* frame = showFrame();
    stage::TableView* table = frame->getStationTable();
    stage::ControlButton* more = frame->getMoreSectionsButton();
    ASSERT_NE(more, nullptr);
    // Every section in view lies whole between the main button and the panel's end, and
    // the end (with the arrow) starts where the last one ends.
    auto visibleCells = [&] {
        // Gathers the indexes in view and checks the bounds of each cell on the way. The right
        // bound is 120 + 400 = 520, with 0.01 of slack for float rounding.
        std::vector<int> shown;
        for (stage::TableViewCell* cell : table->getVisibleCells()) {
            const stage::Rect box = cell->getWorldBoundingBox();
            EXPECT_GE(box.getMinX(), 120.f - 0.01f) << cell->getIdx();
            EXPECT_LE(box.getMaxX(), 520.f + 0.01f) << cell->getIdx();
            shown.push_back(cell->getIdx());
        }
        // Sorting makes the comparison independent of the order in which the table hands out its
        // visible cells, which can change once cells are reused.
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    // Paging is animated, so offsets and visible cells are compared only after the table has
    // stopped. The result is false if it never comes to rest, which is why callers assert it.
    auto settle = [&] { return runUntil([&] { return !table->isScrolling(); }); };
    EXPECT_EQ(visibleCells(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NEAR(more->getWorldBoundingBox().getMinX(), 520.f, 0.01f);
    EXPECT_TRUE(frame->getMoreArrow()->isVisible());

    // While the ring is open the end does nothing.
    tap(centreOf(frame->getMainButton()));
    ASSERT_TRUE(frame->getIconRing()->isVisible());
    // The handler is called directly because the mask keeps touches away while the ring is open.
    // This way the handler's own check of the ring is what the test sees.
    frame->moreSectionsPressed(more, stage::ControlEvent::TouchUpInside);
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(table->getContentOffset().x, 0.f);
    tap(centreOf(frame->getMainButton()));
    ASSERT_FALSE(frame->getIconRing()->isVisible());

    // With the ring closed, the same button moves the table one page: four sections of 100 units,
    // from 0 to -400.
    ASSERT_TRUE(tapNode(more));
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(table->getContentOffset().x, -400.f);
    EXPECT_EQ(visibleCells(), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_FALSE(frame->getMoreArrow()->isVisible()) << "nothing more to the right";
    // A second tap on the last page has to leave the offset at -400. A step of another 400 would
    // run past the content to -800.
    ASSERT_TRUE(tapNode(more));
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(table->getContentOffset().x, -400.f);

    // A drag back by a section and a bit comes to rest on whole sections.
    const stage::Point from = centreOf(table->cellAtIndex(5));
    touchDown(from);
    for (int i = 1; i <= 6; ++i) {
        // Six moves of 23 units add up to 138, which takes the offset from -400 to about -262. The
        // nearest multiple of 100 is -300, so the table has to settle there with cells 3 to 6 in
        // view and cell 7 still hidden.
        touchMove(stage::Point(from.x + 23.f * static_cast<float>(i), from.y));
        step();
    }
    // The finger rests before it lifts, so that the resting place depends on the distance dragged
    // and not on the speed of the last move.
    frames(20);
    touchUp(stage::Point(from.x + 138.f, from.y));
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(table->getContentOffset().x, -300.f);
    EXPECT_EQ(visibleCells(), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_TRUE(frame->getMoreArrow()->isVisible());
}

TEST_F(MenuTest, BackArrowOnTheLaterPageBringsTheFirstSectionsBack) {
    dm->m_iViewIndex = VexoSceneMain::kViewStation;
    dm->m_bStationMenuRequest = true;
    TestFrame* frame = showFrame();
    stage::TableView* table = frame->getStationTable();
    auto settle = [&] { return runUntil([&] { return !table->isScrolling(); }); };
    // The back arrow and its button exist on the first page as well; they are hidden, not missing,
    // and become visible once there is something to the left.
    ASSERT_NE(frame->getBackArrow(), nullptr);
    EXPECT_FALSE(frame->getBackArrow()->isVisible()) << "nothing to the left on the first page";
    EXPECT_FALSE(frame->getEarlierSectionsButton()->isVisible());
    ASSERT_TRUE(tapNode(frame->getMoreSectionsButton()));
    ASSERT_TRUE(settle());
    ASSERT_FLOAT_EQ(table->getContentOffset().x, -400.f);
    EXPECT_TRUE(frame->getBackArrow()->isVisible());
    // "<<" at the left end of the sections, clear of the main button.
    const stage::Rect arrow = frame->getBackArrow()->getWorldBoundingBox();
    // The sections start at x = 120, so the arrow has to lie within the first 40 units of the
    // table. It therefore covers part of a section cell.
    EXPECT_GE(arrow.getMinX(), 120.f);
    EXPECT_LT(arrow.getMaxX(), 160.f);
    // The button for the earlier sections lies over the table. The section is remembered here to
    // prove that the tap did not also reach the cell underneath.
    const int section = dm->m_iSectionIndex;
    ASSERT_TRUE(tapNode(frame->getEarlierSectionsButton()));
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(table->getContentOffset().x, 0.f);
    EXPECT_FALSE(frame->getBackArrow()->isVisible());
    EXPECT_EQ(dm->m_iSectionIndex, section) << "the tap on << picked no section";
}

TEST_F(MenuTest, EveryListViewHasATitle) {
    // Pairs a view and section with the title they must give. Promotions and the free zone have
    // one title each and are asked with section -1, while the station and personal views are told
    // apart by section.
    struct Case {
        int view, section;
        const char* title;
    };
    // The last two cases expect an empty title: a detail view even with a known section, and the
    // station with section 99, which belongs to no cell.
    for (const Case& c : {Case{VexoSceneMain::kViewStation, 10, "熱門"}, Case{VexoSceneMain::kViewStation, 14, "音樂"},
                          Case{VexoSceneMain::kViewStation, 17, "親子"}, Case{VexoSceneMain::kViewPromo, -1, "活動專區"},
                          Case{VexoSceneMain::kViewFree, -1, "免費專區"},
                          Case{VexoSceneMain::kViewPersonal, 40, "我的播放記錄"},
                          Case{VexoSceneMain::kViewPersonal, 41, "我的影片收藏"},
                          // A detail and a genre name what they show themselves.
                          Case{VexoSceneMain::kViewDetail, 10, ""}, Case{VexoSceneMain::kViewStation, 99, ""}})
        EXPECT_EQ(VexoSceneMain::viewTitle(c.view, c.section), c.title) << c.view << "/" << c.section;
}

// The view and section the frame opens with, and the one cell that has to be marked for them.
struct MarkCase {
    int view;
    int section;
    int markedCell;  // -1: none
};

class SectionMarkTest : public MenuTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(SectionMarkTest, TheCurrentSectionIsMarked) {
    const MarkCase& c = GetParam();
    dm->m_iViewIndex = c.view;
    dm->m_iSectionIndex = c.section;
    // The request and the open sub-menu bring up the station menu for the station cases; the cells
    // are checked through the table, whatever the menu's visibility is in the other views.
    dm->m_bStationMenuRequest = true;
    dm->m_bSubMenuOpen = true;
    TestFrame* frame = showFrame();

    stage::TableView* table = frame->getStationTable();
    // The second page too: cells made later are marked as they come.
    table->setContentOffset(stage::Point(-400, 0));
    table->setContentOffset(stage::Point(0, 0));
    // Cells 0 to 3 are read on the first page. At cell 4 the table jumps to the second page, since
    // cellAtIndex can give null for a cell that is out of view.
    for (int cell = 0; cell < VexoSceneMain::kStationCellCount; ++cell) {
        if (cell == 4) table->setContentOffset(stage::Point(-400, 0));
        stage::TableViewCell* shown = table->cellAtIndex(cell);
        ASSERT_NE(shown, nullptr) << cell;
        stage::Node* mark = shown->getChildByTag(VexoSceneMain::kStationCellMarkTag);
        ASSERT_NE(mark, nullptr);
        // The comparison runs for all eight cells, so a second mark left on a reused cell fails as
        // well. With a marked cell of -1 no index matches and each mark has to be hidden.
        EXPECT_EQ(mark->isVisible(), cell == c.markedCell) << cell;
        auto* button = dynamic_cast<stage::ControlButton*>(shown->getChildByTag(VexoSceneMain::kStationCellButtonTag));
        ASSERT_NE(button, nullptr);
        // The mark and the button picture have to agree: the marked cell carries the -on picture
        // and the others the -off one.
        EXPECT_EQ(button->getBackgroundFileName(), VexoSceneMain::cellPicture(cell, cell == c.markedCell)) << cell;
    }
}

// Section 97 has no cell of its own and maps to cell 2, the cell of section 12. The last case
// shows that the view counts too: section 10 is cell 0, yet nothing is marked while the view is
// live TV.
INSTANTIATE_TEST_SUITE_P(Sections, SectionMarkTest,
                         ::testing::Values(MarkCase{VexoSceneMain::kViewStation, 10, 0},
                                           MarkCase{VexoSceneMain::kViewStation, 13, 3},
                                           // Cell 4 is section 15.
                                           MarkCase{VexoSceneMain::kViewStation, 15, 4},
                                           MarkCase{VexoSceneMain::kViewDetail, 17, 7},
                                           // A genre and a movie's detail are the movie section's.
                                           MarkCase{VexoSceneMain::kViewCategory, 12, 2},
                                           MarkCase{VexoSceneMain::kViewDetail, 97, 2},
                                           MarkCase{VexoSceneMain::kViewLive, 10, -1}));

// -- Ring -----------------------------------------------------------------------------------

TEST_F(MenuTest, MainButtonOpensAndClosesTheRing) {
    TestFrame* frame = showFrame();
    // The probe stands in for the content and counts the touches that reach it. It is added to the
    // scene after the frame, and one frame runs so that it is in place before the first tap.
    TouchProbe* content = TouchProbe::create();
    scene->addChild(content);
    frames(1);

    tap(centreOf(frame->getMainButton()));
    EXPECT_TRUE(ringOpen(frame));
    EXPECT_TRUE(frame->getWindowMask()->isVisible());
    // While open, the mask keeps touches from the content.
    tap(stage::Point(400, 700));
    // The point (400, 700) is far above the menu strip, which is 120 high, so only the mask can
    // hold this touch back. The same tap reaches the probe once the ring is closed.
    EXPECT_EQ(content->began, 0);
    EXPECT_TRUE(ringOpen(frame));

    tap(centreOf(frame->getMainButton()));
    EXPECT_FALSE(ringOpen(frame));
    EXPECT_FALSE(frame->getWindowMask()->isVisible());
    tap(stage::Point(400, 700));
    EXPECT_EQ(content->began, 1);
    // The menu corner is never the content's.
    tap(stage::Point(500, 60));
    // The point (500, 60) lies inside the 640 by 120 base but on neither the main button nor the
    // ring's mask, so the count staying at 1 shows that the strip itself keeps the touch.
    EXPECT_EQ(content->began, 1);
}

TEST_F(MenuTest, HiddenRingIconsTakeNoTouch) {
    dm->m_iViewIndex = VexoSceneMain::kViewFree;
    TestFrame* frame = showFrame();
    // The hidden icon still has a position that can be tapped. The starting view is the free zone,
    // so a promotion icon that reacted would change the view index and bring up another frame.
    tap(centreOf(frame->getAreaIcon(Area::Promo)));
    // Thirty frames leave time for a scene change to show itself; checking right after the tap
    // could miss one that was only queued.
    frames(30);
    EXPECT_EQ(runningFrame(), frame);
    EXPECT_EQ(dm->m_iViewIndex, VexoSceneMain::kViewFree);
}

TEST_F(MenuTest, LiveIconOnLiveTvKeepsTheFrame) {
    TestFrame* frame = showFrame();
    // No view was set before showFrame, so live TV is the default view the frame itself wrote to
    // the data.
    ASSERT_EQ(dm->m_iViewIndex, VexoSceneMain::kViewLive);
    stage::Scene* before = running();
    tapArea(frame, Area::Live);
    frames(30);
    EXPECT_EQ(running(), before);
    EXPECT_EQ(runningFrame(), frame);
    EXPECT_EQ(dm->m_iViewIndex, VexoSceneMain::kViewLive);
    EXPECT_EQ(toggleIndex(frame), 0u);
    // The list of built views still has one entry, so the live view was not built a second time
    // inside the same frame.
    EXPECT_EQ(frame->made.size(), 1u);
}

// What an area icon has to write to the shared data, and the toggle index the new frame has to
// show for it.
struct AreaCase {
    const char* name;
    Area area;
    int view;
    int section;
    bool stationRequest;
    bool subMenuOpen;
    std::size_t toggle;
};

class AreaIconTest : public MenuTest, public ::testing::WithParamInterface<AreaCase> {};

// An icon of another area writes the view number and brings up a new frame for it.
TEST_P(AreaIconTest, OpensItsAreaInANewFrame) {
    const AreaCase& c = GetParam();
    // The starting view has to belong to another area than the icon, because an icon of the
    // current area can act within the frame. The free icon therefore starts from promotions and
    // the others from the free zone.
    dm->m_iViewIndex = c.area == Area::Free ? VexoSceneMain::kViewPromo : VexoSceneMain::kViewFree;
    dm->m_bSubMenuOpen = false;
    // A weak reference lets the test see the old frame die. A strong one would keep it alive and
    // make the last expectation fail.
    stage::WeakRef<TestFrame> old(showFrame());
    tapArea(old.get(), c.area);
    // Only the director holds the old scene from here on.
    scene.reset();
    // The data is checked before any further frame runs: the tap itself writes it, and the new
    // frame reads it when it is built.
    EXPECT_EQ(dm->m_iViewIndex, c.view);
    EXPECT_EQ(dm->m_iSectionIndex, c.section);
    EXPECT_EQ(dm->m_bStationMenuRequest, c.stationRequest);
    EXPECT_EQ(dm->m_bSubMenuOpen, c.subMenuOpen);

    // During the change there may be no running frame at all, so the condition checks for null
    // before it compares with the old one.
    ASSERT_TRUE(runUntil([&] { return runningFrame() && runningFrame() != old.get(); }));
    frames(2);
    VexoSceneMain* next = runningFrame();
    EXPECT_EQ(toggleIndex(next), c.toggle);
    EXPECT_FALSE(ringOpen(next));
    EXPECT_EQ(next->getStationMenu()->isVisible(), c.area == Area::Station);
    EXPECT_EQ(next->getPersonalMenu()->isVisible(), c.area == Area::Personal);
    // The old frame has to be released once its scene is gone. A reference left in a callback or a
    // child would keep it alive and fail here.
    EXPECT_TRUE(old.expired());
}

// View numbers and toggle indexes are separate orders: promotions are view 0 but toggle 2, and the
// free zone is view 3 but toggle 4. Station starts at section 10 and personal at 42, while areas
// without sections get -1.
INSTANTIATE_TEST_SUITE_P(Areas, AreaIconTest,
                         ::testing::Values(AreaCase{"station", Area::Station, 1, 10, true, true, 1},
                                           AreaCase{"promotions", Area::Promo, 0, -1, false, false, 2},
                                           AreaCase{"personal", Area::Personal, 4, 42, false, true, 3},
                                           AreaCase{"free", Area::Free, 3, -1, false, false, 4}),
                         [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, StationIconInTheStationRefreshesTheMenuInPlace) {
    dm->m_iViewIndex = VexoSceneMain::kViewStation;
    // Section 13 is set so that the reset to 10 can be seen. The closed sub-menu makes the frame
    // start with the collapsed unit, which the icon has to replace by the full station menu.
    dm->m_iSectionIndex = 13;
    dm->m_bSubMenuOpen = false;
    TestFrame* frame = showFrame();
    EXPECT_TRUE(frame->getMenuUnit()->isVisible());
    tapArea(frame, Area::Station);
    frames(30);
    EXPECT_EQ(runningFrame(), frame);
    EXPECT_FALSE(ringOpen(frame));
    EXPECT_TRUE(frame->getStationMenu()->isVisible());
    EXPECT_TRUE(frame->getStationTable()->isTouchEnabled());
    EXPECT_FALSE(frame->getMenuUnit()->isVisible());
    EXPECT_EQ(dm->m_iSectionIndex, 10);
}

// -- Station table --------------------------------------------------------------------------

TEST_F(MenuTest, StationCellPicksTheSectionInPlace) {
    dm->m_iViewIndex = VexoSceneMain::kViewStation;
    dm->m_bStationMenuRequest = true;
    TestFrame* frame = showFrame();
    ASSERT_TRUE(frame->getStationMenu()->isVisible());
    ASSERT_TRUE(frame->getStationTable()->isTouchEnabled());
    ProbeView* station = frame->probe(ContentView::Station);
    ASSERT_NE(station, nullptr);
    // The count of checks is taken as a difference, since the view may already have been checked
    // while the frame was being built.
    const int checksBefore = station->checks;

    // The fifth section comes into view with the more-arrow's end of the menu.
    ASSERT_TRUE(tapNode(frame->getMoreSectionsButton()));
    ASSERT_TRUE(runUntil([&] { return !frame->getStationTable()->isScrolling(); }));
    ASSERT_NE(stationCell(frame, 4), nullptr);
    tap(centreOf(stationCell(frame, 4)));
    // Cell 4 is section 15, so the unit has to show icon_05. A cell index used as an offset from
    // 10 would give 14 and icon_06.
    EXPECT_EQ(dm->m_iSectionIndex, 15);
    EXPECT_EQ(unitPicture(frame), "icon_05-off.png");
    EXPECT_TRUE(frame->getMenuUnit()->isVisible());
    EXPECT_FALSE(frame->getStationMenu()->isVisible());
    // The hidden table has to stop taking touches as well; otherwise it could catch taps meant for
    // the unit that now takes its place.
    EXPECT_FALSE(frame->getStationTable()->isTouchEnabled());
    EXPECT_FALSE(dm->m_bSubMenuOpen);
    // The same station view shows the new section.
    EXPECT_EQ(frame->probe(ContentView::Station), station);
    // One more check on the same view object means that the pick refreshed the station once,
    // without building a new view.
    EXPECT_EQ(station->checks, checksBefore + 1);
    EXPECT_EQ(frame->made.size(), 1u);
    EXPECT_EQ(playerVisibility.back(), false);
}

TEST_F(MenuTest, StationCellWhileTheRingIsOpenIsIgnored) {
    dm->m_iViewIndex = VexoSceneMain::kViewStation;
    dm->m_iSectionIndex = 11;
    dm->m_bStationMenuRequest = true;
    TestFrame* frame = showFrame();
    stage::TableViewCell* cell = stationCell(frame, 0);
    // The ring is made visible directly, not with the main button, so the station menu stays as it
    // was. The later check then shows that the ignored cell left the menu alone.
    frame->getIconRing()->setVisible(true);
    frame->tableCellTouched(frame->getStationTable(), cell);
    EXPECT_EQ(dm->m_iSectionIndex, 11);
    EXPECT_TRUE(frame->getStationMenu()->isVisible());
}

TEST_F(MenuTest, StationCellFromTheCategoryReplacesItByTheStation) {
    dm->m_iViewIndex = VexoSceneMain::kViewCategory;
    // Section 97 stands for a genre. The unit shows icon_08, the picture of cell 2, because genres
    // belong to the movie section.
    dm->m_iSectionIndex = 97;
    dm->m_bSubMenuOpen = true;
    TestFrame* frame = showFrame();
    ASSERT_NE(frame->probe(ContentView::StationClass), nullptr);
    EXPECT_EQ(unitPicture(frame), "icon_08-off.png");
    frame->tableCellTouched(frame->getStationTable(), stationCell(frame, 1));
    // The genre view has to be gone and not just covered, while the station view is built in its
    // place within the same frame. Cell 1 gives section 11 and icon_09.
    EXPECT_EQ(frame->probe(ContentView::StationClass), nullptr);
    ASSERT_NE(frame->probe(ContentView::Station), nullptr);
    EXPECT_EQ(dm->m_iViewIndex, VexoSceneMain::kViewStation);
    EXPECT_EQ(dm->m_iSectionIndex, 11);
    EXPECT_EQ(unitPicture(frame), "icon_09-off.png");
}

TEST_F(MenuTest, CollapsedUnitOpensTheStationMenu) {
    dm->m_iViewIndex = VexoSceneMain::kViewStation;
    // Section 16 is cell 6, so its picture is icon_04.
    dm->m_iSectionIndex = 16;
    dm->m_bSubMenuOpen = false;
    TestFrame* frame = showFrame();
    ASSERT_TRUE(frame->getMenuUnit()->isVisible());
    EXPECT_EQ(unitPicture(frame), "icon_04-off.png");
    // The button covers the unit's icon.
    stage::Rect icon = frame->getMenuUnitIcon()->getWorldBoundingBox();
    stage::Rect button = frame->getMenuUnitButton()->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(button.origin.x, icon.origin.x);
    EXPECT_FLOAT_EQ(button.size.width, icon.size.width);

    tap(centreOf(frame->getMenuUnitIcon()));
    EXPECT_FALSE(frame->getMenuUnit()->isVisible());
    EXPECT_TRUE(frame->getStationMenu()->isVisible());
    EXPECT_TRUE(frame->getStationTable()->isTouchEnabled());
    // Opening the menu is also written to the shared flag. Closing the ring restores the menu from
    // that flag, so without it the unit would come back after the two taps below.
    EXPECT_TRUE(dm->m_bSubMenuOpen);
    // Closing the ring keeps the expanded menu.
    tap(centreOf(frame->getMainButton()));
    tap(centreOf(frame->getMainButton()));
    EXPECT_TRUE(frame->getStationMenu()->isVisible());
}

// What the menu shows once the ring closes, by view, section and sub-menu flag.
struct MaskCase {
    const char* name;
    int view;
    int section;
    bool subMenuOpen;
    // Which of the three parts has to be visible afterwards; in the cases below at most one of
    // them is true.
    bool station, personal, unit;
    const char* unitPicture;  // "" when not checked
};

class MaskShowTest : public MenuTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskShowTest, ClosingTheRingRestoresTheAreasSubMenu) {
    const MaskCase& c = GetParam();
    dm->m_iViewIndex = c.view;
    dm->m_iSectionIndex = c.section;
    dm->m_bSubMenuOpen = c.subMenuOpen;
    TestFrame* frame = showFrame();
    // All parts are hidden first, so whatever is visible afterwards was put there by
    // setMaskShow(false) and is not left from the first view.
    frame->hideAllSubMenu();
    frame->setMaskShow(false);
    EXPECT_EQ(frame->getStationMenu()->isVisible(), c.station);
    // Touch and visibility of the station table go together, in the cases that hide it too.
    EXPECT_EQ(frame->getStationTable()->isTouchEnabled(), c.station);
    EXPECT_EQ(frame->getPersonalMenu()->isVisible(), c.personal);
    EXPECT_EQ(frame->getMenuUnit()->isVisible(), c.unit);
    if (*c.unitPicture) {
        EXPECT_EQ(unitPicture(frame), c.unitPicture);
    }
}

// Sections 40, 41 and 42 collapse to icon_03, icon_02 and icon_01; another personal section such
// as 7 has no unit and shows the whole personal menu although the flag is false. A detail with
// section -1 reads the flag the other way round: open shows nothing, closed shows the station
// menu.
INSTANTIATE_TEST_SUITE_P(
    Views, MaskShowTest,
    ::testing::Values(MaskCase{"station_open", 1, 12, true, true, false, false, ""},
                      MaskCase{"station_collapsed", 1, 12, false, false, false, true, "icon_08-off.png"},
                      MaskCase{"detail_free_open", 98, -1, true, false, false, false, ""},
                      MaskCase{"detail_free_closed", 98, -1, false, true, false, false, ""},
                      MaskCase{"detail_movie", 98, 97, false, false, false, true, "icon_08-off.png"},
                      MaskCase{"category", 97, 97, false, false, false, true, "icon_08-off.png"},
                      MaskCase{"personal_open", 4, 40, true, false, true, false, ""},
                      MaskCase{"records", 4, 40, false, false, false, true, "icon_03-off.png"},
                      MaskCase{"favourites", 4, 41, false, false, false, true, "icon_02-off.png"},
                      MaskCase{"settings", 4, 42, false, false, false, true, "icon_01-off.png"},
                      MaskCase{"personal_other", 4, 7, false, false, true, false, ""},
                      MaskCase{"live", 2, -1, true, false, false, false, ""},
                      MaskCase{"promotions", 0, -1, true, false, false, false, ""}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

// The section toggle and the sub-menu each first view leaves.
struct FirstMenuCase {
    const char* name;
    int view;
    int section;
    // Whether the station menu was asked for, as the station icon does before it opens a new
    // frame.
    bool request;
    bool subMenuOpen;
    std::size_t toggle;
    bool station, personal, unit;
};

class FirstMenuTest : public MenuTest, public ::testing::WithParamInterface<FirstMenuCase> {};

TEST_P(FirstMenuTest, FirstViewSetsTheMenu) {
    const FirstMenuCase& c = GetParam();
    // All four values are written before showFrame, because this test looks at the menu as the
    // first view leaves it, with no tap in between.
    dm->m_iViewIndex = c.view;
    dm->m_iSectionIndex = c.section;
    dm->m_bStationMenuRequest = c.request;
    dm->m_bSubMenuOpen = c.subMenuOpen;
    TestFrame* frame = showFrame();
    EXPECT_EQ(toggleIndex(frame), c.toggle);
    EXPECT_EQ(frame->getStationMenu()->isVisible(), c.station);
    EXPECT_EQ(frame->getPersonalMenu()->isVisible(), c.personal);
    EXPECT_EQ(frame->getMenuUnit()->isVisible(), c.unit);
    EXPECT_FALSE(ringOpen(frame));
}

// View -1 is the start and ends on toggle 0. A detail follows its section: with 13 it counts as
// station (toggle 1) and shows the unit, with -1 it counts as free zone (toggle 4) and shows no
// sub-menu. Personal shows its whole menu when the flag is set.
INSTANTIATE_TEST_SUITE_P(
    Views, FirstMenuTest,
    ::testing::Values(FirstMenuCase{"start", -1, 0, false, true, 0, false, false, false},
                      FirstMenuCase{"station_requested", 1, 10, true, true, 1, true, false, false},
                      FirstMenuCase{"station", 1, 14, false, false, 1, false, false, true},
                      FirstMenuCase{"category", 97, 97, false, false, 1, false, false, true},
                      FirstMenuCase{"detail", 98, 13, false, false, 1, false, false, true},
                      FirstMenuCase{"detail_free", 98, -1, false, false, 4, false, false, false},
                      FirstMenuCase{"promotions", 0, -1, false, true, 2, false, false, false},
                      FirstMenuCase{"promotion_detail", 99, -1, false, true, 2, false, false, false},
                      FirstMenuCase{"settings", 4, 42, false, true, 3, false, true, false},
                      FirstMenuCase{"free", 3, -1, false, true, 4, false, false, false}),
    [](const ::testing::TestParamInfo<FirstMenuCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mainframe
