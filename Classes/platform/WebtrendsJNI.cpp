/*
 * Hands analytics texts to the host. Each function puts its arguments, in order, into one list and
 * passes that list with its own method constant to the current HostBridge. The bridge is looked up
 * anew at every call, and no result comes back to the caller.
 */
#include "Classes/platform/WebtrendsJNI.h"

#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"

void WebtrendsOnScreenViewJNI(const std::string& a1, const std::string& a2, const std::string& a3) {
    HostBridge::current().callVoid(HostMethods::kWebtrendsOnScreenView, {a1, a2, a3});
}

void WebtrendsOnButtonClickJNI(const std::string& a1, const std::string& a2, const std::string& a3,
                               const std::string& a4, const std::string& a5, const std::string& a6) {
    HostBridge::current().callVoid(HostMethods::kWebtrendsOnButtonClick, {a1, a2, a3, a4, a5, a6});
}

void WebtrendsOnMemberDataJNI(const std::string& a1, const std::string& a2, const std::string& a3,
                              const std::string& a4, const std::string& a5, const std::string& a6,
                              const std::string& a7) {
    HostBridge::current().callVoid(HostMethods::kWebtrendsOnMemberData, {a1, a2, a3, a4, a5, a6, a7});
}
