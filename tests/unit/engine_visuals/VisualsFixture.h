#pragma once
// An engine test with a running scene, a scratch folder on the search path for small PNG
// pictures made on the spot, and touch helpers.

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TextureCache.h"
#include "engine/nodes/Scene.h"
#include "unit/engine/EngineFixture.h"
#include "unit/engine_io/IoTestSupport.h"

namespace visualstest {

class VisualsTest : public stagetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedPaths_ = stage::FileUtils::getInstance().getSearchPaths();
        stage::FileUtils::getInstance().addSearchPath(dir_.path(), true);
        scene = stage::Scene::create();
        stage::Director::getInstance()->runWithScene(scene);
        frames(1);
    }
    void TearDown() override {
        EngineTest::TearDown();
        stage::SpriteFrameCache::getInstance().removeSpriteFrames();
        stage::TextureCache::getInstance().removeAllTextures();
        stage::FileUtils::getInstance().setSearchPaths(savedPaths_);
    }

    // Writes a `width` x `height` opaque picture called `name` into the scratch folder.
    void picture(const std::string& name, int width, int height) {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = i % 4 == 3 ? 255 : static_cast<unsigned char>(i * 7);
        stage::Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), width, height));
        ASSERT_TRUE(image.saveToPNG(dir_ / name));
    }

    static stage::TouchDispatcher& touches() { return *stage::Director::getInstance()->getTouchDispatcher(); }
    static void tap(stage::Point p) {
        touches().touchBegan(1, p);
        touches().touchEnded(1, p);
    }

    stage::Scene* scene = nullptr;

private:
    iotest::TempDir dir_;
    std::vector<std::string> savedPaths_;
};

}  // namespace visualstest
