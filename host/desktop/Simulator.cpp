/*
 * Drives the app from outside by feeding it touches, keys and text and then stepping the engine
 * frame by frame. Time here is the director's app time, which the waiting loops compare against.
 * Input commands generally send their event and then run at least one frame, so the next command
 * meets an app that has had a frame to react. Screenshots, layout loading and alert answers go
 * through optional callbacks, and a command whose callback is not set fails with a message. A stop
 * signal or the director's end makes the waiting loops return early.
 */
#include "host/desktop/Simulator.h"

#include <csignal>
#include <fstream>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "Classes/platform/HostNatives.h"
#include "engine/director/HostDriver.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/EditBox.h"
#include "engine/nodes/Scene.h"
#include "host/desktop/TreeDump.h"

namespace desktop {

namespace {

// Script positions are in design coordinates, while the touch natives are given frame coordinates.
stage::Point toFrame(stage::Point design) { return stage::GLView::getInstance()->convertToFrame(design); }

// A hidden node rules out its whole subtree, so a visible child of a hidden parent does not count.
// Only the visible flags are looked at, not position or opacity, and the class name must match
// exactly.
bool anyVisible(const stage::Node* node, const std::string& cls) {
    if (!node->isVisible()) return false;
    if (className(node) == cls) return true;
    for (const stage::Node* child : node->getChildren()) {
        if (anyVisible(child, cls)) return true;
    }
    return false;
}

}  // namespace

// The fallback keeps a zero or negative interval from becoming the length of a step.
double Simulator::frameSeconds() const {
    double interval = stage::Director::getInstance()->getAnimationInterval();
    return interval > 0 ? interval : 1.0 / 60;
}

// The network wait comes before the frame. Calling advance() directly runs a frame without it.
void Simulator::step() {
    if (networkWait_) networkWait_(50);
    advance();
}

void Simulator::advance() {
    // Frames go straight to the engine: a line per frame would drown the host log.
    stage::host::stepFrame(static_cast<float>(frameSeconds()));
    if (frameHook_) frameHook_();
}

double Simulator::appTime() const { return stage::Director::getInstance()->getAppTime(); }

namespace {
// Written by a signal handler, so nothing but a flag.
volatile std::sig_atomic_t s_stopSignal = 0;
}  // namespace

// Meant to run inside a signal handler, so it only stores the number. The flag is shared by the
// whole process and nothing here clears it, so ended() stays true from then on.
void Simulator::stopFromSignal(int signal) { s_stopSignal = signal; }

int Simulator::stopSignal() { return static_cast<int>(s_stopSignal); }

bool Simulator::ended() const { return s_stopSignal != 0 || stage::Director::getInstance()->isEnded(); }

void Simulator::runFor(double seconds) {
    // Half a frame is taken off so that rounding in the clock cannot add a frame. At 1/60 s, one
    // second ends at 0.9917: after 59 frames the clock shows 0.9833 and goes on, after 60 it shows
    // 1.0 and stops. Zero seconds runs no frame.
    double end = appTime() + seconds - frameSeconds() / 2;
    while (appTime() < end && !ended()) step();
}

bool Simulator::runUntil(const std::function<bool()>& done, double timeout) {
    double end = appTime() + timeout;
    // The condition is tested before the clock, so one that already holds takes no frame, a
    // timeout of 0 still tests it once, and a condition met by the last frame counts.
    while (!done()) {
        if (appTime() >= end || ended()) return false;
        step();
    }
    return true;
}

void Simulator::tap(stage::Point p) {
    int id = nextTouchId_++;
    stage::Point f = toFrame(p);
    HostNatives::touchBegan(id, f.x, f.y);
    // The frame between the two events lets the app see the finger down before it goes up.
    step();
    HostNatives::touchEnded(id, f.x, f.y);
    step();
}

bool Simulator::press(stage::Point p, std::string& error) {
    if (heldTouchId_ >= 0) {
        error = "a finger is already held: release it first";
        return false;
    }
    // A negative id means no finger is held. The finger stays down across later commands until
    // release(), and a tap or drag meanwhile gets an id of its own.
    heldTouchId_ = nextTouchId_++;
    heldAt_ = toFrame(p);
    HostNatives::touchBegan(heldTouchId_, heldAt_.x, heldAt_.y);
    step();
    return true;
}

bool Simulator::release(std::string& error) {
    if (heldTouchId_ < 0) {
        error = "no finger is held";
        return false;
    }
    // Lifts at the stored position, which is already in frame coordinates and must not be
    // converted again.
    HostNatives::touchEnded(heldTouchId_, heldAt_.x, heldAt_.y);
    heldTouchId_ = -1;
    step();
    return true;
}

void Simulator::drag(stage::Point from, stage::Point to, double seconds, int steps) {
    // Guards the division by `steps` below and makes sure at least one move is sent.
    if (steps < 1) steps = 1;
    int id = nextTouchId_++;
    stage::Point f = toFrame(from);
    HostNatives::touchBegan(id, f.x, f.y);
    step();
    double perStep = seconds / steps;
    // Starts at 1 because the touch began at `from`; the last move has t = 1 and lands on `to`.
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        stage::Point p = toFrame(from + (to - from) * t);
        HostNatives::touchMoved(id, p.x, p.y);
        // Each move gets at least one frame. With 0.5 s in 10 steps a move takes 0.05 s, three
        // frames at 1/60 s; with 0.05 s in 10 steps the share of 0.005 s is raised to a frame, so
        // the drag lasts longer than asked.
        runFor(perStep > frameSeconds() ? perStep : frameSeconds());
    }
    stage::Point e = toFrame(to);
    HostNatives::touchEnded(id, e.x, e.y);
    step();
}

