/*
 * Builds the launch scene in one pass: scene() wraps the layer from create(), and init() adds the
 * splash and then the version label. The view's design resolution is shared state that init()
 * changes and puts back, so the label is laid out in real design coordinates. A missing splash
 * image or label is tolerated; only a failed base init leaves the scene empty.
 */
#include "Classes/SceneOpen.h"

#include <cstdio>

#include "Classes/net/FUtils.h"
#include "Classes/platform/DeviceMgr.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

stage::Scene* SceneOpen::scene() {
    stage::Scene* scene = stage::Scene::create();
    if (SceneOpen* layer = SceneOpen::create()) scene->addChild(layer);
    return scene;
}

SceneOpen* SceneOpen::create() {
    auto* layer = new SceneOpen();
    if (!layer->init()) {
        // Drops the reference that new gave, which destroys the half-built layer.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SceneOpen::init() {
    if (!SceneBase::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);

    // The splash is sized for the frame: place it under a frame-sized design resolution,
    // then centre it in the real design area.
    auto* view = stage::GLView::getInstance();
    stage::Size saved = view->getDesignResolutionSize();
    m_fDesignWidth = saved.width;
    m_fDesignHeight = saved.height;
    stage::Size frame = view->getFrameSize();
    view->setDesignResolutionSize(frame.width, frame.height, stage::ResolutionPolicy::ShowAll);
    stage::Sprite* splash = stage::Sprite::create("open_iPhone5.png");
    if (splash) {
        // The cast drops the half pixel in x only: a 1125-wide frame gives 562, not 562.5.
        splash->setPosition(static_cast<float>(static_cast<int>(frame.width / 2)), frame.height / 2);
        addChild(splash);
    }
    view->setDesignResolutionSize(m_fDesignWidth, m_fDesignHeight, stage::ResolutionPolicy::ExactFit);
    if (splash) splash->setPosition(m_fDesignWidth / 2, m_fDesignHeight / 2);
    setShowVer();
    return true;
}

void SceneOpen::setShowVer() {
    auto& files = stage::FileUtils::getInstance();
    Json::Value config;
    FUtils::JSON::parseText(files.getStringFromFile(files.fullPathForFilename("PushConfig")), config);
    // Indexing by name is valid only on an object or null, so a config of another type reads as
    // null.
    const Json::Value& staging = config.isObject() ? config["staging"] : Json::Value::nullSingleton();
    // Only a JSON true selects "S"; a missing member, 1 or "true" gives "P".
    const char* server = staging.isBool() && staging.asBool() ? "S" : "P";

    // A host without a version name shows an empty one rather than nothing at all.
    std::string version = DeviceMgr::getReleaseVer().value_or("");
    char text[256];
    // Version 1.2, build 34 on staging prints "1.2(34) (PS)"; text past 255 characters is cut.
    std::snprintf(text, sizeof text, "%s(%d) (%s%s)", version.c_str(), DeviceMgr::getBuildVer(), "P", server);
    stage::Label* label = stage::Label::create(text, "Arial", 24);
    if (!label) return;
    label->setAnchorPoint(stage::Point(0, 0));
    label->setPosition(0, 0);
    label->setColor(stage::Color3B::white());
    label->setOpacity(125);
    addChild(label);
}
