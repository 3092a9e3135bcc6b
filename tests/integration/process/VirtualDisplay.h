#pragma once
// An X server of the caller's own (Xvfb, no network), for the tests and benchmarks of the
// window host. It is stopped with this object.

#include <string>

#include "integration/process/ChildProcess.h"

namespace testproc {

class VirtualDisplay {
public:
    // Starts the server and waits, bounded, for it to name its display. False with the
    // reason when it cannot be started or names none.
    bool start(std::string& error);
    // The display, ":N", once started.
    const std::string& name() const { return name_; }

private:
    ChildProcess xvfb_;
    std::string name_;
};

}  // namespace testproc
