/*
 * Builds a one-by-one touch layer, its mode and priority set before touch is enabled, and returns
 * it autoreleased, or null when init fails.
 */
#include "unit/screens/TouchProbe.h"

namespace screentest {

TouchProbe* TouchProbe::create(int priority) {
    auto* probe = new TouchProbe();
    if (!probe->init()) {
        probe->release();
        return nullptr;
    }
    probe->setTouchMode(stage::Layer::TouchMode::OneByOne);
    probe->setTouchPriority(priority);
    probe->setTouchEnabled(true);
    probe->autorelease();
    return probe;
}

}  // namespace screentest
