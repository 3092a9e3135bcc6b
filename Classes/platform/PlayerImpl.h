#pragma once
// What a platform does for the player front: hand a play-parameter record to the host's
// player, and show or hide the player's view.

#include <memory>
#include <string>

class PlayerImpl {
public:
    virtual ~PlayerImpl() = default;
    // `record` is the record's styled JSON text.
    virtual void doPlayVideo(const std::string& record) = 0;
    virtual void setPlayerViewVisible(bool visible) = 0;
};

// The implementation of the platform the library is built for.
std::unique_ptr<PlayerImpl> __createSystemPlayer();
