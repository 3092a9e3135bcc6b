#pragma once
// Sharing through the Java host's share dialog. The host's social-network session needs
// no help from the library: URLs and sign-out are its own.

#include "Classes/platform/FacebookImpl.h"

class FacebookImplAndroid : public FacebookImpl {
public:
    void doFaceBook(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& t4,
                    const std::string& t5, const std::string& t6) override;
    // True for any URL.
    bool handleOpenURL(const std::string& url) override;
    // Nothing to do.
    void doLogout() override;
};
