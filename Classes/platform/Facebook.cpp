#include "Classes/platform/Facebook.h"

namespace {
class FacebookImplAndroid : public FacebookImpl {};
}  // namespace

std::unique_ptr<FacebookImpl> __createSystemFacebook() { return std::make_unique<FacebookImplAndroid>(); }

bool Facebook::Initialize() {
    Finalize();
    impl_ = __createSystemFacebook();
    return true;
}

void Facebook::Finalize() { impl_.reset(); }
