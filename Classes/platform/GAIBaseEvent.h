#pragma once
// One report to the host's tracker-based analytics service, addressed by tracker id.
// An event is built, sent once and dropped.

#include <string>

class GAIBaseEvent {
public:
    explicit GAIBaseEvent(std::string trackerId) : m_strTrackerId(std::move(trackerId)) {}
    virtual ~GAIBaseEvent() = default;

    // Hands the event to the host. Always true: the host does not say whether it took it.
    virtual bool Send() = 0;

    const std::string& trackerId() const { return m_strTrackerId; }

protected:
    std::string m_strTrackerId;
};
