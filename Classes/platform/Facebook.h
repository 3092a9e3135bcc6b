#pragma once
// The bridge to the host's share dialog.

#include <memory>

#include "Classes/toolkit/TSingleton.h"

class FacebookImpl {
public:
    virtual ~FacebookImpl() = default;
};

std::unique_ptr<FacebookImpl> __createSystemFacebook();

class Facebook : public TSingleton<Facebook> {
public:
    // Replaces any previous implementation with the platform's. Returns true.
    bool Initialize();
    void Finalize();
    bool hasImplementation() const { return impl_ != nullptr; }

private:
    std::unique_ptr<FacebookImpl> impl_;
};
