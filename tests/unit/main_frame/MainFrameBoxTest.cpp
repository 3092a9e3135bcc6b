// What lies over the views: the leave box of the back key, the loading box, the
// instruction overlays, the promotion's information box, and the personal edit mode with
// its delete box.

#include "Classes/screens/frame/PopUpBox.h"
#include "Classes/toolkit/CCLayerLoading.h"
#include "engine/director/Director.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "unit/main_frame/MainFrameFixture.h"

namespace mainframe {
namespace {

using ContentView = VexoSceneMain::ContentView;

// -- Back key -------------------------------------------------------------------------------

TEST_F(MainFrameTest, BackKeyShowsOneLeaveBoxAndASecondBackClosesIt) {
    // Follows one leave box through every way of answering it: back key, cancel button, then
    // confirm. Confirm comes last because the steps before it each require that the director has
    // not ended.
    TestFrame* frame = showFrame();
    back();
    PopUpBox* box = frame->getLeaveBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // Only the relation matters here: the box must have a higher local order than the menu to lie
    // over it.
    EXPECT_GT(box->getLocalZOrder(), VexoSceneMain::kMenuZOrder);
    // Back on the open box is its cancel.
    back();
    // Closing hides the box but leaves it a child of the frame, so the count stays 1 while
    // isVisible() turns false. That is also why the raw pointer can be used through the whole
    // test.
    EXPECT_EQ(childrenOf<PopUpBox>(frame).size(), 1u);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(stage::Director::getInstance()->isEnded());
    back();
    ASSERT_TRUE(box->isVisible());

    tap(centreOf(box->getCancelButton()));
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(stage::Director::getInstance()->isEnded());

    back();
    // The same pointer as at the first back: the frame shows its kept box again and does not stack
    // a new one for each key press.
    EXPECT_EQ(frame->getLeaveBox(), box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(childrenOf<PopUpBox>(frame).size(), 1u);

    tap(centreOf(box->getConfirmButton()));
    EXPECT_TRUE(stage::Director::getInstance()->isEnded());
}

TEST_F(MainFrameTest, BackKeyGoesToTheViewShownBeforeTheLeaveBox) {
    TestFrame* frame = showFrame();
    ProbeView* view = frame->probe(ContentView::Live);
    // probe() gives null both for a view that was not built and for one that is not a ProbeView,
    // so this stops the test before either is used.
    ASSERT_NE(view, nullptr);
    // A view with a back button of its own takes the key: no leave box.
    view->takesBack = true;
    back();
    // The probe counts the key before it answers, so backKeys tells that the view was asked,
    // whatever it returned.
    EXPECT_EQ(view->backKeys, 1);
    EXPECT_EQ(frame->getLeaveBox(), nullptr);
    // A top-level view leaves it to the frame.
    view->takesBack = false;
    back();
    // The count rises to 2 although the box opens: the view is asked first, and its false answer
    // is what hands the key to the frame.
    EXPECT_EQ(view->backKeys, 2);
    ASSERT_NE(frame->getLeaveBox(), nullptr);
    EXPECT_TRUE(frame->getLeaveBox()->isVisible());
    // With the box open the view hears nothing.
    back();
    EXPECT_EQ(view->backKeys, 2);
}

TEST_F(MainFrameTest, BackKeyClosesAnInformationBoxAsItsCloseButtonWould) {
    TestFrame* frame = showFrame();
    // This box is made by the test and only added as a child, so the back key has to find it among
    // the frame's children and not through a getter such as getLeaveBox().
    PopUpBox* info = PopUpBox::create(stage::Size(500, 600));
    ASSERT_NE(info, nullptr);
    info->setMessage("標題", "內容");
    frame->addChild(info, VexoSceneMain::kBoxZOrder);
    // Keeps the box alive after the frame removes it. Without this reference the removal could
    // destroy it, and getParent() below would read a dead object.
    stage::RefPtr<PopUpBox> hold(info);
    back();
    // A null parent means the box was taken out of the frame, unlike the leave box, which is
    // merely hidden.
    EXPECT_EQ(info->getParent(), nullptr);
    EXPECT_TRUE(childrenOf<PopUpBox>(frame).empty());
    EXPECT_EQ(frame->probe(ContentView::Live)->backKeys, 0);
}

TEST_F(MainFrameTest, LeaveBoxTakesTheTouchesOfTheMenu) {
    TestFrame* frame = showFrame();
    back();
    // The tap goes to the place of the main button, which would otherwise open the icon ring. A
    // ring that stays hidden shows that the touch ended at the box.
    tap(centreOf(frame->getMainButton()));
    EXPECT_FALSE(frame->getIconRing()->isVisible());
}

// -- Loading box and overlays ---------------------------------------------------------------

TEST_F(MainFrameTest, LoadingBoxOpensOnceAndCloses) {
    TestFrame* frame = showFrame();
    frame->OpenLoadingBox(true);
    // The second call is deliberate: opening while open must not add another box under the same
    // tag.
    frame->OpenLoadingBox(true);
    ASSERT_EQ(taggedCount(frame, VexoSceneMain::kLoadingBoxTag), 1u);
    auto* box = dynamic_cast<CCLayerLoading*>(frame->getChildByTag(VexoSceneMain::kLoadingBoxTag));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getLocalZOrder(), VexoSceneMain::kOverlayZOrder);
    EXPECT_EQ(box->getOpacity(), 160);
    ASSERT_NE(box->getImgLoading(), nullptr);
    // A view asks for it through the frame interface.
    MainFrame* asView = frame->probe(ContentView::Live)->getMainFrame();
    // The view's link must lead to this very frame, so that the close below, made through the
    // MainFrame interface, acts on the box opened directly on the frame.
    ASSERT_EQ(asView, static_cast<MainFrame*>(frame));
    asView->OpenLoadingBox(false);
    // One close undoes two opens. Opening is a state and not a count, so callers need not balance
    // their calls.
    EXPECT_EQ(taggedCount(frame, VexoSceneMain::kLoadingBoxTag), 0u);
    // Closing with no box open must change nothing, and the frame must still be able to open a new
    // one afterwards.
    frame->OpenLoadingBox(false);
    EXPECT_EQ(taggedCount(frame, VexoSceneMain::kLoadingBoxTag), 0u);
    frame->OpenLoadingBox(true);
    EXPECT_EQ(taggedCount(frame, VexoSceneMain::kLoadingBoxTag), 1u);
}

// One row for each instruction overlay. The opening method is held as a member pointer, so the
// same test body can drive both overlays on a frame that exists only once the test runs.
struct OverlayCase {
    const char* name;
    void (VexoSceneMain::*open)(bool);
    int tag;
    const char* picture;
};

// MainFrameTest already brings the test base class, so only the parameter interface is added here;
// the full parameterised fixture would bring that base a second time.
class OverlayTest : public MainFrameTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(OverlayTest, ShowsOnceOverEverythingAndGoes) {
    const OverlayCase& c = GetParam();
    TestFrame* frame = showFrame();
    (frame->*c.open)(true);
    (frame->*c.open)(true);
    // Counted before the lookup, because getChildByTag() hands back a single child and would hide
    // a duplicate.
    ASSERT_EQ(taggedCount(frame, c.tag), 1u);
    auto* picture = dynamic_cast<stage::Sprite*>(frame->getChildByTag(c.tag));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getFileName(), c.picture);
    stage::Rect box = picture->getWorldBoundingBox();
    // Only the corner of the picture is pinned to the origin; its size is not checked.
    EXPECT_FLOAT_EQ(box.origin.x, 0);
    EXPECT_FLOAT_EQ(box.origin.y, 0);
    EXPECT_EQ(picture->getLocalZOrder(), VexoSceneMain::kOverlayZOrder);
    (frame->*c.open)(false);
    // A single close removes the overlay although it was opened twice. The close that follows
    // finds nothing to remove and only has to return.
    EXPECT_EQ(taggedCount(frame, c.tag), 0u);
    (frame->*c.open)(false);
}

// The tags are written out as numbers, so a changed tag in the frame fails here. The name function
// turns each row's name into the test's suffix, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Overlays, OverlayTest,
    ::testing::Values(OverlayCase{"live", &VexoSceneMain::OpenInstroLive, 88888, "instroction_live.png"},
                      OverlayCase{"menu", &VexoSceneMain::OpenInstroMenu, 66666, "instroction_menu.png"}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return std::string(info.param.name); });

