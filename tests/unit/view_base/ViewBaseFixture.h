#pragma once
// The view tests' world, the shared screen-test world in two sizes.
//
// ViewTest: the world as it is, for views that send nothing.
// FetchTest: the service stand-in also answers every path the shared fetches use, from
// the fixtures under tests/fixtures/data_manager, and the host records push-group
// changes.

#include <string>
#include <utility>
#include <vector>

#include "Classes/SceneBase.h"
#include "unit/screens/ScreenTest.h"

namespace viewtest {

// The shared world: the service stand-in, frames in app time, touches, node finders.
using namespace screentest;

// The text of a file under tests/fixtures/data_manager.
std::string fixtureText(const std::string& name);

// A view that counts its hooks.
class ProbeView : public SceneBase {
public:
    static ProbeView* create();
    void checkViewData() override { ++checks; }
    void doApiResultDone() override { ++resultsDone; }
    void toggleCallback(stage::Ref* sender) override { toggled.push_back(sender); }
    void topLayerLeftButtonCallback(stage::Ref* sender, stage::ControlEvent) override { left.push_back(sender); }
    void topLayerRightButtonCallback(stage::Ref* sender, stage::ControlEvent) override { right.push_back(sender); }

    int checks = 0;
    int resultsDone = 0;
    std::vector<stage::Ref*> toggled, left, right;

protected:
    ProbeView() = default;
};

using ViewTest = screentest::ScreenTest;

class FetchTest : public ViewTest {
protected:
    void SetUp() override;

    // A view standing directly in the running scene.
    ProbeView* viewInScene();
    // Two channels in the data manager's list, as a loaded channel list leaves them.
    void loadTwoChannels();

    // (group, opt) of every push-group change the host was asked for.
    std::vector<std::pair<std::string, std::string>> pushGroups;
};

}  // namespace viewtest
