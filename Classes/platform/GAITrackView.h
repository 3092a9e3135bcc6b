#pragma once
// A screen the user has seen.

#include "Classes/platform/GAIBaseEvent.h"

class GAITrackView : public GAIBaseEvent {
public:
    GAITrackView(std::string trackerId, std::string screen);
    bool Send() override;

    std::string m_strScreen;
};
