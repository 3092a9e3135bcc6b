#pragma once
// What a host calls to drive the engine: frames, touches, keys, pause and resume.
// Touch coordinates are in frame pixels with the origin at the top-left, y down, as
// hosts report them; the GL view turns them into design points.

#include <string>

namespace stage {
namespace host {

// One main-loop iteration of dt seconds.
void stepFrame(float dt);

void touchBegan(int id, float x, float y);
void touchMoved(int id, float x, float y);
void touchEnded(int id, float x, float y);
void touchCancelled(int id, float x, float y);

enum class Key { Back = 1, Menu = 2, Up, Down, Left, Right, Enter, Next, Previous };
// Returns true when a handler took the key. Back and menu go to the keypad delegates; the
// directions, OK (Enter) and Tab (Next, Previous) move and use the focus.
bool keyDown(Key key);
// The spoken label of the focused target, "" when nothing has the focus.
std::string focusLabel();

// The host went to the background / came back: the application's handlers run.
void pause();
void resume();

}  // namespace host
}  // namespace stage
