/*
 * Takes its texts by value and moves them into the event, which therefore does not depend on the
 * caller's strings. Send passes them on in constructor order.
 */
#include "Classes/platform/GAITrackEvent.h"

#include "Classes/platform/GAISendJNI.h"

GAITrackEvent::GAITrackEvent(std::string trackerId, std::string category, std::string action, std::string label,
                             int value)
    : GAIBaseEvent(std::move(trackerId)),
      m_strCategory(std::move(category)),
      m_strAction(std::move(action)),
      m_strLabel(std::move(label)),
      m_iValue(value) {}

bool GAITrackEvent::Send() {
    GAISendEventJNI(m_strTrackerId, m_strCategory, m_strAction, m_strLabel, m_iValue);
    return true;
}
