#pragma once
// How long something took: category, interval, name and label.

#include "Classes/platform/GAIBaseEvent.h"

class GAITrackTiming : public GAIBaseEvent {
public:
    GAITrackTiming(std::string trackerId, std::string category, int interval, std::string name, std::string label);
    bool Send() override;

    std::string m_strCategory;
    int m_iInterval = 0;
    std::string m_strName;
    std::string m_strLabel;
};
