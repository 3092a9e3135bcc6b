/*
 * Holds one timing until Send passes it on. The interval sits between category and name in the
 * constructor and the host call alike, and is forwarded without conversion.
 */
#include "Classes/platform/GAITrackTiming.h"

#include "Classes/platform/GAISendJNI.h"

GAITrackTiming::GAITrackTiming(std::string trackerId, std::string category, int interval, std::string name,
                               std::string label)
    : GAIBaseEvent(std::move(trackerId)),
      m_strCategory(std::move(category)),
      m_iInterval(interval),
      m_strName(std::move(name)),
      m_strLabel(std::move(label)) {}

bool GAITrackTiming::Send() {
    GAISendTimingJNI(m_strTrackerId, m_strCategory, m_iInterval, m_strName, m_strLabel);
    return true;
}
