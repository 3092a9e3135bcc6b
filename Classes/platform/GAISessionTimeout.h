#pragma once
// The session timeout of a tracker. The host's analytics service keeps its own, so
// sending it hands nothing over.

#include "Classes/platform/GAIBaseEvent.h"

class GAISessionTimeout : public GAIBaseEvent {
public:
    GAISessionTimeout(std::string trackerId, int timeout);
    bool Send() override;

    int m_iTimeout = 0;
};
