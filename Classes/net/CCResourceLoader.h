#pragma once
// Downloads pictures and files into the device's image store.

class CCResourceLoader {
public:
    // Diagnostic log switch.
    static bool s_bShowLog;
};
