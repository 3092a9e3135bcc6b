/*
 * Turns each analytics call into a temporary event that is built, sent and destroyed within one
 * statement. The result of Send is dropped, since it does not tell whether the host took the
 * report.
 */
#include "Classes/platform/GAIManager.h"

#include "Classes/platform/GAISessionStart.h"
#include "Classes/platform/GAISessionTimeout.h"
#include "Classes/platform/GAITrackEvent.h"
#include "Classes/platform/GAITrackException.h"
#include "Classes/platform/GAITrackTiming.h"
#include "Classes/platform/GAITrackView.h"

void GAIManager::AddTrackEvent(const std::string& tracker, const std::string& category, const std::string& action,
                               const std::string& label, int value) {
    GAITrackEvent(tracker, category, action, label, value).Send();
}

void GAIManager::AddTrackView(const std::string& tracker, const std::string& screen) {
    GAITrackView(tracker, screen).Send();
}

void GAIManager::AddTrackTiming(const std::string& tracker, const std::string& category, int interval,
                                const std::string& name, const std::string& label) {
    GAITrackTiming(tracker, category, interval, name, label).Send();
}

// The flag comes before the description here and in the event; the event's Send swaps them for the
// host.
void GAIManager::AddTrackException(const std::string& tracker, bool fatal, const std::string& description) {
    GAITrackException(tracker, fatal, description).Send();
}

void GAIManager::SetSessionStart(const std::string& tracker, bool start) { GAISessionStart(tracker, start).Send(); }

// This event's Send makes no host call, so the seconds go no further than the temporary object.
void GAIManager::SetSessionTimeout(const std::string& tracker, int seconds) {
    GAISessionTimeout(tracker, seconds).Send();
}
