/*
 * Builds a root node that takes the director's window size once, at init; create returns it
 * autoreleased, or releases it and returns null on failure.
 */
#include "engine/nodes/Scene.h"

#include "engine/director/Director.h"

namespace stage {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
}

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace stage
