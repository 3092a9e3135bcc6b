// One frame of a busy screen at 640 x 1136: a backdrop, bars, buttons, a panel of channel
// icons and a scrolled grid of posters with caption bars and captions inside one
// clipping list; 100 sprites, 50 labels and 10 scale-9 sprites. The channel icons are drawn
// at about a third of their size, as the carousel draws its balls. Compared with the
// renderer's own frame of an empty scene of the same size, and with clearing and copying
// one frame buffer.
//
// Prints `FIGURE render_busy_frame_ms` (median frame after warm-up), `RATIO
// render_busy_frame_vs_empty_frame` and `RATIO render_busy_frame_vs_clear_copy`.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "tests/golden/render/TestPictures.h"
#include "tests/bench/support/Median.h"

using namespace stage;
using rendertest::makeTexture;

using benchsupport::median;

namespace {

constexpr int kWidth = 640, kHeight = 1136;
constexpr int kWarmUpFrames = 10;

std::vector<double> renderSamples, emptySamples, baselineSamples;
unsigned layoutsDuringRun = 0;

Texture2D* posterTexture(int seed) {
    return makeTexture(208, 312, [seed](int x, int y) {
        return Color4B(std::uint8_t(60 + seed * 25 + x / 4), std::uint8_t(40 + y / 2), std::uint8_t(200 - seed * 20),
                       255);
    });
}

// Drawn at 0.35: shrunk below half, where the good filter costs most.
Texture2D* iconTexture(int seed) {
    return makeTexture(96, 96, [seed](int x, int y) {
        float d = std::hypot(x - 47.5f, y - 47.5f);
        if (d > 46) return Color4B(0, 0, 0, 0);
        return Color4B(std::uint8_t(200 - seed * 30), std::uint8_t(120 + seed * 20), 220, d > 40 ? 128 : 255);
    });
}

Texture2D* buttonTexture() {
    return makeTexture(24, 24, [](int x, int y) {
        bool rim = x < 2 || y < 2 || x > 21 || y > 21;
        return rim ? Color4B(250, 250, 250, 255) : Color4B(30, std::uint8_t(200 - y * 5), 120, 255);
    });
}

Sprite* place(Sprite* s, float x, float y) {
    s->setPosition(x, y);
    return s;
}

Label* caption(const std::string& text, float size, const Size& box, Point at) {
    Label* l = Label::create(text, "Tahoma", size, box, TextHAlignment::Center, TextVAlignment::Center);
    l->setPosition(at);
    return l;
}

// The screen, retained by the caller. 100 sprites: backdrop, two bars, 85 channel icons,
// 12 posters; 50 labels: title, 10 button captions, 27 channel names, 12 poster
// captions; 10 buttons; the poster list clips.
Scene* buildBusyScreen() {
    Scene* scene = Scene::create();
    Sprite* backdrop = Sprite::createWithTexture(makeTexture(64, 114, [](int x, int y) {
        return Color4B(std::uint8_t(20 + x / 2), std::uint8_t(24 + y / 3), 48, 255);
    }));
    backdrop->setScale(10.f);  // stretched over the frame
    scene->addChild(place(backdrop, 320, 568));
    Texture2D* bar = makeTexture(640, 88, [](int, int y) { return Color4B(245, std::uint8_t(245 - y), 240, 255); });
    scene->addChild(place(Sprite::createWithTexture(bar), 320, 1092));
    scene->addChild(place(Sprite::createWithTexture(bar), 320, 44));
    Label* title = caption("熱門推薦 Hot List", 34, Size(600, 80), Point(320, 1092));
    title->setColor(Color3B(20, 20, 20));
    scene->addChild(title, 5);

    // Buttons: a tab row under the top bar and a row in the bottom bar.
    Texture2D* button = buttonTexture();
    for (int i = 0; i < 10; ++i) {
        Scale9Sprite* b = Scale9Sprite::create();
        b->initWithTexture(button, Rect(), Rect(6, 6, 12, 12));
        b->setPreferredSize(Size(120, 56));
        b->setPosition(70 + (i % 5) * 125.f, i < 5 ? 1005 : 44);
        scene->addChild(b, 3);
        scene->addChild(caption(i % 2 ? "確定" : "Cancel", 26, Size(120, 56), b->getPosition()), 4);
    }

    // Channel icons, five rows of 17, the first 27 with their names.
    Texture2D* icons[4];
    for (int i = 0; i < 4; ++i) icons[i] = iconTexture(i);
    for (int i = 0; i < 85; ++i) {
        const int row = i / 17, col = i % 17;
        Sprite* icon = Sprite::createWithTexture(icons[i % 4]);
        icon->setScale(0.35f);
        icon->setPosition(24 + col * 37.f, 945 - row * 34.f);
        if (i % 5 == 0) icon->setOpacity(180);
        if (i % 7 == 0) icon->setColor(Color3B(255, 200, 200));
        if (i < 27) {
            Label* name = Label::create("台" + std::to_string(i + 1), "Arial", 16);
            name->setPosition(48, 48);
            name->setScale(2.f);  // the icon's scale halves it back
            icon->addChild(name);
        }
        scene->addChild(icon, 1);
    }

    // The list: 4 rows of 3 posters, each with a caption bar and a caption, scrolled.
    ScrollView* list = ScrollView::create(Size(640, 700));
    list->setPosition(0, 100);
    list->setDirection(ScrollView::Direction::Vertical);
    Node* container = list->getContainer();
    container->setContentSize(Size(640, 4 * 330));
    Texture2D* posters[6];
    for (int i = 0; i < 6; ++i) posters[i] = posterTexture(i);
    const char* names[] = {"神鵰俠侶", "Ocean Life 海洋", "午夜新聞", "Concert 演唱會", "動畫樂園", "美食地圖"};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int i = row * 3 + col;
            Sprite* poster = Sprite::createWithTexture(posters[i % 6]);
            poster->setAnchorPoint(Point(0, 0));
            poster->setPosition(10 + col * 212.f, (3 - row) * 330.f + 10);
            poster->addChild(ColorLayer::create(Color4B(50, 50, 50, 128), 208, 42));
            poster->addChild(caption(names[i % 6] + std::string(" ") + std::to_string(i + 1), 24, Size(208, 42),
                                     Point(104, 21)));
            container->addChild(poster);
        }
    }
    list->setContentOffset(Point(0, -400));
    scene->addChild(list);
    return scene;
}

