#pragma once
// The application base: holds the layout project file and applies its options, and
// pauses and resumes the engine with the host.

#include <string>

#include "Classes/toolkit/FTinyXML.h"
#include "engine/director/Application.h"

class FBaseApp : public stage::Application {
public:
    ~FBaseApp() override = default;

    bool applicationDidFinishLaunching() override = 0;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Loads the project file `name` (found through the search paths) and applies its
    // design resolution and frame rate. A missing or broken file gives 60 frames per
    // second and leaves the design resolution as it was.
    void LoadFromFile(const std::string& name);

protected:
    FBaseApp() = default;

    FTinyXML xml;
};