// -- Promotion information ------------------------------------------------------------------

TEST_F(MainFrameTest, MoreButtonOpensThePromotionsInformation) {
    // The view number, shelves and shelf index are set before showFrame(), so the frame is built
    // with the promotion detail already chosen.
    dm->m_iViewIndex = VexoSceneMain::kViewPromoDetail;
    ShelfItem shelf;
    shelf.shelfname = "夏日特輯";
    shelf.intro = "整個夏天的電影";
    // The shelf with texts stands at index 1 behind an empty one, so code that ignored the index
    // and took the first shelf would show empty labels and fail.
    dm->m_vecShelf = {ShelfItem(), shelf};
    dm->m_iShelfIndex = 1;
    TestFrame* frame = showFrame();
    stage::ControlButton* more = frame->getMoreButton();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->getTitleForState(stage::ControlState::Normal), "( more>> )");
    stage::Rect box = more->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(box.getMaxX(), 636);
    // The expected lower edge is 1136 - 416 = 720, written as a distance down from 1136.
    EXPECT_FLOAT_EQ(box.origin.y, 1136 - 416);

    tap(centreOf(more));
    std::vector<PopUpBox*> boxes = childrenOf<PopUpBox>(frame);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->getLocalZOrder(), VexoSceneMain::kBoxZOrder);
    EXPECT_EQ(boxes[0]->getTitleLabel()->getString(), "夏日特輯");
    EXPECT_EQ(boxes[0]->getContentLabel()->getString(), "整個夏天的電影");

    // Out of the promotion detail, or with no such shelf, it shows nothing or empty texts.
    dm->m_iShelfIndex = 5;
    // Index 5 lies past the two shelves, whose valid indices are 0 and 1, so the texts must come
    // out empty without reading beyond the vector. The handler is called directly, as the first
    // box is still open.
    frame->infoMoreTouchCallBack(more, stage::ControlEvent::TouchDown);
    boxes = childrenOf<PopUpBox>(frame);
    // Each call adds a box of its own; the earlier one is neither reused nor closed. Reading the
    // new one as boxes[1] relies on childrenOf() listing older children first.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1]->getTitleLabel()->getString(), "");
    dm->m_iViewIndex = VexoSceneMain::kViewPromo;
    frame->infoMoreTouchCallBack(more, stage::ControlEvent::TouchDown);
    // The count stays at the two boxes opened before, so outside the promotion detail the handler
    // returns without making one.
    EXPECT_EQ(childrenOf<PopUpBox>(frame).size(), 2u);
}