class Screen {
public:
    explicit Screen(bool busy = true) {
        Director::getInstance()->reset();
        GLView* view = GLView::getInstance();
        view->setFrameSize(kWidth, kHeight);
        view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ExactFit);
        Director::getInstance()->setOpenGLView(view);
        scene_ = busy ? buildBusyScreen() : Scene::create();
        AutoreleasePool::getInstance().drain();
    }
    bool frame() { return renderer_.render(scene_.get(), *GLView::getInstance(), canvas_); }
    bool save(const std::string& path) const { return canvas_.saveToPNG(path); }
    unsigned layouts() const { return renderer_.getStats().labelLayouts; }

private:
    Renderer renderer_;  // first, so that labels are measured with real fonts
    RefPtr<Scene> scene_;
    Canvas canvas_;
};

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void timeFrames(benchmark::State& state, Screen& screen, std::vector<double>& samples) {
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!screen.frame()) state.SkipWithError("render failed");
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(seconds(t0, t1));
        samples.push_back(seconds(t0, t1));
    }
}

void busyFrame(benchmark::State& state) {
    Screen screen;
    for (int i = 0; i < kWarmUpFrames; ++i) screen.frame();
    // To look at what is measured.
    if (const char* shot = std::getenv("VEXO_BENCH_RENDER_PNG")) screen.save(shot);
    const unsigned layouts = screen.layouts();
    timeFrames(state, screen, renderSamples);
    layoutsDuringRun += screen.layouts() - layouts;
    state.counters["relayouts"] = double(screen.layouts() - layouts);
}

void emptyFrame(benchmark::State& state) {
    Screen screen(false);
    for (int i = 0; i < kWarmUpFrames; ++i) screen.frame();
    timeFrames(state, screen, emptySamples);
}

void clearAndCopy(benchmark::State& state) {
    std::vector<unsigned char> back(std::size_t(kWidth) * kHeight * 4), front(back.size());
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::memset(back.data(), 0, back.size());
        std::memcpy(front.data(), back.data(), back.size());
        benchmark::ClobberMemory();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(seconds(t0, t1));
        baselineSamples.push_back(seconds(t0, t1));
    }
    benchmark::DoNotOptimize(front.data());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("render_busy_frame", busyFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("empty_frame", emptyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("clear_copy_frame", clearAndCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double frame = median(renderSamples), empty = median(emptySamples), baseline = median(baselineSamples);
    if (layoutsDuringRun != 0) std::printf("unchanged labels were laid out again %u times\n", layoutsDuringRun);
    std::printf("FIGURE render_busy_frame_ms %.2f ms\n", frame * 1e3);
    if (empty > 0) std::printf("RATIO render_busy_frame_vs_empty_frame %.2f\n", frame / empty);
    if (baseline > 0) std::printf("RATIO render_busy_frame_vs_clear_copy %.2f\n", frame / baseline);
    return layoutsDuringRun == 0 ? 0 : 1;
}
