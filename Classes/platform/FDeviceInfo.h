#pragma once
// What the service layer sends about the device, asked of the host. Answers that cannot
// change while the process runs are kept once the host has given a usable one.

#include <string>

class FDeviceInfo {
public:
    // Asked again while the host answers "".
    static const std::string& GetUserAgent();
    static const std::string& GetMacAddress();
    static const std::string& GetAppVersion();
    // Asked once for the life of the process; a host without the query is a phone.
    static bool IsTablet();
    // "Android Tablet" or "Android Phone".
    static const std::string& GetDeviceName();

    // For tests only: forgets every answer, as at load.
    static void ResetForTests();

private:
    static inline std::string g_strMacAddress;
    static inline std::string g_strAppVersion;
    static inline std::string g_strUserAgent;
    static inline std::string g_strDeviceName;
    static inline bool g_bIsTablet = false;
    static inline bool g_bSetTabletDone = false;
};
