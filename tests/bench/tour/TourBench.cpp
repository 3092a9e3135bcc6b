// Every frame of a scripted tour of the app against vexo-demo-service, in process and in
// app time, as a window would show it: the demo tour (drags on the channel carousel, the
// back fade, answers and posters arriving) with a scroll of a poster grid added. A
// frame's time is the main thread's work on it (the app's step and, when the frame was
// damaged, its drawing), without the host's waits for the network.
//
// Prints `FIGURE tour_frame_p99_ms`, `FIGURE tour_frame_max_ms`, `FIGURE tour_frame_median_ms`
// and `FIGURE tour_frames`.

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/ScriptRunner.h"
#include "host/desktop/SimOptions.h"
#include "host/desktop/Simulator.h"
#include "integration/calls/DemoServiceProcess.h"
#include "bench/support/DemoSettings.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The demo tour without its screenshots and tree dumps (work between frames that a
// person's frames never do), with a scroll of the genre grid after it is shown.
std::string tourScript() {
    std::istringstream tour(benchsupport::slurp(std::string(VEXO_SOURCE_ROOT) + "/tools/demo-tour.txt"));
    std::string out;
    for (std::string line; std::getline(tour, line);) {
        if (line.rfind("shot ", 0) == 0) {
            if (line.find("12-genre") != std::string::npos) out += "drag 320 800 320 300 0.6 12\nwait 1\n";
            continue;
        }
        if (line.rfind("tree ", 0) == 0) continue;
        out += line + "\n";
    }
    return out;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t at = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
    return v[at];
}

}  // namespace

int main() {
    char pattern[] = "/tmp/vexo-bench-tour-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string folder = pattern;
    calltest::DemoServiceProcess service;
    std::string error;
    if (!service.start(folder + "/service.log", {}, error)) {
        std::fprintf(stderr, "bench_tour: %s\n", error.c_str());
        return 1;
    }
    if (!benchsupport::writeDemoSettings(folder + "/settings.json", service.port())) return 1;

    desktop::SimOptions options;
    options.config = folder + "/settings.json";
    options.device = std::string(VEXO_SOURCE_ROOT) + "/config/device.json";
    options.resources = std::string(VEXO_SOURCE_ROOT) + "/Resources";
    options.writable = folder + "/writable";
    options.frameWidth = 640;
    options.frameHeight = 1136;
    mkdir(options.writable.c_str(), 0755);

    desktop::DesktopHost host;
    desktop::Simulator sim;
    if (!host.configure(options, error)) {
        std::fprintf(stderr, "bench_tour: %s\n", error.c_str());
        return 1;
    }
    host.attach(sim);
    if (!host.start(options, error)) {
        std::fprintf(stderr, "bench_tour: %s\n", error.c_str());
        return 1;
    }

    // The host's waits for the network are not the app's work: they are taken out.
    Clock::duration waited{};
    const desktop::Simulator::NetworkWait hostWait = sim.networkWait();
    sim.setNetworkWait([&](int ms) {
        const Clock::time_point t0 = Clock::now();
        if (hostWait) hostWait(ms);
        waited += Clock::now() - t0;
    });
    stage::Renderer renderer;
    stage::Canvas canvas;
    stage::Director* director = stage::Director::getInstance();
    std::vector<double> frames;
    std::vector<double> frameTimes;
    Clock::time_point last = Clock::now();
    const std::function<void()> hostHook = sim.frameHook();
    sim.setFrameHook([&] {
        if (hostHook) hostHook();
        if (director->takeFrameDamage()) renderer.renderRunningScene(canvas);
        const Clock::time_point now = Clock::now();
        frames.push_back(seconds(now - last - waited));
        frameTimes.push_back(sim.appTime());
        waited = {};
        last = Clock::now();
    });

    std::istringstream script(tourScript());
    const desktop::ScriptResult result = desktop::runScript(script, sim);
    sim.setFrameHook(hostHook);
    sim.setNetworkWait(hostWait);
    host.finish();
    if (!result.ok) {
        std::fprintf(stderr, "bench_tour: %s\n", result.message.c_str());
        return 1;
    }
    std::system(("rm -rf '" + folder + "'").c_str());
    // The slowest frames, for whoever wants to know what they were.
    if (std::getenv("VEXO_BENCH_TOUR_SLOWEST")) {
        std::vector<std::size_t> order(frames.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return frames[a] > frames[b]; });
        for (std::size_t i = 0; i < std::min<std::size_t>(20, order.size()); ++i)
            std::fprintf(stderr, "slow frame at %.2f s: %.2f ms\n", frameTimes[order[i]], frames[order[i]] * 1e3);
    }
    std::printf("FIGURE tour_frames %zu frames\n", frames.size());
    std::printf("FIGURE tour_frame_median_ms %.3f ms\n", percentile(frames, 0.5) * 1e3);
    std::printf("FIGURE tour_frame_p99_ms %.3f ms\n", percentile(frames, 0.99) * 1e3);
    std::printf("FIGURE tour_frame_max_ms %.2f ms\n", percentile(frames, 1.0) * 1e3);
    return 0;
}
