#pragma once
// The bridge to the host's social-network share. Every operation forwards to the
// platform's implementation, which exists from Initialize on.

#include <memory>
#include <string>

#include "Classes/platform/FacebookImpl.h"
#include "Classes/toolkit/TSingleton.h"

class Facebook : public TSingleton<Facebook> {
public:
    Facebook();
    ~Facebook();

    // Replaces any previous implementation with the platform's. Returns true.
    bool Initialize();
    void Finalize();

    // Before Initialize these do nothing and handleOpenURL answers false.
    void doFaceBook(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& t4,
                    const std::string& t5, const std::string& t6);
    bool handleOpenURL(const std::string& url);
    void doLogout();

    bool hasImplementation() const { return m_pImpl != nullptr; }

private:
    std::unique_ptr<FacebookImpl> m_pImpl;
};
