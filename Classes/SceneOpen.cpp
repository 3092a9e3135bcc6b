#include "Classes/SceneOpen.h"

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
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
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SceneOpen::init() {
    if (!FBaseScene::init()) return false;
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
        splash->setPosition(static_cast<float>(static_cast<int>(frame.width / 2)), frame.height / 2);
        addChild(splash);
    }
    view->setDesignResolutionSize(m_fDesignWidth, m_fDesignHeight, stage::ResolutionPolicy::ExactFit);
    if (splash) splash->setPosition(m_fDesignWidth / 2, m_fDesignHeight / 2);
    setShowVer();
    return true;
}

void SceneOpen::setShowVer() {}
