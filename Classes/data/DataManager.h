#pragma once
// The application's one store of service data, navigation state and settings.

#include "Classes/data/DataBaseManager.h"
#include "Classes/toolkit/TSingleton.h"

class DataManager : public DataBaseManager, public TSingleton<DataManager> {
public:
    DataManager() = default;
    ~DataManager() override = default;

    // Resets every member, then sets the streaming defaults. Returns true.
    bool Initialize();
    void Finalize();
    // The day-change check; `countRelogin` advances the re-login counter.
    bool checkTomorrow(bool countRelogin);
};
