#pragma once
// The player of the Java host: every operation is one static host method.

#include "Classes/platform/PlayerImpl.h"

class PlayerImplAndroid : public PlayerImpl {
public:
    void doPlayVideo(const std::string& record) override;
    void setPlayerViewVisible(bool visible) override;
};
