/*
 * Passes playback requests to the platform's player object and keeps the one callback that waits
 * for the host to remove its player. Initialize() must come before doPlay() and
 * setPlayerViewVisible(), which do nothing without an implementation. The callback travels
 * separately: setPlayerGoneInAndroid() stores it and asks the host, and onSetPlayerGoneDone() runs
 * it.
 */
#include "Classes/platform/Player.h"

#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"

namespace {

// The pair remembered by the last setPlayerGoneInAndroid.
struct PlayerGoneCallback {
    stage::WeakRef<stage::Ref> target;
    std::function<void(stage::Ref*)> invoke;
};

PlayerGoneCallback& playerGoneCallback() {
    static PlayerGoneCallback stored;
    return stored;
}

}  // namespace

Player::Player() = default;

Player::~Player() = default;

bool Player::Initialize() {
    // The old implementation is destroyed before the new one is created, so the two never exist
    // together.
    Finalize();
    m_pImpl = __createSystemPlayer();
    return true;
}

void Player::Finalize() { m_pImpl.reset(); }

void Player::doPlay(const std::string& record) {
    if (m_pImpl) m_pImpl->doPlayVideo(record);
}

void Player::setPlayerViewVisible(bool visible) {
    if (m_pImpl) m_pImpl->setPlayerViewVisible(visible);
}

void setPlayerGoneInAndroid(stage::Ref* target, std::function<void(stage::Ref*)> invoke) {
    PlayerGoneCallback& stored = playerGoneCallback();
    // Target and function are stored together or both cleared. This line must test `invoke` before
    // the next one moves it away.
    stored.target.reset(invoke ? target : nullptr);
    stored.invoke = target ? std::move(invoke) : nullptr;
    // Comes after the storing, so an answer given during this call already finds the new pair.
    HostBridge::current().callVoid(HostMethods::kSetPlayerGone);
}

void onSetPlayerGoneDone() {
    PlayerGoneCallback& stored = playerGoneCallback();
    // The callback may store a new pair or drop its own target; hold both while it runs.
    stage::RefPtr<stage::Ref> target(stored.target.get());
    std::function<void(stage::Ref*)> invoke = stored.invoke;
    if (target && invoke) invoke(target.get());
}
