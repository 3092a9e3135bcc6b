#include "Classes/net/ApiResultCallback.h"

bool ApiResultCallback::invoke(API_STATE_TOKEN_DEF state, const Json::Value& result, const std::string& tag) const {
    if (!invoke_ || !target_) return false;
    // A copy, so that the member may reset this callback while it runs.
    auto call = invoke_;
    return call(state, result, tag);
}

void ApiResultCallback::reset() {
    target_.reset();
    invoke_ = nullptr;
}