void Simulator::key(int code) {
    HostNatives::keyDown(code);
    step();
}

bool Simulator::type(const std::string& text, std::string& error) {
    stage::EditBox* box = stage::EditBox::getFocused();
    if (!box) {
        error = "no edit box has the focus";
        return false;
    }
    box->insertText(text);
    step();
    return true;
}

bool Simulator::backspace(std::string& error) {
    stage::EditBox* box = stage::EditBox::getFocused();
    if (!box) {
        error = "no edit box has the focus";
        return false;
    }
    box->deleteBackward();
    step();
    return true;
}

// Leaves the text in the app's stored settings under "pushact" and flushes them. No frame is run,
// so a script has to follow with a command that steps the app.
void Simulator::push(const std::string& text) {
    auto& settings = stage::UserDefault::getInstance();
    settings.setStringForKey("pushact", text);
    settings.flush();
}

bool Simulator::alertAnswer(int index, std::string& error) {
    if (!alertAnswer_) {
        error = "no alert is open";
        return false;
    }
    bool ok = alertAnswer_(index, error);
    // A refused answer runs no frame, and the callback's message is passed on in `error`.
    if (ok) step();
    return ok;
}

bool Simulator::shot(const std::string& path, std::string& error) {
    if (!screenshot_) {
        error = "screenshots are not available";
        return false;
    }
    return screenshot_(path, error);
}

bool Simulator::layout(const std::string& path, std::string& error) {
    if (!layoutLoader_) {
        error = "layout files cannot be shown here";
        return false;
    }
    if (!layoutLoader_(path, error)) return false;
    step();
    return true;
}

bool Simulator::tree(const std::string& path, std::string& error) {
    // The tree is captured without stepping, so it shows the scene as the previous command left
    // it.
    Json::Value dump = dumpScene(stage::Director::getInstance()->getRunningScene());
    std::ofstream out(path);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    out << Json::writeString(builder, dump) << "\n";
    return static_cast<bool>(out);
}

std::string Simulator::runningSceneClass() const {
    return sceneClass(stage::Director::getInstance()->getRunningScene());
}

bool Simulator::hasVisibleNode(const std::string& cls) const {
    const stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    // Between scenes there may be no running one, which counts as not found, so that a wait keeps
    // going.
    return scene && anyVisible(scene, cls);
}

}  // namespace desktop
