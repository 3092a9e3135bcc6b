#pragma once
// A 320 x 240 window with a design area of the same size, a renderer and helpers to read
// the canvas in design points.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/nodes/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "golden/render/TestPictures.h"
#include "unit/engine/EngineFixture.h"

namespace rendertest {

class RenderTest : public stagetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        useFrame(320, 240, 320, 240, stage::ResolutionPolicy::ExactFit);
        scene = stage::Scene::create();
    }

    static void useFrame(float fw, float fh, float dw, float dh, stage::ResolutionPolicy policy) {
        stage::GLView::getInstance()->setFrameSize(fw, fh);
        stage::GLView::getInstance()->setDesignResolutionSize(dw, dh, policy);
    }

    void draw() { ASSERT_TRUE(renderer.render(scene.get(), *stage::GLView::getInstance(), canvas)); }

    // The canvas pixel under a design point.
    stage::Color4B at(float x, float y) const {
        stage::Point p = stage::GLView::getInstance()->convertToFrame(stage::Point(x, y));
        return canvas.getPixel(int(p.x), int(p.y));
    }

    // Every canvas pixel, row by row, to compare a later frame with.
    std::vector<stage::Color4B> pixels() const {
        std::vector<stage::Color4B> out;
        for (int y = 0; y < canvas.getHeight(); ++y)
            for (int x = 0; x < canvas.getWidth(); ++x) out.push_back(canvas.getPixel(x, y));
        return out;
    }
    // The largest channel difference between `before` (from pixels()) and the canvas.
    int maxDifference(const std::vector<stage::Color4B>& before) const {
        int most = 0;
        const std::vector<stage::Color4B> now = pixels();
        for (std::size_t i = 0; i < now.size() && i < before.size(); ++i) {
            const stage::Color4B p = before[i], q = now[i];
            most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                             std::abs(p.a - q.a)});
        }
        return most;
    }

    static bool near(stage::Color4B a, stage::Color4B b, int tolerance = 2) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
    }

    stage::Renderer renderer;
    stage::Canvas canvas;
    stage::RefPtr<stage::Scene> scene;
};

constexpr stage::Color4B kBlack{0, 0, 0, 255};
constexpr stage::Color4B kWhite{255, 255, 255, 255};
constexpr stage::Color4B kRed{255, 0, 0, 255};
constexpr stage::Color4B kGreen{0, 255, 0, 255};
constexpr stage::Color4B kBlue{0, 0, 255, 255};

}  // namespace rendertest

namespace stage {
inline std::ostream& operator<<(std::ostream& os, const Color4B& c) {
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace stage
