#include "Classes/screens/frame/FrameNavigation.h"

#include "Classes/SceneBase.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"

namespace FrameNavigation {

void replaceFrame(SceneBase* view, bool fadeBack) {
    if (!view) return;
    // The view stays drawn while the scene changes, so the fade runs over the page being
    // left, not over an empty frame; touches wait until the new frame is in. The old
    // frame clears its views when it exits.
    stage::RefPtr<SceneBase> protector(view);
    view->setTouchEnabled(false);
    stage::Scene* next = VexoSceneMain::scene();
    if (!fadeBack) {
        view->ReplaceScene(next);
        return;
    }
    if (stage::TransitionScene* fade = stage::TransitionScene::createFade(kBackFadeSeconds, next))
        stage::Director::getInstance()->replaceScene(fade);
}

}  // namespace FrameNavigation
