// The tree dump's focus members: a target says it is one, whether it has the focus and
// what a screen reader says for it; other nodes carry none of the three.

#include <gtest/gtest.h>
#include <json/json.h>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Scene.h"
#include "host/desktop/TreeDump.h"

namespace {

TEST(TreeDump, TargetsCarryTheirFocusAndLabel) {
    stage::Director* director = stage::Director::getInstance();
    director->reset();
    stage::GLView* view = stage::GLView::getInstance();
    view->setFrameSize(640, 1136);
    view->setDesignResolutionSize(640, 1136, stage::ResolutionPolicy::ExactFit);
    director->setOpenGLView(view);
    stage::Scene* scene = stage::Scene::create();
    auto addButton = [&](const std::string& title, float y) {
        stage::ControlButton* b = stage::ControlButton::create(title, "Arial", 20);
        b->setPreferredSize(stage::Size(200, 80));
        b->setPosition(320, y);
        scene->addChild(b);
        return b;
    };
    addButton("播放", 800)->setFocusLabel("播放影片");
    addButton("取消", 400)->setFocusPreferred(true);
    director->runWithScene(scene);
    director->mainLoop(1.f / 60);

    const Json::Value dump = desktop::dumpScene(director->getRunningScene());
    const Json::Value& children = dump["root"]["children"];
    ASSERT_EQ(children.size(), 2u);
    EXPECT_FALSE(dump["root"].isMember("focusable"));
    EXPECT_TRUE(children[0]["focusable"].asBool());
    EXPECT_FALSE(children[0]["focused"].asBool());
    EXPECT_EQ(children[0]["label"], "播放影片");
    EXPECT_TRUE(children[1]["focused"].asBool());
    EXPECT_EQ(children[1]["label"], "取消");
    // The title label inside a button is no target of its own.
    ASSERT_FALSE(children[1]["children"].empty());
    for (const Json::Value& part : children[1]["children"]) EXPECT_FALSE(part.isMember("label"));
    director->reset();
}

}  // namespace
