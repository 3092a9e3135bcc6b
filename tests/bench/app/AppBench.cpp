// The app against vexo-demo-service, in process and in app time, as the desktop host runs
// it: how long the start takes against the floor its pacing allows, what a frame of the
// main frame and of live TV costs as the app builds them (real layout, real pictures,
// the carousel's shrunk balls) against the renderer's own clear of the same frame, how
// many of 300 still frames are drawn, and the peak memory of the demo tour in vexo-sim.
//
// Prints `RATIO startup_vs_floor`, `RATIO main_frame_vs_empty_frame`,
// `RATIO live_frame_vs_empty_frame`, `RATIO idle_frames_drawn`, and the FIGURE lines
// `startup_s`, `startup_requests`, `main_frame_first_ms`, `main_frame_ms`,
// `live_frame_first_ms`, `live_frame_ms`, `empty_frame_ms`, `peak_rss_tour_mb`.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/net/FHttpClient.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/SimOptions.h"
#include "host/desktop/Simulator.h"
#include "integration/calls/DemoServiceProcess.h"
#include "bench/support/DemoSettings.h"
#include "tests/bench/support/Median.h"

using benchsupport::median;

namespace {

constexpr int kWidth = 640, kHeight = 1136;
// One answer is handed over per tick of the HTTP client.
constexpr double kTick = 0.2;
// After the last start-up answer the opening scene waits 1 s, then fades for 1 s.
constexpr double kFixedDelays = 2.0;
constexpr int kStillFrames = 300;

std::string tempFolder(const char* name) {
    std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

struct Figures {
    double startup = 0;
    unsigned long requests = 0;
    double mainFirst = 0, liveFirst = 0;
    std::vector<double> mainFrames, liveFrames, emptyFrames;
    int idleDrawn = -1;
    double peakRssMb = 0;
    // The scenes the frame benchmarks draw, for the ratios.
    stage::Node* mainScene = nullptr;
    stage::Node* liveScene = nullptr;
};
Figures figures;

// One frame of `scene` in the app's view.
double timeFrame(stage::Renderer& renderer, stage::Node* scene, stage::Canvas& canvas) {
    auto t0 = std::chrono::steady_clock::now();
    renderer.render(scene, *stage::GLView::getInstance(), canvas);
    return seconds(t0, std::chrono::steady_clock::now());
}

stage::Scene* emptyScene() {
    static stage::Scene* empty = [] {
        stage::Scene* s = stage::Scene::create();
        s->retain();
        return s;
    }();
    return empty;
}

// The empty frame is a few hundredths of a millisecond: one sample is this many frames,
// so that the clock's grain and a single interruption weigh little.
constexpr int kEmptyFramesPerSample = 20;

// Median over rounds of (a frame of `scene`) / (an empty frame), each round timing both
// one after the other, so that the load of a busy machine falls on both alike.
double interleavedRatio(stage::Node* scene, stage::Node* empty) {
    stage::Renderer renderer;
    stage::Canvas canvas;
    timeFrame(renderer, scene, canvas);
    std::vector<double> ratios;
    for (int round = 0; round < 200; ++round) {
        const double frame = timeFrame(renderer, scene, canvas);
        double blank = 0;
        for (int i = 0; i < kEmptyFramesPerSample; ++i) blank += timeFrame(renderer, empty, canvas);
        blank /= kEmptyFramesPerSample;
        if (blank > 0) ratios.push_back(frame / blank);
    }
    return median(ratios);
}

void frames(benchmark::State& state, stage::Node* scene, std::vector<double>* samples) {
    stage::Renderer renderer;
    stage::Canvas canvas;
    timeFrame(renderer, scene, canvas);
    for (auto _ : state) {
        const double t = timeFrame(renderer, scene, canvas);
        state.SetIterationTime(t);
        samples->push_back(t);
    }
}

// Still frames as the window host runs them: a frame is drawn only when something that
// draws changed since the last one.
int stillFramesDrawn(desktop::Simulator& sim) {
    int drawn = 0;
    for (int i = 0; i < kStillFrames; ++i) {
        sim.advance();
        if (stage::Director::getInstance()->takeFrameDamage()) ++drawn;
    }
    return drawn;
}

// vexo-sim through the demo tour (the one `./vexo demo` runs without a display); its
// peak resident memory in MB, 0 when it failed.
double tourPeakRssMb(const std::string& settings, const std::string& folder) {
    const std::string script = folder + "/tour.txt";
    {
        std::ofstream out(script);
        out << "wait 1\nshot " << folder << "/01.png\nwait-for scene VexoSceneMain 40\nwait 2.5\nshot " << folder
            << "/02.png\ntap 320 568\nwait 0.5\ntap 320 568\nwait 0.5\nshot " << folder
            << "/03.png\ntap 60 61\nwait 0.8\nshot " << folder
            << "/04.png\ntap 60 61\nwait 0.8\ndrag 420 900 330 900 0.4 8\nwait 1\nshot " << folder
            << "/05.png\ntap 320 780\nwait 2\nshot " << folder << "/06.png\n";
    }
    std::vector<std::string> args = {VEXO_SIM_BIN,  "--config", settings, "--device",
                                     std::string(VEXO_SOURCE_ROOT) + "/config/device.json", "--script", script};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return 0;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    return usage.ru_maxrss / 1024.0;
}

bool runApp() {
    const std::string folder = tempFolder("vexo-bench-app");
    if (folder.empty()) return false;
    calltest::DemoServiceProcess service;
    std::string error;
    if (!service.start(folder + "/service.log", {}, error)) {
        std::fprintf(stderr, "bench_app: %s\n", error.c_str());
        return false;
    }
    const std::string settings = folder + "/settings.json";
    if (!benchsupport::writeDemoSettings(settings, service.port())) return false;

    desktop::SimOptions options;
    options.config = settings;
    options.device = std::string(VEXO_SOURCE_ROOT) + "/config/device.json";
    options.resources = std::string(VEXO_SOURCE_ROOT) + "/Resources";
    options.writable = folder + "/writable";
    options.frameWidth = kWidth;
    options.frameHeight = kHeight;
    mkdir(options.writable.c_str(), 0755);

    static desktop::DesktopHost host;
    static desktop::Simulator sim;
    if (!host.configure(options, error)) {
        std::fprintf(stderr, "bench_app: %s\n", error.c_str());
        return false;
    }
    host.attach(sim);
    if (!host.start(options, error)) {
        std::fprintf(stderr, "bench_app: %s\n", error.c_str());
        return false;
    }
    if (!sim.runUntil([] { return sim.runningSceneClass() == "VexoSceneMain"; }, 60)) {
        std::fprintf(stderr, "bench_app: no main frame after 60 s of app time\n");
        return false;
    }
    figures.startup = sim.appTime();
    // Every answer the start waited for came through the paced client.
    figures.requests = FHttpClient::getInstance()->getDeliveredCount();

    stage::Renderer renderer;
    stage::Canvas canvas;
    // The main frame once its pictures are in, as the demo tour shows it.
    sim.runFor(2.5);
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    figures.mainFirst = timeFrame(renderer, scene, canvas);
    if (const char* shot = std::getenv("VEXO_BENCH_APP_PNG")) canvas.saveToPNG(std::string(shot) + "-main.png");
    figures.mainScene = scene;
    stage::Director::getInstance()->takeFrameDamage();
    figures.idleDrawn = stillFramesDrawn(sim);
    benchmark::RegisterBenchmark("main_frame", frames, scene, &figures.mainFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

    // Live TV: the first-use hints go with a tap each.
    sim.tap(stage::Point(320, 568));
    sim.runFor(0.5);
    sim.tap(stage::Point(320, 568));
    sim.runFor(1.5);
    scene = stage::Director::getInstance()->getRunningScene();
    stage::Renderer liveRenderer;
    figures.liveFirst = timeFrame(liveRenderer, scene, canvas);
    if (const char* shot = std::getenv("VEXO_BENCH_APP_PNG")) canvas.saveToPNG(std::string(shot) + "-live.png");
    scene->retain();
    benchmark::RegisterBenchmark("live_frame", frames, scene, &figures.liveFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

    figures.liveScene = scene;
    benchmark::RegisterBenchmark("empty_frame", frames, emptyScene(), &figures.emptyFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);

    figures.peakRssMb = tourPeakRssMb(settings, folder);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!runApp()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double empty = median(figures.emptyFrames);
    const double main = median(figures.mainFrames), live = median(figures.liveFrames);
    const double floor = static_cast<double>(figures.requests) * kTick + kFixedDelays;
    std::printf("FIGURE startup_s %.2f s\n", figures.startup);
    std::printf("FIGURE startup_requests %lu answers\n", figures.requests);
    std::printf("RATIO startup_vs_floor %.2f\n", figures.startup / floor);
    std::printf("FIGURE main_frame_first_ms %.2f ms\n", figures.mainFirst * 1e3);
    std::printf("FIGURE main_frame_ms %.3f ms\n", main * 1e3);
    std::printf("FIGURE live_frame_first_ms %.2f ms\n", figures.liveFirst * 1e3);
    std::printf("FIGURE live_frame_ms %.3f ms\n", live * 1e3);
    std::printf("FIGURE empty_frame_ms %.3f ms\n", empty * 1e3);
    if (empty > 0) {
        std::printf("RATIO main_frame_vs_empty_frame %.2f\n", interleavedRatio(figures.mainScene, emptyScene()));
        std::printf("RATIO live_frame_vs_empty_frame %.2f\n", interleavedRatio(figures.liveScene, emptyScene()));
    }
    std::printf("RATIO idle_frames_drawn %.2f\n", figures.idleDrawn / double(kStillFrames));
    std::printf("FIGURE peak_rss_tour_mb %.1f MB\n", figures.peakRssMb);
    return figures.peakRssMb > 0 ? 0 : 1;
}
