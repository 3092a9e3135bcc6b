#include "host/desktop/StopAtWrite.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/io/FileUtils.h"

namespace desktop {

namespace {

// The exit status of a process stopped this way, unlike any the host gives otherwise.
constexpr int kStoppedStatus = 86;

// Counts writes and steps together; true when this one is where the process stops.
bool reached(long& count, long stopAt, const char* kind, const std::string& what) {
    ++count;
    if (count < stopAt) {
        std::fprintf(stderr, "%s %ld: %s\n", kind, count, what.c_str());
        return false;
    }
    std::fprintf(stderr, "vexo-sim: stopped at %s %ld: %s\n", kind, count, what.c_str());
    std::fflush(stderr);
    return true;
}

}  // namespace

void installStopAtWrite() {
    const char* value = std::getenv("VEXO_SIM_STOP_AT_WRITE");
    if (!value || !*value) return;
    const long stopAt = std::strtol(value, nullptr, 10);
    if (stopAt <= 0) return;
    auto count = std::make_shared<long>(0);
    // No clean-up of any kind when it stops, as after a kill.
    stage::FileUtils::setWriteFaultHook([stopAt, count](const std::string& path, std::size_t size) {
        if (reached(*count, stopAt, "write", path)) ::_exit(kStoppedStatus);
        return size;
    });
    stage::FileUtils::setStepHook([stopAt, count](const std::string& step, const std::string& path) {
        if (reached(*count, stopAt, "step", step + " " + path)) ::_exit(kStoppedStatus);
    });
}

}  // namespace desktop