// -- Personal sub-views and edit mode -------------------------------------------------------

class PersonalTest : public MainFrameTest {
protected:
    // A frame on the personal settings with the expanded personal menu.
    TestFrame* personalFrame() {
        // These three values must be stored before showFrame(): together they make the new frame
        // open on the settings with its personal menu expanded.
        dm->m_iViewIndex = VexoSceneMain::kViewPersonal;
        dm->m_iSectionIndex = VexoSceneMain::kSectionSettings;
        dm->m_bSubMenuOpen = true;
        TestFrame* frame = showFrame();
        // An EXPECT and not an ASSERT, since a fatal assertion returns without a value and cannot
        // stand in a function that returns a pointer.
        EXPECT_TRUE(frame->getPersonalMenu()->isVisible());
        return frame;
    }
    // A missing button yields a text that matches no picture name, so a comparison fails with a
    // readable message where a null pointer would crash.
    static std::string rightPicture(VexoSceneMain* frame) {
        stage::ControlButton* right = frame->getTopLayerButtonRight();
        return right ? right->getBackgroundFileName() : "<none>";
    }
};

// One row for each button of the personal menu: the getter of the button to tap, then the section,
// view, collapsed menu icon and top bar expected after the tap.
struct SubViewCase {
    const char* name;
    stage::ControlButton* (VexoSceneMain::*button)() const;
    int section;
    ContentView built;
    const char* unitPicture;
    bool topBar;
};

