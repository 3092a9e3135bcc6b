// The window host's share of a core while a person drags the live channels, under a
// virtual X server: the app runs in its window in real time against vexo-demo-service,
// mouse events come through SDL's queue as the window's own would, and the process's CPU
// time over the drag is divided by the drag's length. Run once as the host presents
// (its window surface without SDL's OpenGL emulation) and once with that emulation on.
//
// Prints `FIGURE window_drag_cpu_percent` and `FIGURE window_drag_cpu_percent_gl_surface`.

#include <SDL.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "host/desktop/DesktopHost.h"
#include "host/desktop/SimOptions.h"
#include "host/desktop/Simulator.h"
#include "integration/calls/DemoServiceProcess.h"
#include "integration/process/ChildProcess.h"
#include "integration/process/VirtualDisplay.h"
#include "tests/bench/support/DemoSettings.h"

namespace {

using Clock = std::chrono::steady_clock;
// The start, on its pacing floor, takes about 7 s of real time in a window.
constexpr int kStartSeconds = 10;
constexpr double kDragSeconds = 4;
constexpr int kDragSteps = 240;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A mouse event in frame pixels: with no window named, SDL leaves the position as it is.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// In a child process: the app in its window, a person's taps and drag, the CPU share of
// the drag written to `out`.
[[noreturn]] void runChild(const std::string& settings, const std::string& writable, int out) {
    desktop::SimOptions options;
    options.config = settings;
    options.device = std::string(VEXO_SOURCE_ROOT) + "/config/device.json";
    options.resources = std::string(VEXO_SOURCE_ROOT) + "/Resources";
    options.writable = writable;
    options.frameWidth = 640;
    options.frameHeight = 1136;
    options.window = true;
    desktop::DesktopHost host;
    desktop::Simulator sim;
    std::string error;
    if (!host.configure(options, error) || (host.attach(sim), !host.start(options, error))) _exit(2);
    std::thread person([out] {
        pause(kStartSeconds);
        // The first-use hints go with a tap each.
        for (int i = 0; i < 2; ++i) {
            pushMouse(SDL_MOUSEBUTTONDOWN, 320, 568);
            pause(0.05);
            pushMouse(SDL_MOUSEBUTTONUP, 320, 568);
            pause(0.6);
        }
        // Back and forth across the carousel, a motion every frame.
        pushMouse(SDL_MOUSEBUTTONDOWN, 420, 236);
        const double cpu0 = cpuSeconds();
        const Clock::time_point t0 = Clock::now();
        for (int i = 1; i <= kDragSteps; ++i) {
            const int phase = i % 60;
            pushMouse(SDL_MOUSEMOTION, phase < 30 ? 420 - phase * 6 : 240 + (phase - 30) * 6, 236);
            std::this_thread::sleep_until(t0 + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(kDragSeconds * i / kDragSteps)));
        }
        const double cpu = cpuSeconds() - cpu0;
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        pushMouse(SDL_MOUSEBUTTONUP, 420, 236);
        const std::string line = std::to_string(wall > 0 ? cpu / wall * 100 : 0) + "\n";
        if (write(out, line.data(), line.size()) < 0) _exit(3);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    host.runWindow(sim);
    person.join();
    host.finish();
    _exit(0);
}

// The CPU share of the drag with SDL's OpenGL surface emulation on or off; negative when
// the run failed.
double dragCpuPercent(const std::string& display, const std::string& settings, const std::string& folder,
                      bool glSurface) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const std::string writable = folder + (glSurface ? "/writable-gl" : "/writable");
    mkdir(writable.c_str(), 0755);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", glSurface ? "1" : "0", 1);
        if (!freopen("/dev/null", "w", stdout)) _exit(4);
        runChild(settings, writable, fds[1]);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    std::string line;
    for (int round = 0; round < 600 && line.find('\n') == std::string::npos; ++round) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[64];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, std::size_t(n));
    }
    close(fds[0]);
    // A child that does not end by itself is stopped, not waited for.
    int status = 0;
    for (int round = 0; round < 100 && waitpid(pid, &status, WNOHANG) == 0; ++round) pause(0.1);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return line.empty() ? -1 : std::stod(line);
}

}  // namespace

int main() {
    char pattern[] = "/tmp/vexo-bench-window-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string folder = pattern;

    testproc::VirtualDisplay display;
    std::string error;
    if (!display.start(error)) {
        std::fprintf(stderr, "bench_window: no virtual display: %s\n", error.c_str());
        return 1;
    }

    calltest::DemoServiceProcess service;
    if (!service.start(folder + "/service.log", {}, error)) {
        std::fprintf(stderr, "bench_window: %s\n", error.c_str());
        return 1;
    }
    if (!benchsupport::writeDemoSettings(folder + "/settings.json", service.port())) return 1;

    const double plain = dragCpuPercent(display.name(), folder + "/settings.json", folder, false);
    const double gl = dragCpuPercent(display.name(), folder + "/settings.json", folder, true);
    std::system(("rm -rf '" + folder + "'").c_str());
    if (plain < 0 || gl < 0) {
        std::fprintf(stderr, "bench_window: a window run failed\n");
        return 1;
    }
    std::printf("FIGURE window_drag_cpu_percent %.1f %%\n", plain);
    std::printf("FIGURE window_drag_cpu_percent_gl_surface %.1f %%\n", gl);
    return 0;
}
