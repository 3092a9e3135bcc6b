#pragma once
// The channel being played, with the ratio of its live-URL answer.

#include <string>

#include "Classes/data/SingleChannel.h"

class ChannelItemClicked : public SingleChannel {
public:
    void clear() override;

    std::string ratioText;  // "ratio" printed with "%f", or "0.0"
};
