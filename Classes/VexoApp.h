#pragma once
// The application: owns the long-lived managers and runs the launch sequence.

#include <functional>
#include <string>

#include "Classes/FBaseApp.h"
#include "Classes/data/DataManager.h"
#include "Classes/platform/Facebook.h"
#include "Classes/platform/GAIManager.h"
#include "Classes/platform/Player.h"

class VexoApp : public FBaseApp {
public:
    VexoApp() = default;
    ~VexoApp() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationWillEnterForeground() override;

    // The resource folder of this edition.
    std::string GetResourcePath() const { return "Vexo640x1136"; }
    void RunWithScene() {}

    // Reports each launch step by name as it runs (for tests of the launch order).
    static void setLaunchObserver(std::function<void(const std::string& step)> observer);

private:
    // Destroyed in reverse order: sharing, player, analytics, data.
    DataManager m_dataManager;
    GAIManager m_gaiManager;
    Player m_player;
    Facebook m_facebook;
};
