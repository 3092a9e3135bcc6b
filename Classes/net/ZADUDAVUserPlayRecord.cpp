/*
 * Lists and deletes the play history of the signed-in user. The customer id is read when the key
 * is built, so the user must already be signed in and be the owner of the auth token passed in.
 */
#include "Classes/net/ZADUDAVUserPlayRecord.h"

#include "Classes/data/DataManager.h"
#include "Classes/net/ZADUDAVCall.h"

namespace ZADUDAV {
namespace UserPlayRecord {

long doListPlayRecord(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                      const std::string& authToken, const std::string& type, const std::string& deviceCode,
                      int start, int rows) {
    // Neither token is a key part, so the customer id is what keeps two users' pages apart.
    return Call::content("user/listPlayRecord?")
        .add("access_token", token)
        .add("auth_token", authToken)
        .addIfNotEmpty("type", type)
        .add("devicecode", deviceCode)
        .add("start", start)
        .add("rows", rows)
        .key(type)
        .key(deviceCode)
        .key(start)
        .key(rows)
        .key(signedInCuid())
        .send(refresh, kCatalogueCacheMinutes, type, guardScene, std::move(callback),
              &DataManager::onListPlayRecordDone);
}

long doDelPlayRecord(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                     const std::string& authToken, const std::vector<std::string>& videoCodes) {
    // The name "videocode" is repeated for each code and duplicates are not removed. With an empty
    // vector the request goes out without codes.
    Call call = Call::content("user/delPlayRecordList?");
    call.add("access_token", token).add("auth_token", authToken);
    for (const std::string& code : videoCodes) call.add("videocode", code);
    return call.key(signedInCuid())
        .send(refresh, 0, "", guardScene, std::move(callback), &DataManager::onDelPlayRecordDone);
}

}  // namespace UserPlayRecord
}  // namespace ZADUDAV
