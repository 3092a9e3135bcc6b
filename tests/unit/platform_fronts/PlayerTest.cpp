// The player front: play requests and the player view reach the host; the "player gone"
// answer reaches the stored target only while it lives.

#include <gtest/gtest.h>

#include "Classes/platform/FrontNatives.h"
#include "Classes/platform/PlayParameterRecord.h"
#include "Classes/platform/Player.h"
#include "engine/base/RefPtr.h"
#include "unit/platform_fronts/FrontsFixture.h"

using fronts::FrontsTest;

namespace {

// Counts its callbacks separately, so a test can tell which of two stored member functions ran.
class GoneTarget : public stage::Ref {
public:
    // The release gives up the reference that came with new, leaving the RefPtr as the owner.
    // Without it the target would outlive its scope and the test with a dead target could not
    // work.
    static stage::RefPtr<GoneTarget> make() {
        stage::RefPtr<GoneTarget> target(new GoneTarget());
        target->release();
        return target;
    }
    void onGone() { ++calls; }
    void onGoneAgain() { ++otherCalls; }
    int calls = 0;
    int otherCalls = 0;
};

}  // namespace

class PlayerTest : public FrontsTest {
protected:
    void TearDown() override {
        // The stored target and callback do not belong to the fixture and would carry over into
        // the next test. They are cleared while the host is still installed; the cast selects the
        // overload that takes a plain Ref.
        setPlayerGoneInAndroid(static_cast<stage::Ref*>(nullptr), nullptr);
        FrontsTest::TearDown();
    }
    // Constructing the front makes it the one GetSingleton returns.
    Player player;
};

TEST_F(PlayerTest, NothingReachesTheHostBeforeInitialize) {
    EXPECT_EQ(Player::GetSingleton(), &player);
    EXPECT_FALSE(player.hasImplementation());
    player.doPlay("{}");
    player.setPlayerViewVisible(true);
    EXPECT_TRUE(records.empty());
}

TEST_F(PlayerTest, PlayAndViewVisibilityGoToTheHost) {
    ASSERT_TRUE(player.Initialize());
    std::string record = PlayParameterRecord::catalogue().setVideo("v1", "電影").toStyledString();
    player.doPlay(record);
    player.setPlayerViewVisible(true);
    player.setPlayerViewVisible(false);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].method, "playVideo");
    EXPECT_EQ(records[0].signature, "(Ljava/lang/String;)V");
    // The record must cross the bridge byte for byte, UTF-8 title included.
    EXPECT_EQ(records[0].args.at(0).asString(), record);
    EXPECT_TRUE(records[0].found);
    EXPECT_EQ(fronts::FrontsTest::line(records[1]), "setPlayerViewVisible[true]");
    EXPECT_EQ(fronts::FrontsTest::line(records[2]), "setPlayerViewVisible[false]");

    // Initialize again replaces the implementation; Finalize drops it.
    ASSERT_TRUE(player.Initialize());
    player.Finalize();
    player.doPlay(record);
    EXPECT_EQ(records.size(), 3u);
}

// Player is never initialised here: the request and its answer work without an implementation. The
// test plays the host's part by calling the native function itself.
TEST_F(PlayerTest, PlayerGoneAnswerRunsTheStoredCallbackOfALiveTarget) {
    auto target = GoneTarget::make();
    setPlayerGoneInAndroid(target.get(), &GoneTarget::onGone);
    EXPECT_EQ(lines(), std::vector<std::string>{"setPlayerGone[]"});

    FrontNatives::setPlayerGoneDone();
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(records.back().direction, HostCallRecord::Direction::ToNative);
    EXPECT_EQ(records.back().classPath, "com/quorvane/vexo_kelm_app/Portal");
    EXPECT_EQ(fronts::FrontsTest::line(records.back()), "nativeSetPlayerGoneDone[]");

    // A later request replaces the pair.
    setPlayerGoneInAndroid(target.get(), &GoneTarget::onGoneAgain);
    FrontNatives::setPlayerGoneDone();
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(target->otherCalls, 1);
}

TEST_F(PlayerTest, PlayerGoneAnswerAfterTheTargetDiedCallsNothing) {
    FrontNatives::setPlayerGoneDone();  // nothing stored yet
    int calls = 0;
    {
        auto target = GoneTarget::make();
        // The callback counts in a local variable because the target is gone when the answer
        // arrives and could not be asked.
        setPlayerGoneInAndroid(static_cast<stage::Ref*>(target.get()),
                               [&calls](stage::Ref*) { ++calls; });
    }
    FrontNatives::setPlayerGoneDone();
    EXPECT_EQ(calls, 0);
    // Both answers crossed the bridge and were recorded; only the callback was withheld.
    EXPECT_EQ(callsOf("nativeSetPlayerGoneDone").size(), 2u);
}

// clear() takes away the handlers that SetUp installed. Initialize still succeeds, and the calls
// are recorded with found unset, which line() shows as " missing".
TEST_F(PlayerTest, HostWithoutPlayerMethodsLeavesTheCallsWithoutEffect) {
    host->clear();
    ASSERT_TRUE(player.Initialize());
    player.doPlay("{}");
    player.setPlayerViewVisible(true);
    EXPECT_EQ(lines(), (std::vector<std::string>{"playVideo[\"{}\"] missing", "setPlayerViewVisible[true] missing"}));
}
