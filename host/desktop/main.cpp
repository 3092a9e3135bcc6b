// vexo-sim: runs the app on the desktop, headless in app time or in a window, driven by a
// script, with the host's methods answered in C++.

#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>

#include "host/desktop/AppLog.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/ScriptRunner.h"
#include "host/desktop/SimFileChecks.h"
#include "host/desktop/SimOptions.h"
#include "host/desktop/Simulator.h"
#include "host/desktop/StopAtWrite.h"
#include "host/desktop/TemporaryFolder.h"

int main(int argc, char** argv) {
    // Lines such as a screenshot's path reach a pipe or a log as they are printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The app has two threads (its own and the answer worker): one more malloc arena is
    // all they need. Blocks from 64 KB up (answer bodies, file contents, pictures) are
    // mapped on their own, so that each goes back to the system when freed, and free
    // memory at the top of the heap is returned from 128 KB.
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);

    desktop::SimOptions options;
    std::string error;
    if (!desktop::parseSimOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "vexo-sim: %s\n%s", error.c_str(), desktop::simUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(desktop::simUsage(), stdout);
        return 0;
    }
    if (!desktop::checkSimFiles(options, error)) {
        std::fprintf(stderr, "vexo-sim: %s\n", error.c_str());
        return 2;
    }
    if (options.resources.empty()) options.resources = VEXO_DEFAULT_RESOURCES;
    // From before the temporary folder exists: interrupted, the run still leaves through
    // here (at once, or at its next frame), so the folder goes too.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, desktop::Simulator::stopFromSignal);
    desktop::installStopAtWrite();
    // Declared before everything that writes into it, so it goes last.
    std::optional<desktop::TemporaryFolder> temporary;
    if (options.writable.empty()) {
        temporary.emplace("vexo-sim-");
        options.writable = temporary->path();
    }
    if (options.writable.empty()) {
        std::fprintf(stderr, "vexo-sim: cannot create a writable folder\n");
        return 2;
    }
    // The app's log: the file named, or one in the run's temporary folder (a folder of its
    // own when --writable names the app's).
    std::optional<desktop::TemporaryFolder> logFolder;
    if (options.appLog.empty()) {
        if (temporary) {
            options.appLog = temporary->path() + "/app.log";
        } else {
            logFolder.emplace("vexo-sim-log-");
            if (!logFolder->path().empty()) options.appLog = logFolder->path() + "/app.log";
        }
    }
    desktop::AppLog appLog;
    if (!appLog.open(options.appLog, error)) {
        std::fprintf(stderr, "vexo-sim: %s\n", error.c_str());
        return 2;
    }
    appLog.install([](const std::string& line) { std::fputs(line.c_str(), stderr); });
    if (options.printAppLog) std::printf("app log: %s\n", appLog.path().c_str());

    std::ifstream scriptFile;
    if (!options.script.empty() && options.script != "-") {
        scriptFile.open(options.script);
        if (!scriptFile) {
            std::fprintf(stderr, "vexo-sim: cannot read script %s\n", options.script.c_str());
            return 2;
        }
    }

    desktop::DesktopHost host;
    if (!host.configure(options, error)) {
        std::fprintf(stderr, "vexo-sim: %s\n", error.c_str());
        return 2;
    }
    desktop::Simulator sim;
    host.attach(sim);
    // Each frame's repeats reach the log with it.
    sim.setFrameHook([hostHook = sim.frameHook(), &appLog] {
        if (hostHook) hostHook();
        appLog.noteRepeats();
    });
    if (!host.start(options, error)) {
        std::fprintf(stderr, "vexo-sim: %s\n", error.c_str());
        return 2;
    }

    if (desktop::Simulator::stopSignal()) {
        host.finish();
        return 128 + desktop::Simulator::stopSignal();
    }
    if (options.window) {
        const int status = host.runWindow(sim);
        host.finish();
        return desktop::Simulator::stopSignal() ? 128 + desktop::Simulator::stopSignal() : status;
    }

    desktop::ScriptResult result;
    if (options.script.empty()) {
        sim.runFor(5);
    } else if (options.script == "-") {
        result = desktop::runScript(std::cin, sim);
    } else {
        result = desktop::runScript(scriptFile, sim);
    }
    host.finish();
    if (const int signal = desktop::Simulator::stopSignal()) {
        std::fprintf(stderr, "vexo-sim: stopped by signal %d\n", signal);
        return 128 + signal;
    }
    if (!result.ok) {
        std::fprintf(stderr, "vexo-sim: %s\n", result.message.c_str());
        return 1;
    }
    return 0;
}