class PersonalSubView : public PersonalTest, public ::testing::WithParamInterface<SubViewCase> {};

TEST_P(PersonalSubView, SwapsTheViewInPlace) {
    const SubViewCase& c = GetParam();
    TestFrame* frame = personalFrame();
    ASSERT_NE(frame->probe(ContentView::PersonalConfig), nullptr);
    tap(centreOf((frame->*c.button)()));
    // The same frame is still running, so the tap changed the content view without replacing the
    // scene.
    EXPECT_EQ(runningFrame(), frame);
    EXPECT_EQ(dm->m_iViewIndex, VexoSceneMain::kViewPersonal);
    EXPECT_EQ(dm->m_iSectionIndex, c.section);
    EXPECT_FALSE(dm->m_bSubMenuOpen);
    // The first entry is the settings view built on opening, the second the view built by the tap.
    // In the settings row both are PersonalConfig: tapping the section already shown builds its
    // view anew.
    ASSERT_EQ(frame->made.size(), 2u);
    EXPECT_EQ(frame->made[1], c.built);
    EXPECT_NE(frame->probe(c.built), nullptr);
    // The view it replaced is gone.
    int alive = 0;
    // Counts the views over all kinds; a result of 1 means the swap left no second view behind. In
    // the settings row the old and new view share a kind, so there the `made` list above is what
    // proves the rebuild.
    for (std::size_t k = 0; k < VexoSceneMain::kContentViewCount; ++k)
        if (frame->getContentView(static_cast<ContentView>(k))) ++alive;
    EXPECT_EQ(alive, 1);
    // Choosing an entry collapses the menu: the row of buttons hides and the single unit with the
    // chosen section's icon takes its place.
    EXPECT_FALSE(frame->getPersonalMenu()->isVisible());
    EXPECT_TRUE(frame->getMenuUnit()->isVisible());
    EXPECT_EQ(frame->getMenuUnitIcon()->getFileName(), c.unitPicture);
    EXPECT_EQ(frame->getTopLayer() != nullptr, c.topBar);
    if (c.topBar) {
        EXPECT_EQ(rightPicture(frame), "Edit btn_off.png");
        EXPECT_FALSE(frame->probe(c.built)->edit);
    }
}

// Records and favourites build the same kind of view and are told apart by section, 40 against 41.
// Both get a top bar for editing; settings, section 42, gets none.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PersonalSubView,
    ::testing::Values(SubViewCase{"records", &VexoSceneMain::getRecordsButton, 40, ContentView::PersonalRecord,
                                  "icon_03-off.png", true},
                      SubViewCase{"favourites", &VexoSceneMain::getFavouritesButton, 41,
                                  ContentView::PersonalRecord, "icon_02-off.png", true},
                      SubViewCase{"settings", &VexoSceneMain::getSettingsButton, 42, ContentView::PersonalConfig,
                                  "icon_01-off.png", false}),
    [](const ::testing::TestParamInfo<SubViewCase>& info) { return std::string(info.param.name); });

TEST_F(PersonalTest, ButtonsSitInARowRightOfTheMainButton) {
    TestFrame* frame = personalFrame();
    // The left edges are 100 apart: 120, 220, 320.
    EXPECT_FLOAT_EQ(frame->getRecordsButton()->getWorldBoundingBox().origin.x, 120);
    EXPECT_FLOAT_EQ(frame->getFavouritesButton()->getWorldBoundingBox().origin.x, 220);
    EXPECT_FLOAT_EQ(frame->getSettingsButton()->getWorldBoundingBox().origin.x, 320);
}

