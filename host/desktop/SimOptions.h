#pragma once
// Command-line options of vexo-sim.

#include <string>

namespace desktop {

struct SimOptions {
    std::string config;       // service settings file (required unless --layout)
    std::string device;       // device answers; absent members make host methods missing
    std::string resources;    // resource root; default: the built-in Resources folder
    std::string writable;     // writable folder; default: a fresh temporary folder
    std::string script;       // script file, "-" for stdin; none: run 5 s of app time
    std::string hostLog;      // one JSON line per host call
    std::string appLog;       // the app's own log; default: a file in the run's temporary folder
    bool printAppLog = false;  // --print-app-log: say where the app's log is written
    std::string layout;       // start with this layout file's scene instead of the app
    std::string shots;        // where F12 writes window screenshots; default: the current folder
    int frameWidth = 640;
    int frameHeight = 1136;
    bool window = false;
    bool showSecrets = false;  // --show-secrets: tokens and passwords in clear in the host log
    bool help = false;  // --help: print the usage and stop
};

// Parses argv; on failure returns false with a message in `error`. `--help` anywhere
// succeeds with `help` set and the other options unchecked.
bool parseSimOptions(int argc, char** argv, SimOptions& out, std::string& error);
const char* simUsage();

}  // namespace desktop
