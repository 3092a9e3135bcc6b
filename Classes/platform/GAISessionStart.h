#pragma once
// The start (or the end) of a tracked session.

#include "Classes/platform/GAIBaseEvent.h"

class GAISessionStart : public GAIBaseEvent {
public:
    GAISessionStart(std::string trackerId, bool start);
    bool Send() override;

    bool m_bStart = false;
};
