#pragma once
// Analytics: reports to the host's tracker-based analytics service. Each operation builds
// the matching event and sends it at once; the manager keeps no state.

#include <string>

#include "Classes/toolkit/TSingleton.h"

class GAIManager : public TSingleton<GAIManager> {
public:
    GAIManager() = default;

    bool Initialize() { return true; }
    void Finalize() {}

    void AddTrackEvent(const std::string& tracker, const std::string& category, const std::string& action,
                       const std::string& label, int value);
    void AddTrackView(const std::string& tracker, const std::string& screen);
    void AddTrackTiming(const std::string& tracker, const std::string& category, int interval,
                        const std::string& name, const std::string& label);
    void AddTrackException(const std::string& tracker, bool fatal, const std::string& description);
    void SetSessionStart(const std::string& tracker, bool start);
    void SetSessionTimeout(const std::string& tracker, int seconds);
};
