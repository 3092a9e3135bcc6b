/*
 * Carries each call from the host into the engine in two steps: the entry and its arguments are
 * reported to the bridge's observer, then the matching stage::host function runs, or
 * VexoNativeInit for the start. Reporting first puts the entry ahead of any host calls it leads to
 * in the observer's sequence. Ids, coordinates and times pass through unchanged; only key codes
 * are translated.
 */
#include "Classes/platform/HostNatives.h"

#include "Classes/AppEntry.h"
#include "Classes/platform/HostBridge.h"
#include "engine/director/HostDriver.h"

void HostNatives::init(int width, int height) {
    HostBridge::reportToNative(kInit, {width, height});
    VexoNativeInit(width, height);
}

void HostNatives::stepFrame(float dt) {
    HostBridge::reportToNative(kStepFrame, {dt});
    stage::host::stepFrame(dt);
}

void HostNatives::touchBegan(int id, float x, float y) {
    HostBridge::reportToNative(kTouchBegan, {id, x, y});
    stage::host::touchBegan(id, x, y);
}

void HostNatives::touchMoved(int id, float x, float y) {
    HostBridge::reportToNative(kTouchMoved, {id, x, y});
    stage::host::touchMoved(id, x, y);
}

void HostNatives::touchEnded(int id, float x, float y) {
    HostBridge::reportToNative(kTouchEnded, {id, x, y});
    stage::host::touchEnded(id, x, y);
}

void HostNatives::touchCancelled(int id, float x, float y) {
    HostBridge::reportToNative(kTouchCancelled, {id, x, y});
    stage::host::touchCancelled(id, x, y);
}

// The raw code is reported before translation, so the observer also hears of keys that are then
// refused.
bool HostNatives::keyDown(int key) {
    HostBridge::reportToNative(kKeyDown, {key});
    switch (key) {
        case kKeyBack: return stage::host::keyDown(stage::host::Key::Back);
        case kKeyMenu: return stage::host::keyDown(stage::host::Key::Menu);
        case kKeyDpadUp: return stage::host::keyDown(stage::host::Key::Up);
        case kKeyDpadDown: return stage::host::keyDown(stage::host::Key::Down);
        case kKeyDpadLeft: return stage::host::keyDown(stage::host::Key::Left);
        case kKeyDpadRight: return stage::host::keyDown(stage::host::Key::Right);
        // Codes 23 and 66 both become the engine's Enter.
        case kKeyDpadCenter:
        case kKeyEnter: return stage::host::keyDown(stage::host::Key::Enter);
        case kKeyTab: return stage::host::keyDown(stage::host::Key::Next);
        // Shift counts only together with Tab: 0x10000 | 61 is 65597 and matches here, while shift
        // with Enter, 65602, falls to the default and is not taken.
        case kKeyShiftTab: return stage::host::keyDown(stage::host::Key::Previous);
        default: return false;
    }
}

std::string HostNatives::focusLabel() {
    HostBridge::reportToNative(kFocusLabel, {});
    return stage::host::focusLabel();
}

void HostNatives::onPause() {
    HostBridge::reportToNative(kOnPause, {});
    stage::host::pause();
}

void HostNatives::onResume() {
    HostBridge::reportToNative(kOnResume, {});
    stage::host::resume();
}
