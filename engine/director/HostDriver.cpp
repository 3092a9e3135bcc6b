/*
 * Forwards host events to the engine's shared objects: frames to the director, touches to its
 * touch dispatcher after conversion from frame pixels to design points, keys to its keypad
 * dispatcher. Nothing is stored here, so each call looks up its target afresh.
 */
#include "engine/director/HostDriver.h"

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace stage {
namespace host {

namespace {

Point toDesign(float x, float y) { return GLView::getInstance()->convertFromFrame(Point(x, y)); }
TouchDispatcher& touches() { return *Director::getInstance()->getTouchDispatcher(); }

}  // namespace

void stepFrame(float dt) { Director::getInstance()->mainLoop(dt); }

void touchBegan(int id, float x, float y) { touches().touchBegan(id, toDesign(x, y)); }
void touchMoved(int id, float x, float y) { touches().touchMoved(id, toDesign(x, y)); }
void touchEnded(int id, float x, float y) { touches().touchEnded(id, toDesign(x, y)); }
void touchCancelled(int id, float x, float y) { touches().touchCancelled(id, toDesign(x, y)); }

bool keyDown(Key key) {
    // Any value other than Back is sent as Menu.
    auto k = key == Key::Back ? KeypadDispatcher::Key::Back : KeypadDispatcher::Key::Menu;
    return Director::getInstance()->getKeypadDispatcher()->dispatchKey(k);
}

void pause() {
    // Without an application object the call does nothing; resume() behaves the same.
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void resume() {
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

}  // namespace host
}  // namespace stage
