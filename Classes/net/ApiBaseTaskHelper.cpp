#include "Classes/net/ApiBaseTaskHelper.h"

bool ApiBaseTaskHelper::s_bShowLog = false;

void ApiBaseTaskHelper::InitCacheInfo() {}
