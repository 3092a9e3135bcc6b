/*
 * Turns each call on the application's start entry and the host driver into one line of text, a
 * name followed by its arguments. All of them append to the single list behind calls(), which
 * lasts for the whole process, as does keyTaken, so a test has to reset both before it relies on
 * them.
 */
#include "FakeEngine.h"

#include <sstream>

#include "Classes/AppEntry.h"
#include "engine/director/HostDriver.h"

namespace fake_engine {

std::vector<std::string>& calls() {
    static std::vector<std::string> all;
    return all;
}

bool keyTaken = false;

namespace {

// Stream formatting drops trailing zeros: touchBegan(1, 10.0f, 20.5f) is kept as "began 1 10
// 20.5".
template <class... T>
void note(const char* what, T... values) {
    std::ostringstream line;
    line << what;
    ((line << ' ' << values), ...);
    calls().push_back(line.str());
}

}  // namespace
}  // namespace fake_engine

using fake_engine::note;

void VexoNativeInit(int width, int height) { note("init", width, height); }

namespace stage {
namespace host {

void stepFrame(float dt) { note("frame", dt); }
void touchBegan(int id, float x, float y) { note("began", id, x, y); }
void touchMoved(int id, float x, float y) { note("moved", id, x, y); }
void touchEnded(int id, float x, float y) { note("ended", id, x, y); }
void touchCancelled(int id, float x, float y) { note("cancelled", id, x, y); }
bool keyDown(Key key) {
    note("key", static_cast<int>(key));
    return fake_engine::keyTaken;
}
std::string focusLabel() {
    note("label");
    return "focused";
}
void pause() { note("pause"); }
void resume() { note("resume"); }

}  // namespace host
}  // namespace stage
