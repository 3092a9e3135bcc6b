#pragma once
// The desktop host: answers the Java host's methods in C++ from the device file, records
// every call in the host log, prepares the folders and starts the app.

#include <fstream>
#include <memory>
#include <string>

#include "host/desktop/SimOptions.h"

namespace desktop {

class Simulator;

class DesktopHost {
public:
    DesktopHost();
    ~DesktopHost();

    // Reads the device file, opens the host log, sets the resource and writable folders.
    bool configure(const SimOptions& options, std::string& error);
    // Connects the simulator's network wait, screenshots and alert answers.
    void attach(Simulator& sim);
    // Starts the app (or the layout scene) with the frame size.
    bool start(const SimOptions& options, std::string& error);
    // Window mode: runs until the window closes; returns the exit status.
    int runWindow(Simulator& sim);
    void finish();

private:
    bool startLayout(const SimOptions& options, std::string& error);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace desktop
