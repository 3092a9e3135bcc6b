/*
 * Connects the engine's focus manager to the host bridge, so that each focus change reported to
 * the listener sends the node's label across.
 */
#include "Classes/platform/FocusSpeaker.h"

#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"
#include "engine/director/Director.h"
#include "engine/input/FocusManager.h"
#include "engine/nodes/Node.h"

namespace FocusSpeaker {

void install() {
    stage::Director::getInstance()->getFocusManager()->setChangeListener([](stage::Node* node) {
        // The bridge is looked up at each change, so one installed later is used.
        HostBridge::current().callVoid(HostMethods::kSpeakFocus, {node->getFocusLabel()});
    });
}

}  // namespace FocusSpeaker
