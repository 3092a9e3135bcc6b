#pragma once
// The live view's world: the shared screen-test world with a data manager filled through
// its own handlers from the fixtures under tests/fixtures/live_view, and the service
// stand-in answering stream, token and logo requests.
//
// The view stands in a TestFrame, a main frame of its own that records what the view
// asks of it.

#include <json/value.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/SceneBase.h"
#include "Classes/MainFrame.h"
#include "Classes/screens/live/VexoNewLiveScene.h"
#include "unit/screens/ScreenTest.h"

namespace livetest {

// The shared world: the service stand-in, frames in app time, touches, node finders.
using namespace screentest;

constexpr const char* kGuideDate = "20240315";

// The text of a file under tests/fixtures/live_view.
std::string fixtureText(const std::string& name);
Json::Value fixtureJson(const std::string& name);

// A main frame that records what its view asks for.
class TestFrame : public SceneBase, public MainFrame {
public:
    static TestFrame* create();

    void OpenLoadingBox(bool show) override;
    // Shows the box and keeps `cancel`, which giveUp() runs as a tap on the box would.
    void OpenCancellableLoadingBox(std::function<void()> cancel) override;
    void giveUp();
    void OpenInstroLive(bool show) override;
    void OpenInstroMenu(bool) override {}
    void setEdit(bool) override {}
    void showSubMenu() override {}
    void hideAllSubMenu() override {}
    void updateMenuManager() override {}

    bool isLoadingBoxShown() const;
    bool isInstructionShown() const;

    std::vector<bool> loadingCalls;
    std::vector<bool> instructionCalls;
    std::function<void()> cancel;

protected:
    TestFrame() = default;
};

class LiveViewTest : public screentest::ScreenTest {
protected:
    static constexpr const char* kStreamPath = "streaming/queryurl";
    static constexpr const char* kImagePath = "image/resize";

    void SetUp() override;
    void TearDown() override;

    // The first `count` channels of the fixture list, each with a guide for today
    // (alternately the morning and the evening guide), filed by the data manager's own
    // handlers. With `tagNames` programme names start with the channel's code.
    void loadChannels(int count, bool tagNames = true);
    // A frame in the running scene holding a new live view; the view has entered.
    VexoNewLiveScene* enterView();
    // Marks the first-use overlay as dismissed.
    static void dismissInstruction();

    // Enough frames for every ball to reach its place.
    void settle();
    // A slow drag: moves in steps of `step` points, letting the balls settle after each.
    void slowDrag(stage::Point from, float dx, float stepSize);
    // The front ball's centre in window coordinates.
    stage::Point frontBallCentre(VexoNewLiveScene* view) const;

    stage::RefPtr<TestFrame> frame;
};

// The play request's record, parsed; null when it does not parse.
inline Json::Value parseRecord(const std::string& text) { return screentest::parseJson(text); }

}  // namespace livetest
