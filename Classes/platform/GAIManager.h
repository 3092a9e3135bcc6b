#pragma once
// Analytics: screen views and events reported to the host's analytics services.

#include "Classes/toolkit/TSingleton.h"

class GAIManager : public TSingleton<GAIManager> {
public:
    bool Initialize() { return true; }
    void Finalize() {}
};
