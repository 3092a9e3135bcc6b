#pragma once
// What a platform does for the sharing front.

#include <memory>
#include <string>

class FacebookImpl {
public:
    virtual ~FacebookImpl() = default;
    // The six share texts, in the order the detail view gives them.
    virtual void doFaceBook(const std::string& t1, const std::string& t2, const std::string& t3,
                            const std::string& t4, const std::string& t5, const std::string& t6) = 0;
    virtual bool handleOpenURL(const std::string& url) = 0;
    virtual void doLogout() = 0;
};

// The implementation of the platform the library is built for.
std::unique_ptr<FacebookImpl> __createSystemFacebook();
