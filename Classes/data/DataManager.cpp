#include "Classes/data/DataManager.h"

bool DataManager::Initialize() {
    Finalize();
    return true;
}

void DataManager::Finalize() {}

bool DataManager::checkTomorrow(bool) { return true; }
