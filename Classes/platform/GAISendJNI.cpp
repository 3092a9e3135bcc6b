/*
 * Packs the values of each report into an argument list for the host bridge, tracker id first. The
 * order within a list is the order in which the Java method receives the values, so it has to
 * agree with that method's signature. Values are passed as given, including empty texts and
 * negative numbers.
 */
#include "Classes/platform/GAISendJNI.h"

#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"

void GAISendEventJNI(const std::string& tracker, const std::string& category, const std::string& action,
                     const std::string& label, int value) {
    HostBridge::current().callVoid(HostMethods::kGAISendEvent, {tracker, category, action, label, value});
}

void GAISendViewJNI(const std::string& tracker, const std::string& screen) {
    HostBridge::current().callVoid(HostMethods::kGAISendView, {tracker, screen});
}

void GAISendTimingJNI(const std::string& tracker, const std::string& category, int interval, const std::string& name,
                      const std::string& label) {
    HostBridge::current().callVoid(HostMethods::kGAISendTiming, {tracker, category, interval, name, label});
}

void GAISendExceptionJNI(const std::string& tracker, const std::string& description, bool fatal) {
    HostBridge::current().callVoid(HostMethods::kGAISendException, {tracker, description, fatal});
}

// One host method serves both cases, and `start` tells them apart.
void GAISendSessionStartJNI(const std::string& tracker, bool start) {
    HostBridge::current().callVoid(HostMethods::kGAISendSessionStart, {tracker, start});
}
