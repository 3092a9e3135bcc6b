/*
 * Supplies the share implementation for the Java host, where sharing is the one operation that
 * makes a host call.
 */
#include "Classes/platform/FacebookImplAndroid.h"

#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"

std::unique_ptr<FacebookImpl> __createSystemFacebook() { return std::make_unique<FacebookImplAndroid>(); }

void FacebookImplAndroid::doFaceBook(const std::string& t1, const std::string& t2, const std::string& t3,
                                     const std::string& t4, const std::string& t5, const std::string& t6) {
    HostBridge::current().callVoid(HostMethods::kTriggerFacebook, {t1, t2, t3, t4, t5, t6});
}

// The URL is not examined, so Facebook::handleOpenURL answers false only while it has no
// implementation.
bool FacebookImplAndroid::handleOpenURL(const std::string&) { return true; }

void FacebookImplAndroid::doLogout() {}
