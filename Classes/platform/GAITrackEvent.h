#pragma once
// A user action: category, action, label and a value.

#include "Classes/platform/GAIBaseEvent.h"

class GAITrackEvent : public GAIBaseEvent {
public:
    GAITrackEvent(std::string trackerId, std::string category, std::string action, std::string label, int value);
    bool Send() override;

    std::string m_strCategory;
    std::string m_strAction;
    std::string m_strLabel;
    int m_iValue = 0;
};
