#pragma once
// The signed-in user's play history, kept like the favourites: 30 minutes, under a key
// that holds the user's customer id; deleting is always sent.

#include <string>
#include <vector>

#include "Classes/net/ApiResultCallback.h"

namespace stage {
class Ref;
}

namespace ZADUDAV {
namespace UserPlayRecord {

// "user/listPlayRecord?&access_token=&auth_token=[&type=]&devicecode=&start=&rows=": the type
// pair only when `type` is not empty. Tagged with the type.
long doListPlayRecord(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                      const std::string& authToken, const std::string& type, const std::string& deviceCode,
                      int start, int rows);

// "user/delPlayRecordList?&access_token=&auth_token=" and one "&videocode=" per code, in
// order.
long doDelPlayRecord(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                     const std::string& authToken, const std::vector<std::string>& videoCodes);

}  // namespace UserPlayRecord
}  // namespace ZADUDAV
