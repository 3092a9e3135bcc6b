/*
 * Entry points that a host calls, each forwarding to a shared object, with no state kept here.
 * Touch positions are turned from frame pixels into design points before anything else sees them.
 * Keys split two ways: back and menu go to the keypad dispatcher, and the rest drive the focus
 * manager.
 */
#include "engine/director/HostDriver.h"

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/FocusManager.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Node.h"

namespace stage {
namespace host {

namespace {

Point toDesign(float x, float y) { return GLView::getInstance()->convertFromFrame(Point(x, y)); }
TouchDispatcher& touches() { return *Director::getInstance()->getTouchDispatcher(); }

FocusManager& focus() { return *Director::getInstance()->getFocusManager(); }

}  // namespace

void stepFrame(float dt) { Director::getInstance()->mainLoop(dt); }

// While the dispatcher has events switched off the focus stays put, although the touch is still
// passed on. Moves, ends and cancels do not change the focus.
void touchBegan(int id, float x, float y) {
    const Point at = toDesign(x, y);
    // A touch moves the focus to what it lands on before anyone handles it, so a key
    // after a tap goes on from there.
    if (touches().isDispatchEvents()) focus().noteTouch(at);
    touches().touchBegan(id, at);
}
void touchMoved(int id, float x, float y) { touches().touchMoved(id, toDesign(x, y)); }
void touchEnded(int id, float x, float y) { touches().touchEnded(id, toDesign(x, y)); }
void touchCancelled(int id, float x, float y) { touches().touchCancelled(id, toDesign(x, y)); }

bool keyDown(Key key) {
    KeypadDispatcher& keypad = *Director::getInstance()->getKeypadDispatcher();
    switch (key) {
        case Key::Back: return keypad.dispatchKey(KeypadDispatcher::Key::Back);
        case Key::Menu: return keypad.dispatchKey(KeypadDispatcher::Key::Menu);
        case Key::Up: return focus().move(FocusDirection::Up);
        case Key::Down: return focus().move(FocusDirection::Down);
        case Key::Left: return focus().move(FocusDirection::Left);
        case Key::Right: return focus().move(FocusDirection::Right);
        case Key::Enter: return focus().activate();
        case Key::Next: return focus().moveInReadingOrder(true);
        case Key::Previous: return focus().moveInReadingOrder(false);
    }
    // Reached only by a value outside the enum, such as one cast from an integer; it counts as not
    // handled.
    return false;
}

// getFocused() brings the focus up to date first, so asking for the label can itself pick a
// target.
std::string focusLabel() {
    Node* node = focus().getFocused();
    return node ? node->getFocusLabel() : "";
}

void pause() {
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void resume() {
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

}  // namespace host
}  // namespace stage
