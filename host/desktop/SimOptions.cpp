#include "host/desktop/SimOptions.h"

#include <cstdio>
#include <cstring>

namespace desktop {

const char* simUsage() {
    return "usage: vexo-sim --config FILE [--device FILE] [--resources DIR] [--writable DIR]\n"
           "                [--script FILE|-] [--host-log FILE] [--frame WxH] [--window] [--layout FILE.xml]\n";
}

bool parseSimOptions(int argc, char** argv, SimOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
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
        } else if (arg == "--layout") {
            if (!value(out.layout)) return false;
        } else if (arg == "--frame") {
            std::string size;
            if (!value(size)) return false;
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 || w > 8192 ||
                h > 8192) {
                error = "bad --frame " + size + " (expected WxH)";
                return false;
            }
            out.frameWidth = w;
            out.frameHeight = h;
        } else if (arg == "--window") {
            out.window = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (out.config.empty() && out.layout.empty()) {
        error = "--config is required";
        return false;
    }
    return true;
}

}  // namespace desktop
