#pragma once
// Dispatch of service calls with the response cache.

class ApiBaseTaskHelper {
public:
    // Diagnostic log switch.
    static bool s_bShowLog;
    // Loads the response-cache index; run once at start.
    static void InitCacheInfo();
};
