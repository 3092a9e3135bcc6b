// What the keys' focus costs on a big screen: a list of 300 poster tiles (100 rows of
// three, each a sprite with a caption) in a scroll view, a bar of 10 buttons and 200
// other nodes. While the ring shows, the focus follows the tree once a frame (refresh);
// a direction key searches the targets and may scroll. Both are compared with the least
// any per-frame look at the tree costs: one walk over every node.
//
// Prints `FIGURE focus_refresh_us`, `FIGURE focus_key_us` and `RATIO
// focus_refresh_vs_tree_walk`.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/HostDriver.h"
#include "engine/input/FocusManager.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "tests/bench/support/Median.h"

using namespace stage;

using benchsupport::median;

namespace {

std::vector<double> refreshSamples, keySamples, walkSamples;

Scene* buildScreen() {
    Scene* scene = Scene::create();
    for (int i = 0; i < 200; ++i) {
        Node* decoration = Node::create();
        decoration->setContentSize(Size(10, 10));
        decoration->setPosition(float(i % 64) * 10, 1100);
        scene->addChild(decoration);
    }
    for (int i = 0; i < 10; ++i) {
        ControlButton* b = ControlButton::create("鈕" + std::to_string(i), "Arial", 20);
        b->setPreferredSize(Size(60, 100));
        b->setPosition(32 + i * 64.f, 60);
        scene->addChild(b);
    }
    ScrollView* list = ScrollView::create(Size(640, 900));
    list->setPosition(0, 120);
    list->setDirection(ScrollView::Direction::Vertical);
    list->setContainerSize(Size(640, 100 * 316.f));
    for (int row = 0; row < 100; ++row) {
        for (int col = 0; col < 3; ++col) {
            Sprite* tile = Sprite::create();
            tile->setContentSize(Size(208, 312));
            tile->setAnchorPoint(Point(0, 0));
            tile->setPosition(4 + col * 212.f, (99 - row) * 316.f);
            tile->setFocusable(true);
            tile->addChild(Label::create("影片 " + std::to_string(row * 3 + col), "Tahoma", 24));
            list->addChild(tile);
        }
    }
    list->setContentOffset(list->minContainerOffset());
    scene->addChild(list);
    return scene;
}

class Screen {
public:
    Screen() {
        Director* director = Director::getInstance();
        director->reset();
        GLView* view = GLView::getInstance();
        view->setFrameSize(640, 1136);
        view->setDesignResolutionSize(640, 1136, ResolutionPolicy::ExactFit);
        director->setOpenGLView(view);
        director->runWithScene(buildScreen());
        director->mainLoop(1.f / 60);
        AutoreleasePool::getInstance().drain();
        director->getFocusManager()->setRingShown(true);
    }
    ~Screen() { Director::getInstance()->reset(); }
};

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The shown nodes of a tree.
unsigned countNodes(const Node* node) {
    if (!node->isVisible()) return 0;
    unsigned n = 1;
    for (const Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

void refresh(benchmark::State& state) {
    Screen screen;
    FocusManager* focus = Director::getInstance()->getFocusManager();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        focus->refresh();
        const double s = since(t0);
        state.SetIterationTime(s);
        refreshSamples.push_back(s);
    }
}

void directionKey(benchmark::State& state) {
    Screen screen;
    bool down = true;
    int steps = 0;
    for (auto _ : state) {
        // Down the list and back up, a row a key, scrolling as it goes.
        if (++steps % 40 == 0) down = !down;
        const auto t0 = std::chrono::steady_clock::now();
        host::keyDown(down ? host::Key::Down : host::Key::Up);
        const double s = since(t0);
        state.SetIterationTime(s);
        keySamples.push_back(s);
    }
}

void treeWalk(benchmark::State& state) {
    Screen screen;
    const Node* scene = Director::getInstance()->getRunningScene();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(countNodes(scene));
        const double s = since(t0);
        state.SetIterationTime(s);
        walkSamples.push_back(s);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("focus_refresh", refresh)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("focus_key", directionKey)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("tree_walk", treeWalk)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double refreshTime = median(refreshSamples), keyTime = median(keySamples), walk = median(walkSamples);
    std::printf("FIGURE focus_refresh_us %.1f us\n", refreshTime * 1e6);
    std::printf("FIGURE focus_key_us %.1f us\n", keyTime * 1e6);
    if (walk > 0) std::printf("RATIO focus_refresh_vs_tree_walk %.2f\n", refreshTime / walk);
    return 0;
}
