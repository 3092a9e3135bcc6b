#include "Classes/screens/frame/FrameNavigation.h"

#include "Classes/SceneBase.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"

namespace FrameNavigation {

void replaceFrame(SceneBase* view, bool fadeBack) {
    if (!view) return;
    // The view is taken out of the tree before the scene changes; it must live until the
    // caller returns.
    stage::RefPtr<SceneBase> protector(view);
    view->removeAllChildren(true);
    view->removeFromParent();
    stage::Scene* next = VexoSceneMain::scene();
    if (!fadeBack) {
        view->ReplaceScene(next);
        return;
    }
    if (stage::TransitionScene* fade = stage::TransitionScene::createFade(kBackFadeSeconds, next))
        stage::Director::getInstance()->replaceScene(fade);
}

}  // namespace FrameNavigation