TEST_F(PersonalTest, RightButtonSwitchesTheEditMode) {
    TestFrame* frame = personalFrame();
    tap(centreOf(frame->getFavouritesButton()));
    // Fetched after the tap, because the tap is what builds the records view in place of the
    // settings view.
    ProbeView* records = frame->probe(ContentView::PersonalRecord);
    ASSERT_NE(records, nullptr);
    stage::ControlButton* right = frame->getTopLayerButtonRight();
    ASSERT_NE(right, nullptr);

    tap(centreOf(right));
    // One tap on Edit does three things: it switches the view's mode, changes the button to Delete
    // and refreshes the table once.
    EXPECT_TRUE(records->edit);
    EXPECT_EQ(rightPicture(frame), "Delete btn_off.png");
    EXPECT_EQ(records->refreshes, 1);

    // Nothing chosen: delete leaves the edit mode.
    tap(centreOf(frame->getTopLayerButtonRight()));
    // The probe's selection is false by default, so there is nothing to confirm: the mode ends
    // with a second refresh and no delete box is made.
    EXPECT_FALSE(records->edit);
    EXPECT_EQ(rightPicture(frame), "Edit btn_off.png");
    EXPECT_EQ(records->refreshes, 2);
    EXPECT_EQ(frame->getDeleteBox(), nullptr);

    // Outside the personal area the button does nothing.
    dm->m_iViewIndex = VexoSceneMain::kViewLive;
    // Only the view number has changed; the records view is still in place. Within the personal
    // area this call would turn editing on, so an unchanged flag shows that the callback goes by
    // the number.
    frame->topLayerRightButtonCallback(right, stage::ControlEvent::TouchUpInside);
    EXPECT_FALSE(records->edit);
}

TEST_F(PersonalTest, AnEmptyListLeavesEditModeUnavailable) {
    TestFrame* frame = personalFrame();
    tap(centreOf(frame->getFavouritesButton()));
    ProbeView* records = frame->probe(ContentView::PersonalRecord);
    ASSERT_NE(records, nullptr);
    records->records = false;
    // The view tells the frame when its list has arrived.
    frame->setEdit(false);
    // Fetched after setEdit(), so the check looks at the button now in the bar even if the call
    // put in a new one.
    stage::ControlButton* right = frame->getTopLayerButtonRight();
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(right->isEnabled());
    // The tap tests that the disabled button passes no touch on; the direct call after it tests
    // that the callback itself refuses an empty list.
    tap(centreOf(right));
    frame->topLayerRightButtonCallback(right, stage::ControlEvent::TouchUpInside);
    EXPECT_FALSE(records->edit);
    EXPECT_EQ(rightPicture(frame), "Edit btn_off.png");
    // Records arrive: editing is offered again.
    records->records = true;
    // Edit mode is already off, yet the call matters: it makes the frame look at hasRecords()
    // again and enable the button.
    frame->setEdit(false);
    EXPECT_TRUE(frame->getTopLayerButtonRight()->isEnabled());
    tap(centreOf(frame->getTopLayerButtonRight()));
    EXPECT_TRUE(records->edit);
}

// One row for each pairing of section and answer. The last three fields are the calls the records
// view must have received once the box is answered.
struct DeleteCase {
    const char* name;
    stage::ControlButton* (VexoSceneMain::*button)() const;
    bool confirm;
    int favouriteDeletes;
    int recordDeletes;
    int refreshes;
};

class DeleteBoxTest : public PersonalTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteBoxTest, ConfirmDeletesAndCancelRefreshes) {
    const DeleteCase& c = GetParam();
    TestFrame* frame = personalFrame();
    tap(centreOf((frame->*c.button)()));
    ProbeView* records = frame->probe(ContentView::PersonalRecord);
    ASSERT_NE(records, nullptr);
    // Edit mode is switched on directly and not through the button, whose tap would add a refresh;
    // so the counter still stands at 0 when the box opens.
    frame->setEdit(true);
    // With something selected, the same button that would otherwise leave the edit mode opens the
    // delete box.
    records->selection = true;

