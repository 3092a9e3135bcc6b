#pragma once
// The bridge to the host's video player.

#include <memory>
#include <string>

#include "Classes/toolkit/TSingleton.h"

class PlayerImpl {
public:
    virtual ~PlayerImpl() = default;
    virtual void doPlayVideo(const std::string& record) = 0;
    virtual void setPlayerViewVisible(bool visible) = 0;
};

// Creates the platform's implementation.
std::unique_ptr<PlayerImpl> __createSystemPlayer();

class Player : public TSingleton<Player> {
public:
    // Replaces any previous implementation with the platform's. Returns true.
    bool Initialize();
    void Finalize();
    void doPlay(const std::string& record);
    void setPlayerViewVisible(bool visible);
    bool hasImplementation() const { return impl_ != nullptr; }

private:
    std::unique_ptr<PlayerImpl> impl_;
};
