#include "Classes/platform/Player.h"

namespace {

// Forwards to the host; filled in with the host methods by the playback front.
class PlayerImplAndroid : public PlayerImpl {
public:
    void doPlayVideo(const std::string&) override {}
    void setPlayerViewVisible(bool) override {}
};

}  // namespace

std::unique_ptr<PlayerImpl> __createSystemPlayer() { return std::make_unique<PlayerImplAndroid>(); }

bool Player::Initialize() {
    impl_ = __createSystemPlayer();
    return true;
}

void Player::Finalize() { impl_.reset(); }

void Player::doPlay(const std::string& record) {
    if (impl_) impl_->doPlayVideo(record);
}

void Player::setPlayerViewVisible(bool visible) {
    if (impl_) impl_->setPlayerViewVisible(visible);
}
