/*
 * Turns the command line into a SimOptions and holds the usage text that describes it. Parsing
 * goes over the arguments twice, first for a help request alone and then for the options in order,
 * and ends with the one rule that involves two options. Paths are stored as given without touching
 * the disk. Options not named keep the values the structure came with, and a failure can leave it
 * partly filled.
 */
#include "host/desktop/SimOptions.h"

#include <cstdio>
#include <cstring>

namespace desktop {

// The options, the default frame size and the other defaults are written out by hand here, so a
// change to the parser or to SimOptions has to be repeated in this text.
const char* simUsage() {
    return "usage: vexo-sim --config FILE [--device FILE] [--resources DIR] [--writable DIR]\n"
           "                [--script FILE|-] [--host-log FILE] [--app-log FILE] [--print-app-log]\n"
           "                [--frame WxH] [--window] [--shots DIR] [--show-secrets]\n"
           "       vexo-sim --layout FILE.xml [--script FILE|-] [--frame WxH] [--window]\n"
           "       vexo-sim --help\n"
           "\n"
           "  --config FILE     service settings (JSON)\n"
           "  --device FILE     answers to the device queries (JSON); absent members use the app's fallback\n"
           "  --resources DIR   resource root (default: the built-in Resources folder)\n"
           "  --writable DIR    the app's writable folder (default: a temporary folder, removed at exit)\n"
           "  --script FILE|-   commands to run, one a line; without one the app runs 5 s of app time\n"
           "  --host-log FILE   one JSON line per call between the app and the host; tokens and\n"
           "                    passwords in it are masked\n"
           "  --app-log FILE    the app's own log, repeated lines folded (default: a file in the\n"
           "                    run's temporary folder); the terminal gets only its warnings\n"
           "  --print-app-log   print where the app's log is written\n"
           "  --show-secrets    write tokens and passwords into the host log in clear (debugging only)\n"
           "  --frame WxH       frame size in pixels (default 640x1136)\n"
           "  --window          run in a window in real time (F12: screenshot, Esc: back, F1: menu)\n"
           "  --shots DIR       where F12 writes screenshots (default: the current folder)\n"
           "  --layout FILE.xml start with that layout file's scene instead of the app\n"
           "\n"
           "Exit status: 0 the script ran to its end, 1 a script line failed, 2 bad options or files.\n";
}

// The first pass lets help win over any mistake elsewhere on the line: "--bogus --help" succeeds
// with `help` set. The caller must look at `help` before using the other options, because none of
// them has been read in that case.
bool parseSimOptions(int argc, char** argv, SimOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            out.help = true;
            return true;
        }
    }
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the option and moves the loop's own `i` past it, so that the
        // value is not read as an option next. The value is taken whatever it looks like, which is
        // how "--script -" stores "-". A repeated option overwrites the earlier value.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = "missing value for " + arg;
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (arg == "--config") {
            if (!value(out.config)) return false;
        } else if (arg == "--device") {
            if (!value(out.device)) return false;
        } else if (arg == "--resources") {
            if (!value(out.resources)) return false;
        } else if (arg == "--writable") {
            if (!value(out.writable)) return false;
        } else if (arg == "--script") {
            if (!value(out.script)) return false;
        } else if (arg == "--host-log") {
            if (!value(out.hostLog)) return false;
        } else if (arg == "--app-log") {
            if (!value(out.appLog)) return false;
        } else if (arg == "--print-app-log") {
            out.printAppLog = true;
        } else if (arg == "--layout") {
            if (!value(out.layout)) return false;
        } else if (arg == "--shots") {
            if (!value(out.shots)) return false;
        } else if (arg == "--frame") {
            std::string size;
            if (!value(size)) return false;
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c is there to catch trailing text: "640x1136" fills exactly two fields,
            // "640x1136px" fills three and "640" only one, so the last two are refused. Each side
            // must lie between 1 and 8192.
            if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 || w > 8192 ||
                h > 8192) {
                error = "bad --frame " + size + " (expected WxH)";
                return false;
            }
            // Stored only after both sides have passed, so a refused size leaves the previous one
            // in place.
            out.frameWidth = w;
            out.frameHeight = h;
        } else if (arg == "--window") {
            out.window = true;
        } else if (arg == "--show-secrets") {
            out.showSecrets = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Tested after the loop so that the order of options does not matter. A layout file replaces
    // the app, and with it the need for service settings.
    if (out.config.empty() && out.layout.empty()) {
        error = "--config is required";
        return false;
    }
    return true;
}

}  // namespace desktop
