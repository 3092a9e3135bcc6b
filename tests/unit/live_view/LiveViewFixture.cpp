/*
 * Builds the world the live-view tests run in: a main frame that records what its view asks of it,
 * a data manager filled from fixtures, and ready answers for stream and logo requests. SetUp puts
 * the sign-in values and answers in place, loadChannels files channels and guides through the data
 * manager's handlers, and enterView then puts a new view in a new frame on the running scene. That
 * frame stays in `frame` until the next entry or TearDown. The drag helper lets the balls settle
 * after each move, so a result does not depend on a turn still under way.
 */
#include "unit/live_view/LiveViewFixture.h"

#include <cmath>

#include "Classes/data/SettingsKeys.h"
#include "Classes/toolkit/CCLayerLoading.h"
#include "engine/director/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Sprite.h"

namespace livetest {

namespace {

constexpr int kInstructionTag = 88888;

}  // namespace

std::string fixtureText(const std::string& name) { return screentest::fixtureText("live_view", name); }

Json::Value fixtureJson(const std::string& name) { return screentest::fixtureJson("live_view", name); }

// -- TestFrame ------------------------------------------------------------------------------

TestFrame* TestFrame::create() {
    // A failed init drops the object's one reference here; a good frame goes to the autorelease
    // pool, so a caller that keeps it has to hold its own reference, as the fixture's RefPtr does.
    auto* frame = new TestFrame();
    if (!frame->init()) {
        frame->release();
        return nullptr;
    }
    // The menu's base bar, as the real frame draws it over its views.
    if (stage::Sprite* base = stage::Sprite::create("Below Base.png")) {
        setNodeCenter(base);
        frame->addChild(base, 1000);
    }
    frame->autorelease();
    return frame;
}

void TestFrame::OpenLoadingBox(bool show) {
    loadingCalls.push_back(show);
    if (!show) cancel = nullptr;
    CCLayerLoading::showLoadingBox(this, show);
}

void TestFrame::OpenCancellableLoadingBox(std::function<void()> giveUp) {
    OpenLoadingBox(true);
    cancel = std::move(giveUp);
}

void TestFrame::giveUp() {
    // The action is moved out before it runs, since it may close the box, and
    // OpenLoadingBox(false) clears `cancel` while the function would still be executing. With
    // nothing kept, nothing runs.
    if (std::function<void()> run = std::move(cancel)) run();
}

void TestFrame::OpenInstroLive(bool show) {
    instructionCalls.push_back(show);
    // Each call is recorded, but the picture is looked up by its tag first, so showing twice adds
    // no second one and hiding without one does nothing.
    stage::Node* overlay = getChildByTag(kInstructionTag);
    if (show && !overlay) {
        if (stage::Sprite* picture = stage::Sprite::create("instroction_live.png")) {
            picture->setAnchorPoint(stage::Point(0, 0));
            picture->setPosition(0, 0);
            addChild(picture, 2147483647, kInstructionTag);
        }
    } else if (!show && overlay) {
        overlay->removeFromParent(true);
    }
}

bool TestFrame::isLoadingBoxShown() const { return getChildByTag(CCLayerLoading::kLoadingBoxTag) != nullptr; }

bool TestFrame::isInstructionShown() const { return getChildByTag(kInstructionTag) != nullptr; }

// -- LiveViewTest ---------------------------------------------------------------------------

void LiveViewTest::SetUp() {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    dm->m_strAccessToken = "first-token";
    dm->m_strAuthToken = "first-auth";
    dm->m_strGuideDate = kGuideDate;
    dm->m_userInfo.strCuId = "cu-42";
    dm->m_userInfo.iCsId = 7;
    dm->m_userInfo.csid = "7";

    service.answer(kStreamPath, fixtureText("live_url.json"));
    service.answer(kImagePath, screentest::fileText(sourceDir() + "/Resources/Vexo640x1136/icon_live.png"), 200,
                   "image/png");
}

void LiveViewTest::TearDown() {
    // The frame goes before the base class tears down the world it lives in.
    frame.reset();
    ScreenTest::TearDown();
}

void LiveViewTest::loadChannels(int count, bool tagNames) {
    Json::Value list = fixtureJson("channel_list.json");
    Json::Value& results = list["results"];
    Json::Value kept(Json::arrayValue);
    for (Json::ArrayIndex i = 0; i < results.size() && static_cast<int>(i) < count; ++i) kept.append(results[i]);
    // `results` refers into `list`, so this shortens the list itself. Asking for more channels
    // than the fixture has fails at the size check below.
    results = kept;
    ASSERT_EQ(dm->onGetChannelListDone(API_STATE_SUCCESS, list, ""), API_STATE_SUCCESS);
    ASSERT_EQ(static_cast<int>(dm->m_vecChannelList.size()), count);
    for (int i = 0; i < count; ++i) {
        const std::string code = dm->m_vecChannelList[static_cast<std::size_t>(i)].channelcode;
        Json::Value guide = fixtureJson(i % 2 == 0 ? "guide_morning.json" : "guide_evening.json");
        for (Json::Value& day : guide["results"]) {
            day["channelcode"] = code;
            if (!tagNames) continue;
            for (Json::Value& show : day["epgs"]) show["name"] = code + " " + show["name"].asString();
        }
        ASSERT_EQ(dm->onGetChannelQueryEPGDone(API_STATE_SUCCESS, guide, code), API_STATE_SUCCESS);
    }
}

VexoNewLiveScene* LiveViewTest::enterView() {
    frame = TestFrame::create();
    VexoNewLiveScene* view = VexoNewLiveScene::create();
    if (!frame || !view) return nullptr;
    frame->addChild(view);
    scene->addChild(frame.get());
    frames(1);
    return view;
}

void LiveViewTest::dismissInstruction() {
    stage::UserDefault::getInstance().setStringForKey(SettingsKeys::kVexoLiveFirstEnter, SettingsKeys::kFirstEnterDone);
}

void LiveViewTest::settle() {
    // A turn takes 0.1 s; twice that at 60 frames a second leaves every ball in place.
    frames(12);
}

void LiveViewTest::slowDrag(stage::Point from, float dx, float stepSize) {
    touchDown(from);
    // Rounded to whole moves: -100 in steps of 10 makes ten, -45 in steps of 45 makes one. Less
    // than half a step makes none, and the touch ends where it began.
    const int steps = static_cast<int>(std::abs(dx) / stepSize + 0.5f);
    stage::Point at = from;
    for (int i = 1; i <= steps; ++i) {
        at = stage::Point(from.x + dx * static_cast<float>(i) / static_cast<float>(steps), from.y);
        touchMove(at);
        settle();
    }
    touchUp(at);
    settle();
}

stage::Point LiveViewTest::frontBallCentre(VexoNewLiveScene* view) const {
    stage::Sprite* ball = view->getBall(view->getCurrentChannelIndex());
    return ball ? centreOf(ball) : stage::Point();
}

}  // namespace livetest
