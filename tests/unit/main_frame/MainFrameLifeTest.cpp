// The frame's life: the views its own factory builds, what clearing and leaving take
// away, no call into a frame that has gone, and screenshots of the menu's states.

#include <filesystem>

#include "Classes/screens/frame/PopUpBox.h"
#include "Classes/screens/live/VexoNewLiveScene.h"
#include "Classes/net/ApiBaseTaskHelper.h"
#include "engine/director/Director.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "unit/main_frame/MainFrameFixture.h"

namespace mainframe {
namespace {

using ContentView = VexoSceneMain::ContentView;
using Area = VexoSceneMain::Area;

// -- The frame's own factory ----------------------------------------------------------------

TEST_F(MainFrameTest, SceneHoldsAFrameThatBuildsLiveTv) {
    // Uses VexoSceneMain::scene() and not TestFrame, so the view comes from the frame's real
    // factory and not from the probes.
    stage::Scene* next = VexoSceneMain::scene();
    ASSERT_NE(next, nullptr);
    stage::Director::getInstance()->replaceScene(next);
    // The scene is handed over through the director, so frames are run before runningFrame() looks
    // for the frame in it.
    frames(2);
    VexoSceneMain* frame = runningFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(dm->m_iViewIndex, VexoSceneMain::kViewLive);
    SceneBase* live = frame->getContentView(ContentView::Live);
    ASSERT_NE(live, nullptr);
    // The cast tells the actual class of the view; a non-null base pointer alone would not show
    // which view was built.
    EXPECT_NE(dynamic_cast<VexoNewLiveScene*>(live), nullptr);
    EXPECT_EQ(live->getMainFrame(), static_cast<MainFrame*>(frame));
}

TEST_F(MainFrameTest, EachViewNumberBuildsAtMostItsOwnViewAndKeepsTheMenu) {
    // Pairs each view number with the one kind it may build. Live TV is left to the test above.
    const struct {
        int view;
        ContentView kind;
    } cases[] = {{0, ContentView::Promo},          {1, ContentView::Station},        {3, ContentView::Free},
                 {4, ContentView::PersonalConfig}, {97, ContentView::StationClass}, {98, ContentView::StationSub},
                 {99, ContentView::PromoSub}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        dm->m_iViewIndex = c.view;
        // In the personal area the section picks the sub-view, so view 4 needs 42 to get the
        // settings; 40 or 41 would ask for the records view. The other views get 10.
        dm->m_iSectionIndex = c.view == 4 ? 42 : 10;
        // The frame is never put into a scene, so this reference is its only lasting owner and
        // lets it go at the end of each turn.
        stage::RefPtr<VexoSceneMain> frame(VexoSceneMain::create());
        ASSERT_NE(frame.get(), nullptr);
        // A view this build does not have leaves its place empty; no other view is built.
        for (std::size_t k = 0; k < VexoSceneMain::kContentViewCount; ++k) {
            // The expected kind is skipped and not required, so the test passes whether that view
            // was built or its place stayed empty.
            if (static_cast<ContentView>(k) != c.kind) {
                EXPECT_EQ(frame->getContentView(static_cast<ContentView>(k)), nullptr) << k;
            }
        }
        EXPECT_NE(frame->getMainButton(), nullptr);
        // The first view counts as done even when its place stayed empty.
        EXPECT_TRUE(frame->isFirstViewDone());
    }
}

// -- Clearing and leaving -------------------------------------------------------------------

TEST_F(MainFrameTest, ClearViewRemovesEveryViewAndCanBuildAgain) {
    dm->m_iViewIndex = VexoSceneMain::kViewStation;
    // Together with the station view number this opens the station menu, which gives clearView() a
    // visible menu and a touchable table to switch off.
    dm->m_bStationMenuRequest = true;
    TestFrame* frame = showFrame();
    // A weak reference sees the view die without keeping it alive; a raw pointer could not tell.
    stage::WeakRef<SceneBase> station(frame->getContentView(ContentView::Station));
    ASSERT_TRUE(station);
    ASSERT_TRUE(frame->getStationTable()->isTouchEnabled());
    // Drops what was recorded while the frame was built, so the list checked below holds only what
    // clearView() caused.
    playerVisibility.clear();

    frame->clearView();
    frames(1);
    EXPECT_TRUE(station.expired());
    EXPECT_FALSE(frame->getStationMenu()->isVisible());
    EXPECT_FALSE(frame->getStationTable()->isTouchEnabled());
    // Compares the whole list: exactly one call, and it hides the player.
    EXPECT_EQ(playerVisibility, std::vector<bool>{false});
    // The menu stays.
    EXPECT_NE(frame->getMainButton(), nullptr);
    // The view number was not touched by clearing, so the frame finds the station view again from
    // the shared data.
    frame->setFirstView();
    EXPECT_NE(frame->getContentView(ContentView::Station), nullptr);
}

TEST_F(MainFrameTest, LeavingTheSceneClearsTheViews) {
    TestFrame* frame = showFrame();
    stage::WeakRef<SceneBase> live(frame->getContentView(ContentView::Live));
    ASSERT_TRUE(live);
    // Called by hand while the frame is still in its scene, so the clearing is due to onExit() and
    // not to the frame's destruction.
    frame->onExit();
    EXPECT_EQ(frame->getContentView(ContentView::Live), nullptr);
    // Pairs the onExit() above, so the frame is entered again when the scene is later taken down.
    frame->onEnter();
}

TEST_F(MainFrameTest, EnteringRunsNoDataCheckOfItsOwn) {
    // Sets up the scene by hand, so nothing but creating, adding and entering the frame can have
    // caused a check or a request.
    stage::Scene* next = stage::Scene::create();
    TestFrame* frame = TestFrame::create();
    next->addChild(frame);
    stage::Director::getInstance()->replaceScene(next);
    frames(3);
    // The live probe checked its data once; the frame asked for nothing.
    EXPECT_EQ(frame->probe(ContentView::Live)->checks, 1);
    EXPECT_EQ(ApiBaseTaskHelper::GetPendingCount(), 0u);
}

// -- No call into a frame that has gone -----------------------------------------------------

TEST_F(MainFrameTest, VideoAnswerAfterTheFrameHasGoneIsDropped) {
    service.answer("video/query", R"({"status": {"code": "00000"}, "results": [{"videocode": "v9",
        "categories": [{"categorycode": "drama"}]}]})");
    // A marker value: if the late answer were still handled, the section would no longer be 5.
    dm->m_iSectionIndex = 5;
    // The push action must be stored before the frame is shown, since the frame picks it up and
    // sends the video query that is pending below.
    storePush("vod, v9");
    stage::WeakRef<TestFrame> frame(showFrame());
    ASSERT_TRUE(frame);
    ASSERT_EQ(ApiBaseTaskHelper::GetPendingCount(), 1u);
    // The frame goes while its request is still under way, which is the case under test.
    frame->removeFromParent();
    frames(1);
    // Required and not merely expected: with the frame still alive, the checks below would say
    // nothing about late answers.
    ASSERT_TRUE(frame.expired());

    ASSERT_TRUE(runUntil([] { return ApiBaseTaskHelper::GetPendingCount() == 0; }));
    frames(2);
    // Shows that the query really reached the service, so the unchanged values below come from a
    // dropped answer and not from a request that was never sent.
    ASSERT_EQ(service.requests("video/query").size(), 1u);
    // The frame would have picked the drama section.
    EXPECT_EQ(dm->m_iSectionIndex, 5);
    EXPECT_EQ(dm->m_strCategoryCode, "");
}

