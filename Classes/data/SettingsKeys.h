#pragma once
// Every key the application keeps in the engine's settings store, with the defaults its
// readers pass. Each batch of writes is followed by UserDefault::flush().

namespace SettingsKeys {

// The remembered member: a non-empty account signs in as that member at start. The
// password is never stored in clear; CredentialStore seals and opens it.
inline constexpr char kVexoAccount[] = "VexoAccount";
inline constexpr char kVexoPW[] = "VexoPW";
// "open" or "close": the notification switch as the host side set it.
inline constexpr char kVexoPush[] = "VexoPush";
// First-visit flags: "done" once the view's instruction overlay was shown.
inline constexpr char kVexoLiveFirstEnter[] = "VexoLiveFirstEnter";
inline constexpr char kVexoStationFirstEnter[] = "VexoStationFirstEnter";
inline constexpr char kFirstEnterDone[] = "done";
// The pending push ("theme, ", "vod, ", "p1, " ...) and its type, written by the host.
inline constexpr char kPushAct[] = "pushact";
inline constexpr char kPType[] = "ptype";
// The push client's registration.
inline constexpr char kPushUid[] = "PUSHUID";
inline constexpr char kPushOpt[] = "PUSHOPT";
inline constexpr char kPushGroup[] = "PUSHGROUP";
inline constexpr char kPushCloseN[] = "PUSHCLOSEN";
inline constexpr char kPushCloseNDefault[] = "N";
inline constexpr char kPushClosing[] = "PUSHCLOSING";
inline constexpr char kPushClosingDefault[] = "S";
inline constexpr char kPushLogId[] = "PUSHLOGID";
inline constexpr char kPushLogIdDefault[] = "{}";
// The operator's daily check.
inline constexpr char kORXDate[] = "ORXDate";
inline constexpr char kOrxSubId[] = "orxSubId";
inline constexpr char kORXReLogin[] = "ORXReLogin";  // integer, default 0

}  // namespace SettingsKeys
