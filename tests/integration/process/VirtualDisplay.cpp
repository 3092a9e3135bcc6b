/*
 * Starts an Xvfb child with the write end of a pipe as its descriptor 3, reads the display number
 * from the other end up to a newline or end of file, and keeps it as a name: "99" becomes ":99".
 */
#include "integration/process/VirtualDisplay.h"

#include <poll.h>
#include <unistd.h>

namespace testproc {

bool VirtualDisplay::start(std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = "cannot make a pipe";
        return false;
    }
    SpawnOptions reportsOn3;
    reportsOn3.fds = {{fds[1], 3}};
    const bool started =
        xvfb_.start({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, reportsOn3, error);
    // The child has its own copy by now. With this one left open, a server that exits early would
    // not show as end of file on the read end.
    close(fds[1]);
    // Xvfb writes its display number once it is ready; a bounded wait for it.
    std::string number;
    for (int round = 0; started && round < 300; ++round) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (!started) return false;
    if (number.empty()) {
        error = "Xvfb named no display";
        return false;
    }
    name_ = ":" + number;
    return true;
}

}  // namespace testproc
