#include "host/desktop/StopAtWrite.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/io/FileUtils.h"

namespace desktop {

namespace {

// The exit status of a process stopped this way, unlike any the host gives otherwise.
constexpr int kStoppedStatus = 86;

}  // namespace

void installStopAtWrite() {
    const char* value = std::getenv("VEXO_SIM_STOP_AT_WRITE");
    if (!value || !*value) return;
    const long stopAt = std::strtol(value, nullptr, 10);
    if (stopAt <= 0) return;
    stage::FileUtils::setWriteFaultHook([stopAt, count = 0L](const std::string& path, std::size_t size) mutable {
        ++count;
        if (count < stopAt) {
            std::fprintf(stderr, "write %ld: %s\n", count, path.c_str());
            return size;
        }
        std::fprintf(stderr, "vexo-sim: stopped at write %ld: %s\n", count, path.c_str());
        std::fflush(stderr);
        // No clean-up of any kind, as after a kill.
        ::_exit(kStoppedStatus);
    });
}

}  // namespace desktop
