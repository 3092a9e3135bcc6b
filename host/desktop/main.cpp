// vexo-sim: runs the app on the desktop, headless in app time or in a window, driven by a
// script, with the host's methods answered in C++.

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "Classes/AppEntry.h"
#include "engine/io/FileUtils.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/ScriptRunner.h"
#include "host/desktop/SimOptions.h"
#include "host/desktop/Simulator.h"

namespace {

std::string freshTemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vexo-sim-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    desktop::SimOptions options;
    std::string error;
    if (!desktop::parseSimOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "vexo-sim: %s\n%s", error.c_str(), desktop::simUsage());
        return 2;
    }
    if (options.resources.empty()) options.resources = VEXO_DEFAULT_RESOURCES;
    if (options.writable.empty()) options.writable = freshTemporaryFolder();
    if (options.writable.empty()) {
        std::fprintf(stderr, "vexo-sim: cannot create a writable folder\n");
        return 2;
    }

    desktop::DesktopHost host;
    if (!host.configure(options, error)) {
        std::fprintf(stderr, "vexo-sim: %s\n", error.c_str());
        return 2;
    }
    desktop::Simulator sim;
    host.attach(sim);
    if (!host.start(options, error)) {
        std::fprintf(stderr, "vexo-sim: %s\n", error.c_str());
        return 2;
    }

    if (options.window) return host.runWindow(sim);

    desktop::ScriptResult result;
    if (options.script.empty()) {
        sim.runFor(5);
    } else if (options.script == "-") {
        result = desktop::runScript(std::cin, sim);
    } else {
        std::ifstream script(options.script);
        if (!script) {
            std::fprintf(stderr, "vexo-sim: cannot read script %s\n", options.script.c_str());
            return 2;
        }
        result = desktop::runScript(script, sim);
    }
    host.finish();
    if (!result.ok) {
        std::fprintf(stderr, "vexo-sim: %s\n", result.message.c_str());
        return 1;
    }
    return 0;
}
