#include "Classes/net/CCResourceLoader.h"

bool CCResourceLoader::s_bShowLog = false;
