// Pictures of the live view, written into the build folder to be looked at.

#include "Classes/net/CCResourceLoader.h"
#include "engine/render/Renderer.h"
#include "unit/live_view/LiveViewFixture.h"

namespace livetest {
namespace {

// Brings the live view into a few fixed states and saves a PNG of each. No picture is compared
// with a stored one: the checks cover building the view, the logo answers and the saving.
class ScreenshotTest : public LiveViewTest {
protected:
    void SetUp() override {
        LiveViewTest::SetUp();
        // Labels made from here on have their real size.
        renderer = std::make_unique<stage::Renderer>();
    }
    void TearDown() override {
        // The reverse of SetUp(): the renderer goes before the base class takes down the world it
        // draws.
        renderer.reset();
        LiveViewTest::TearDown();
    }
    void shot(const std::string& name) {
        EXPECT_TRUE(renderer->saveRunningSceneToPNG(buildDir() + "/" + name)) << name;
    }
    // Until every logo download has been answered.
    void waitForLogos() {
        ASSERT_TRUE(runUntil([] { return CCResourceLoader::GetDownloadCount() == 0; }));
        // One more frame after the last answer, before the picture is taken.
        step();
    }
    std::unique_ptr<stage::Renderer> renderer;
};

TEST_F(ScreenshotTest, FirstEntryWithTheOverlay) {
    // False leaves the channel codes out of the programme names, so the pictures show plain
    // titles.
    loadChannels(16, false);
    ASSERT_NE(enterView(), nullptr);
    waitForLogos();
    shot("live_view_first_entry.png");
}

TEST_F(ScreenshotTest, SixteenChannelsTurnedTwice) {
    dismissInstruction();
    loadChannels(16, false);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    waitForLogos();
    shot("live_view_16_channels.png");
    const stage::Point front = frontBallCentre(view);
    slowDrag(stage::Point(front.x, front.y + 200), -100, 10);
    ASSERT_EQ(view->getCurrentChannelIndex(), 2);
    // Waits again, since turning can bring up balls whose logos are still to be loaded.
    waitForLogos();
    shot("live_view_16_channels_turned.png");
}

TEST_F(ScreenshotTest, FiveChannels) {
    dismissInstruction();
    loadChannels(5, false);
    ASSERT_NE(enterView(), nullptr);
    waitForLogos();
    shot("live_view_5_channels.png");
}

TEST_F(ScreenshotTest, PressedFrontBall) {
    dismissInstruction();
    loadChannels(14, false);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    waitForLogos();
    touchDown(frontBallCentre(view));
    shot("live_view_pressed.png");
    // Lifts the finger in the corner, off the ball, so the touch ends without being a tap on it.
    touchUp(stage::Point(5, 5));
}

}  // namespace
}  // namespace livetest
