#pragma once
// The push-notification front. The host owns the push channel: it obtains the device
// token (asked for with UpdateDeviceToken, delivered to SaveDeviceToken), shows the
// notifications and remembers the one the user opened. This front registers the device
// with the push server, keeps the user's push group, the on/off choice and the opened
// notifications still to be reported in the settings store, and reports them.
//
// Requests are form-encoded POSTs over the engine's HTTP client, signed with the key of
// the resource "PushConfig"; answers arrive on the main thread. Neither the key nor the
// device token is ever written to the log.

#include <string>

#include "Classes/platform/ServiceResponse.h"
#include "engine/base/RefPtr.h"

class PushNotification {
public:
    // -- Configuration ----------------------------------------------------------------
    // Reads "PushConfig": production when "staging" is false (boolean or text "false"),
    // staging otherwise. True when server URL, csid and key are all known; then the
    // first opened notification still pending is reported.
    static bool ServiceRegister();
    // The push server of the service settings, ending with "/" as configured.
    static std::string serverBaseUrl(bool staging);

    // -- Device token -----------------------------------------------------------------
    // A token from the host: kept in memory, then the device registers.
    static void SaveDeviceToken(const std::string& token);
    static const std::string& LoadDeviceToken();
    // Asks the host for the device token; it answers later through SaveDeviceToken.
    static void UpdateDeviceToken(const std::string& group, const std::string& opt);

    // -- Group and on/off choice ------------------------------------------------------
    // After a sign-in: the group ("member" or "nonmember") and the user's cuid.
    static void ChangeGroupCode(const std::string& group, const std::string& opt);
    // Records a requested change of the on/off choice ("Y" close, "N" open) and asks
    // for a fresh token, or "S" when the choice already stands.
    static void ChangeCloseNotification(bool close, const std::string& group, const std::string& opt);
    static void SaveCloseNotification(bool close);
    static bool LoadCloseNotification();
    static bool IsChangeCloseNotificationDone();
    static bool IsChangeCloseNotificationFail();

    // -- Settings ---------------------------------------------------------------------
    static void SaveChannelUserId(const std::string& id);
    static std::string LoadChannelUserId();
    static void SaveOpt(const std::string& opt);
    static std::string LoadOpt();
    static void SaveGroupCode(const std::string& group);
    static std::string LoadGroupCode();

    // -- Opened notifications ---------------------------------------------------------
    // Adds `pid` to the pending set and reports it; "" reports the first pending one.
    static void AddChannelPushLogId(const std::string& pid);
    // Removes `pid` (when given and pending); returns the first id still pending, or "".
    static std::string RemoveChannelPushLogId(const std::string& pid);
    static void doReportNotification(const std::string& pid);

    // -- Registration -----------------------------------------------------------------
    static void doPushServerRegister();

    // -- Helpers ----------------------------------------------------------------------
    // When `sub` occurs in `text`, `text` becomes its tail from index length(sub) on.
    static bool FindAndPickSubString(std::string& text, const std::string& sub);
    // MD5 of key + time + csid: the signature of a request made at `time`.
    static std::string RegenccSecretString(const std::string& time);

    // For tests only: every static value back to its state at load.
    static void ResetForTests();

private:
    friend class ServiceResponse;
    static ServiceResponse* serviceResponse();
    // The push server's answers; `response` is null when none came.
    static void didRegister(stage::HttpResponse* response);
    static void didReport(stage::HttpResponse* response);
    // A server's answer fit for the log.
    static std::string forLog(const std::string& answer);
    // The three values every request needs; logs the first one missing.
    static bool hasServerConfig();
    static void post(const std::string& url, const std::string& body, const std::string& tag,
                     void (ServiceResponse::*callback)(stage::HttpClient*, stage::HttpResponse*));

    static inline std::string g_PushNotificationServiceUrl;
    static inline std::string g_PushNotificationChannelServiceId;
    static inline std::string g_PushNotificationEncodeKey;
    static inline std::string g_PushNotificationGroupCode = "nonmember";
    static inline std::string g_PushNotificationDeviceToken;
    static inline bool g_PushNotificationStagingSetting = false;
    static inline stage::RefPtr<ServiceResponse> g_PushNotificationServiceResponse;
};
