// The application's start as the host drives it: one nativeInit creates the app and runs
// the launch steps in their fixed order; a second one only rebuilds graphics state.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/AppEntry.h"
#include "Classes/screens/open/SceneOpen.h"
#include "Classes/VexoApp.h"
#include "Classes/data/DataBaseManager.h"
#include "engine/base/NotificationCenter.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

using namespace stage;

namespace {

// Builds the resource path from VEXO_SOURCE_DIR. With the variable unset it falls back to
// "./Resources", which resolves only when the test is started from the source root.
std::string resources() {
    const char* src = std::getenv("VEXO_SOURCE_DIR");
    return std::string(src ? src : ".") + "/Resources";
}

}  // namespace

TEST(AppStart, FirstInitRunsTheLaunchInOrderAndShowsTheSplash) {
    FileUtils::getInstance().setResourceRoot(resources());
    const char* src = std::getenv("VEXO_SOURCE_DIR");
    // The last argument 1 makes setenv replace a VEXO_CONFIG already present in the environment,
    // so the launch reads the demo configuration on every machine.
    setenv("VEXO_CONFIG", (std::string(src ? src : ".") + "/config/demo.json").c_str(), 1);
    std::vector<std::string> steps;
    std::vector<std::string> searchPathsAtLoad;
    bool managerSetBeforeCache = false;
    // The lambda holds references to this test's locals, so it has to be uninstalled before the
    // test returns; the last line does that.
    VexoApp::setLaunchObserver([&](const std::string& step) {
        steps.push_back(step);
        // Sampled while the step is being reported: a check after the launch would see the pointer
        // set whichever came first.
        if (step == "ApiBaseTaskHelper::InitCacheInfo") managerSetBeforeCache = DataBaseManager::s_DataBaseManager;
        if (step == "LoadFromFile") searchPathsAtLoad = FileUtils::getInstance().getSearchPaths();
    });
    // No view may exist yet, otherwise the non-null check after the launch would prove nothing.
    // The test therefore needs a process in which the app has not been started.
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), nullptr);
    VexoNativeInit(640, 1136);

    // Comparing whole vectors pins order and count together: a missing, repeated or additional
    // step fails as well as a swapped one.
    EXPECT_EQ(steps, (std::vector<std::string>{"ServiceSettings::load", "DataManager::Initialize", "GAIManager::Initialize",
                                               "Player::Initialize", "Facebook::Initialize", "logs off",
                                               "ApiBaseTaskHelper::InitCacheInfo", "checkTomorrow",
                                               "addSearchPath", "LoadFromFile",
                                               "PushNotification::ServiceRegister", "runWithScene"}));
    EXPECT_TRUE(managerSetBeforeCache);
    // The resource folder is searched by the time the project file loads.
    ASSERT_EQ(searchPathsAtLoad.size(), 1u);
    // Only a part of the path is matched, because its beginning depends on VEXO_SOURCE_DIR. The
    // folder name carries the same 640 by 1136 that was passed to the init call.
    EXPECT_NE(searchPathsAtLoad[0].find("Vexo640x1136"), std::string::npos);
    Application* app = Application::getInstance();
    ASSERT_NE(app, nullptr);
    EXPECT_NE(Director::getInstance()->getOpenGLView(), nullptr);
    EXPECT_EQ(GLView::getInstance()->getDesignResolutionSize(), Size(640, 1136));
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60);

    // One turn of the loop runs before the running scene is read.
    Director::getInstance()->mainLoop(1.f / 60);
    Scene* running = Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(running->getChildrenCount(), 1u);
    auto* open = dynamic_cast<SceneOpen*>(running->getChildren()[0]);
    ASSERT_NE(open, nullptr);
    Sprite* splash = nullptr;
    for (Node* child : open->getChildren()) {
        if (auto* s = dynamic_cast<Sprite*>(child); s && s->getFileName() == "open_iPhone5.png") splash = s;
    }
    ASSERT_NE(splash, nullptr);
    // The centre of the design area: 640 / 2 = 320 and 1136 / 2 = 568.
    EXPECT_EQ(splash->getPosition(), Point(320, 568));

    // The host recreated its surface.
    steps.clear();
    int foreground = 0;
    NotificationCenter::getInstance().addObserver(nullptr, "event_come_to_foreground", [&](Ref*) { ++foreground; });
    VexoNativeInit(640, 1136);
    Director::getInstance()->mainLoop(1.f / 60);
    // The list was emptied before the second init, so a single launch step run again would show
    // here. The pointer comparisons below then show that app and scene were kept, not rebuilt as
    // equals.
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(foreground, 1);
    EXPECT_EQ(Application::getInstance(), app);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), running);
    NotificationCenter::getInstance().removeAllObservers(nullptr);
    // Without this the observer would outlive the vectors it refers to.
    VexoApp::setLaunchObserver(nullptr);
}
