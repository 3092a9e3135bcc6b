/*
 * Carries one flag to the host, so a session's start and end share this class.
 */
#include "Classes/platform/GAISessionStart.h"

#include "Classes/platform/GAISendJNI.h"

GAISessionStart::GAISessionStart(std::string trackerId, bool start)
    : GAIBaseEvent(std::move(trackerId)), m_bStart(start) {}

bool GAISessionStart::Send() {
    GAISendSessionStartJNI(m_strTrackerId, m_bStart);
    return true;
}