TEST_F(MainFrameTest, ControlsThatOutliveTheFrameCallNothing) {
    dm->m_iViewIndex = VexoSceneMain::kViewFree;
    stage::WeakRef<TestFrame> frame(showFrame());
    // These references keep the controls alive after the frame is destroyed, as another owner
    // might, so their events can still be fired.
    stage::RefPtr<stage::ControlButton> mainButton(frame->getMainButton());
    stage::RefPtr<stage::ControlButton> station(frame->getAreaIcon(Area::Station));
    stage::RefPtr<stage::ControlButton> records(frame->getRecordsButton());
    stage::RefPtr<stage::ControlButton> unit(frame->getMenuUnitButton());
    stage::RefPtr<stage::TableView> table(frame->getStationTable());
    frame->removeFromParent();
    frames(1);
    ASSERT_TRUE(frame.expired());

    mainButton->sendActionsForControlEvents(stage::ControlEvent::TouchDown);
    station->sendActionsForControlEvents(stage::ControlEvent::TouchUpInside);
    records->sendActionsForControlEvents(stage::ControlEvent::TouchUpInside);
    unit->sendActionsForControlEvents(stage::ControlEvent::TouchUpInside);
    // The table must have been cut off from the frame before it went; otherwise reloadData() would
    // ask a dead object for its rows.
    EXPECT_EQ(table->getDataSource(), nullptr);
    EXPECT_EQ(table->getDelegate(), nullptr);
    table->reloadData();
    // Leaves time for anything the events might have started with a delay before the state is
    // compared.
    frames(30);
    EXPECT_EQ(dm->m_iViewIndex, VexoSceneMain::kViewFree);
    EXPECT_FALSE(dm->m_bStationMenuRequest);
    EXPECT_EQ(runningFrame(), nullptr);
}

