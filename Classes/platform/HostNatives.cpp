/*
 * Forwards host events to the engine, or to VexoNativeInit for the start, after reporting them to
 * the bridge's observer. Because the report comes first, host calls made while the event is
 * handled are recorded after the event that caused them. reportToNative does not check the
 * arguments against the entry's descriptor, so the two have to be kept in step by hand.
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
    // The int and the two floats become Int and Float values, in the order of (IFF)V.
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

bool HostNatives::keyDown(int key) {
    HostBridge::reportToNative(kKeyDown, {key});
    // A code other than 1 or 2 has been reported by now, but does not reach the engine.
    switch (key) {
        case kKeyBack: return stage::host::keyDown(stage::host::Key::Back);
        case kKeyMenu: return stage::host::keyDown(stage::host::Key::Menu);
        default: return false;
    }
}

void HostNatives::onPause() {
    HostBridge::reportToNative(kOnPause, {});
    stage::host::pause();
}

void HostNatives::onResume() {
    HostBridge::reportToNative(kOnResume, {});
    stage::host::resume();
}
