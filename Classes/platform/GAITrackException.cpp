/*
 * Holds a flag and a text until Send hands them over.
 */
#include "Classes/platform/GAITrackException.h"

#include "Classes/platform/GAISendJNI.h"

GAITrackException::GAITrackException(std::string trackerId, bool fatal, std::string description)
    : GAIBaseEvent(std::move(trackerId)), m_bFatal(fatal), m_strDescription(std::move(description)) {}

bool GAITrackException::Send() {
    // The host takes the description before the flag.
    GAISendExceptionJNI(m_strTrackerId, m_strDescription, m_bFatal);
    // True even when the host has no method to take the report.
    return true;
}
