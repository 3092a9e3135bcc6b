/*
 * Defines the shared manager pointer, null until launch assigns it.
 */
#include "Classes/data/DataBaseManager.h"

DataBaseManager* DataBaseManager::s_DataBaseManager = nullptr;