    tap(centreOf(frame->getTopLayerButtonRight()));
    PopUpBox* box = frame->getDeleteBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(records->refreshes, 0);
    // Edit mode stays on while the box waits; only the answer ends it.
    EXPECT_TRUE(records->edit);

    tap(centreOf(c.confirm ? box->getDeleteConfirmButton() : box->getDeleteCancelButton()));
    frames(1);
    // Unlike the leave box, an answered delete box is dropped: the getter gives null and no box
    // remains among the children.
    EXPECT_EQ(frame->getDeleteBox(), nullptr);
    EXPECT_TRUE(childrenOf<PopUpBox>(frame).empty());
    EXPECT_EQ(records->favouriteDeletes, c.favouriteDeletes);
    EXPECT_EQ(records->recordDeletes, c.recordDeletes);
    // Cancel refreshes the table once. After confirm the frame asks for no refresh itself; it only
    // calls the view's delete method.
    EXPECT_EQ(records->refreshes, c.refreshes);
    EXPECT_FALSE(records->edit);
    EXPECT_EQ(rightPicture(frame), "Edit btn_off.png");
}

// The zeros count as much as the ones: a confirm in favourites must not reach doDeleteRecord(),
// nor one in records doDeleteFavor(), although both run on the same kind of view.
INSTANTIATE_TEST_SUITE_P(
    Choices, DeleteBoxTest,
    ::testing::Values(DeleteCase{"favourites_confirm", &VexoSceneMain::getFavouritesButton, true, 1, 0, 0},
                      DeleteCase{"records_confirm", &VexoSceneMain::getRecordsButton, true, 0, 1, 0},
                      DeleteCase{"favourites_cancel", &VexoSceneMain::getFavouritesButton, false, 0, 0, 1},
                      DeleteCase{"records_cancel", &VexoSceneMain::getRecordsButton, false, 0, 0, 1}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// The close button and the back key both run the delete box's cancel.
class DeleteBoxDismissTest : public PersonalTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DeleteBoxDismissTest, Cancels) {
    TestFrame* frame = personalFrame();
    tap(centreOf(frame->getRecordsButton()));
    ProbeView* records = frame->probe(ContentView::PersonalRecord);
    frame->setEdit(true);
    records->selection = true;
    // Called with a null sender, so the callback must work without looking at the button that sent
    // it.
    frame->topLayerRightButtonCallback(nullptr, stage::ControlEvent::TouchUpInside);
    PopUpBox* box = frame->getDeleteBox();
    ASSERT_NE(box, nullptr);
    if (GetParam()) back();
    else tap(centreOf(box->getCloseButton()));
    EXPECT_EQ(frame->getDeleteBox(), nullptr);
    EXPECT_EQ(records->recordDeletes, 0);
    EXPECT_EQ(records->refreshes, 1);
    EXPECT_FALSE(records->edit);
    // With the back key, the box takes the key before the view is asked and before a leave box
    // could open.
    EXPECT_EQ(records->backKeys, 0);
    EXPECT_EQ(frame->getLeaveBox(), nullptr);
}

// A bool has no name of its own, so the function below supplies one: false closes by the button,
// true by the back key.
INSTANTIATE_TEST_SUITE_P(Ways, DeleteBoxDismissTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "BackKey" : "CloseButton");
                         });

TEST_F(PersonalTest, LeavingTheRecordsTakesTheTopBarAlong) {
    TestFrame* frame = personalFrame();
    tap(centreOf(frame->getRecordsButton()));
    ASSERT_NE(frame->getTopLayer(), nullptr);
    // Clears without building another view, so the missing top bar is the work of clearView() and
    // not of a view that came after.
    frame->clearView();
    EXPECT_EQ(frame->getTopLayer(), nullptr);
    EXPECT_EQ(frame->getContentView(ContentView::PersonalRecord), nullptr);
}

}  // namespace
}  // namespace mainframe
