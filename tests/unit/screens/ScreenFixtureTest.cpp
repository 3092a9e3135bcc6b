// The shared screen-test fixture itself: what the service stand-in answers and logs, the
// bounded app-time stepping, and which nodes the finders see.

#include <httplib.h>

#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "unit/screens/ScreenTest.h"

namespace screentest {
namespace {

class ScreenFixtureTest : public ScreenTest {
protected:
    // A plain GET to the stand-in, as (status, body); (-1, "") when it did not answer.
    std::pair<int, std::string> get(const std::string& pathAndQuery) {
        httplib::Client client("127.0.0.1", service.port());
        auto res = client.Get(("/" + pathAndQuery).c_str());
        if (!res) return {-1, ""};
        return {res->status, res->body};
    }
};

TEST_F(ScreenFixtureTest, StubAnswersInTurnByParameterAndLogsInOrder) {
    service.answerInTurn("video/query", {"first", "second"});
    service.answer("channel/queryepg", "general");
    // The condition wins over the plain answer on the same path only when channelcode is ch002;
    // ch001 falls through to "general".
    service.answerWhere("channel/queryepg", "channelcode", "ch002", "down", 503);

    EXPECT_EQ(get("video/query"), std::make_pair(200, std::string("first")));
    EXPECT_EQ(get("video/query"), std::make_pair(200, std::string("second")));
    // The last body of a queue is never removed, so a third request gets "second" again.
    EXPECT_EQ(get("video/query"), std::make_pair(200, std::string("second")));
    EXPECT_EQ(get("channel/queryepg?channelcode=ch001"), std::make_pair(200, std::string("general")));
    EXPECT_EQ(get("channel/queryepg?channelcode=ch002"), std::make_pair(503, std::string("down")));
    EXPECT_EQ(get("no/answer").first, 404);
    // This answer was registered by ScreenTest::SetUp, not by this test.
    EXPECT_EQ(get(kAccessTokenPath), std::make_pair(200, std::string("access_token=fresh-token")));

    httplib::Client client("127.0.0.1", service.port());
    ASSERT_TRUE(client.Post("/account/v1/login/", "user=a", "application/x-www-form-urlencoded"));

    EXPECT_EQ(service.count("video/query"), 3u);
    const std::vector<Request> epg = service.requests("channel/queryepg");
    ASSERT_EQ(epg.size(), 2u);
    EXPECT_EQ(epg[1].params.at("channelcode"), "ch002");
    // Unanswered paths are logged as well, so "no/answer" appears although it got a 404. The
    // comparison is exact: a request sent during set-up would break it.
    const std::vector<std::string> order = {"video/query",   "video/query",  "video/query",
                                            "channel/queryepg", "channel/queryepg", "no/answer",
                                            kAccessTokenPath,  "account/v1/login/"};
    EXPECT_EQ(service.paths(), order);
    // log() returns a temporary copy, so the last entry is copied out before that temporary goes
    // away.
    const Request login = service.log().back();
    EXPECT_EQ(login.method, "POST");
    EXPECT_EQ(login.body, "user=a");
}

TEST_F(ScreenFixtureTest, SteppingRunsAppTimeAndGivesUp) {
    const double start = appTime();
    runFor(1.0);
    // One second is 60 frames. Half a frame of tolerance absorbs rounding but catches a single
    // frame too many or too few.
    EXPECT_NEAR(appTime() - start, 1.0, kFrame / 2);

    int polls = 0;
    // polls is already 1 at the first check, so the condition never holds. It is checked before
    // each of the 5 steps and once after the last, which makes 6.
    EXPECT_FALSE(runUntil([&] { return ++polls < 0; }, 5));
    EXPECT_EQ(polls, 6);
    EXPECT_TRUE(runUntil([&] { return appTime() - start > 1.5; }));
}

TEST_F(ScreenFixtureTest, FindersSeeClassPictureAndTextAndSkipHiddenBranches) {
    stage::Node* shown = stage::Node::create();
    stage::Node* hidden = stage::Node::create();
    // Only the top of this branch is hidden. The nodes below it keep their own visible flag, so
    // the Shown counts prove that the walk prunes whole branches and doesn't just test single
    // nodes.
    hidden->setVisible(false);
    scene->addChild(shown);
    scene->addChild(hidden);
    shown->addChild(stage::Sprite::create("Below Base.png"));
    shown->addChild(stage::Label::create("頻道", "", 20));
    stage::Node* deep = stage::Node::create();
    hidden->addChild(deep);
    deep->addChild(stage::Sprite::create("Below Base.png"));
    deep->addChild(stage::Label::create("頻道", "", 20));
    deep->addChild(stage::Label::create("hidden only", "", 20));

    EXPECT_EQ(findAll<stage::Sprite>(scene.get()).size(), 2u);
    EXPECT_EQ(findAll<stage::Sprite>(scene.get(), Visibility::Shown).size(), 1u);
    EXPECT_EQ(findByPicture(scene.get(), "Below Base.png").size(), 2u);
    EXPECT_EQ(findByPicture(scene.get(), "Below Base.png", Visibility::Shown).size(), 1u);
    EXPECT_EQ(findByText(scene.get(), "頻道").size(), 2u);
    EXPECT_EQ(findText(scene.get(), "頻道", Visibility::Shown)->getParent(), shown);
    EXPECT_NE(findText(scene.get(), "hidden only"), nullptr);
    EXPECT_EQ(findText(scene.get(), "hidden only", Visibility::Shown), nullptr);
    EXPECT_EQ(textsOf(scene.get(), Visibility::Shown), std::vector<std::string>{"頻道"});
    EXPECT_EQ(findPicture(scene.get(), "nothing.png"), nullptr);
    EXPECT_EQ(childrenOf<stage::Label>(shown).size(), 1u);
    // Comparing pointers shows that the fixture's scene really is the running one and that both
    // searches reach the same label.
    EXPECT_EQ(inRunningScene<stage::Label>(Visibility::Shown), findText(shown, "頻道"));
    // tapNode reports only that it had a node to aim at; nothing here listens for the touch.
    EXPECT_TRUE(tapNode(shown));
    EXPECT_FALSE(tapNode(nullptr));
}

}  // namespace
}  // namespace screentest
