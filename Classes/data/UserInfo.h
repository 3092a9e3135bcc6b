#pragma once
// The signed-in user (member or guest), from the "response" object of the sign-in answer.

#include <json/value.h>

#include <string>

struct UserInfo {
    int iCsId = 0;            // "service"."csid"
    std::string csid;         // iCsId in decimal
    int iUserPrivilege = -1;  // leading number of "userprivilege"; -1 nobody signed in
    std::string userprivilege;  // "service"."userprivilege": "00", "02", "05", "09", "10"
    std::string strCuId;      // "user"."cuid"
    std::string accounttype;  // "user"."accounttype"
    std::string email;        // "user"."email"
    std::string devicecode;   // "device"."devicecode"
    int deviceid = 0;         // "device"."deviceid"
    std::string deviceidText;  // deviceid in decimal
    // The credentials used to sign in; set by the sign-in screens, never read from JSON.
    std::string account;
    std::string password;
    std::string validtime;  // "service"."validtime"

    void clear() { *this = UserInfo(); }
    // Reads the sign-in answer's "response". A "userprivilege" that does not begin with a
    // number leaves `iUserPrivilege` as it is; `account` and `password` are kept.
    void setData(const Json::Value& response);
};
