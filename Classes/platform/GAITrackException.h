#pragma once
// A failure worth counting, fatal or not.

#include "Classes/platform/GAIBaseEvent.h"

class GAITrackException : public GAIBaseEvent {
public:
    GAITrackException(std::string trackerId, bool fatal, std::string description);
    bool Send() override;

    bool m_bFatal = false;
    std::string m_strDescription;
};