TEST_F(MainFrameTest, ReplacedFrameLetsItsBoxesGo) {
    stage::WeakRef<TestFrame> frame(showFrame());
    back();
    stage::WeakRef<PopUpBox> leave(frame->getLeaveBox());
    ASSERT_TRUE(leave);
    frame->OpenLoadingBox(true);
    stage::Director::getInstance()->replaceScene(stage::Scene::create());
    // The fixture's own hold on the scene has to go too, or it would keep the old scene and the
    // frame in it alive.
    scene.reset();
    frames(2);
    EXPECT_TRUE(frame.expired());
    // A box whose callbacks held a strong reference to the frame would form a cycle, and neither
    // object would expire.
    EXPECT_TRUE(leave.expired());
}

// -- Screenshots ----------------------------------------------------------------------------

TEST_F(MainFrameTest, ScreenshotsOfTheMenu) {
    // The values from view to subMenuOpen are stored before the frame is built; ringOpen and
    // leaveBox are actions done on it afterwards.
    struct Shot {
        const char* file;
        int view;
        int section;
        bool request;
        bool subMenuOpen;
        bool ringOpen;
        bool leaveBox;
    };
    const Shot shots[] = {
        {"main_frame_ring.png", 2, -1, false, true, true, false},
        {"main_frame_station_menu.png", 1, 10, true, true, false, false},
        {"main_frame_station_unit.png", 1, 15, false, false, false, false},
        {"main_frame_personal_menu.png", 4, 42, false, true, false, false},
        {"main_frame_leave_box.png", 2, -1, false, true, false, true},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        // All four values are written on every turn, so no shot inherits state from the one
        // before.
        dm->m_iViewIndex = shot.view;
        dm->m_iSectionIndex = shot.section;
        dm->m_bStationMenuRequest = shot.request;
        dm->m_bSubMenuOpen = shot.subMenuOpen;
        TestFrame* frame = showFrame();
        if (shot.ringOpen) tap(centreOf(frame->getMainButton()));
        if (shot.leaveBox) back();
        frames(1);
        // Required, because file_size() throws when the file does not exist.
        ASSERT_TRUE(renderTo(shot.file));
        // Only a rough check that a picture was written; its content is not compared.
        EXPECT_GT(std::filesystem::file_size(buildDir() + "/" + shot.file), 1000u);
        // Takes the frame away before the next turn, so frames do not pile up from shot to shot.
        frame->removeFromParent();
        frames(1);
    }
}

}  // namespace
}  // namespace mainframe
