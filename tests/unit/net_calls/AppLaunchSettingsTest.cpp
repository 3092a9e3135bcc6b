// The launch stops before anything else when the service settings cannot be loaded.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "Classes/VexoApp.h"
#include "Classes/data/DataBaseManager.h"
#include "Classes/net/ServiceSettings.h"
#include "engine/director/Director.h"

namespace {

TEST(AppLaunchSettings, WithoutSettingsTheLaunchStopsFirst) {
    // Settings loaded by an earlier test and a path from the environment would both let the launch
    // go on, so both are cleared.
    ServiceSettings::reset();
    unsetenv(ServiceSettings::kEnvironmentVariable);
    std::vector<std::string> steps;
    VexoApp::setLaunchObserver([&](const std::string& step) { steps.push_back(step); });
    {
        VexoApp app;
        EXPECT_FALSE(app.run());
    }
    // The observer refers to the local steps, so it is taken out before they go away.
    VexoApp::setLaunchObserver(nullptr);
    EXPECT_EQ(steps, std::vector<std::string>{"ServiceSettings::load"});
    EXPECT_EQ(DataBaseManager::s_DataBaseManager, nullptr);
    EXPECT_EQ(stage::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_FALSE(ServiceSettings::isLoaded());
}

}  // namespace
