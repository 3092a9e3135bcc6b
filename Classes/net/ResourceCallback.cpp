#include "Classes/net/ResourceCallback.h"

bool ResourceCallback::invoke(bool ok, CallbackValue& value) const {
    if (!invoke_ || !target_.get()) return false;
    // A copy, so that the member may reset this callback while it runs.
    auto call = invoke_;
    return call(ok, value);
}

void ResourceCallback::reset() {
    target_.reset();
    invoke_ = nullptr;
}
