#pragma once
// One service call being put together by a ZADUDAV call function: its URL, its cache key
// and how it is sent.
//
// The URL is the base URL, the path (which ends in "?") and then "&name=value" for each
// pair in the order added, so a query always begins "?&". Every value is percent-encoded
// (unreserved bytes stay, so codes, numbers and dates read as given), so whatever a person
// typed arrives as typed. The cache key is the MD5 of the path followed by the key
// parts, without separators. Every call is a GET that asks for JSON and caches in the
// "data" folder unless told otherwise.
//
//     return ZADUDAV::Call::content("shelf/listVideo?")
//         .add("access_token", token).add("start", start)
//         .key(shelfCode).key(start)
//         .send(refresh, kCatalogueCacheMinutes, shelfCode, guardScene, std::move(callback),
//               &DataManager::onListVideoByShelfDone);

#include <string>
#include <vector>

#include "Classes/net/ApiParser.h"
#include "Classes/net/ApiResultCallback.h"

namespace stage {
class Ref;
}

namespace ZADUDAV {

// How long a catalogue answer is kept, in minutes.
constexpr unsigned kCatalogueCacheMinutes = 30;

class Call {
public:
    Call(const std::string& baseUrl, const std::string& path);
    // A call on the content or the account service of the loaded settings.
    static Call content(const std::string& path);
    static Call account(const std::string& path);

    // -- The query, in order ----------------------------------------------------------
    // The value percent-encoded.
    Call& add(const char* name, const std::string& value);
    Call& add(const char* name, int value);
    // A value its caller has percent-encoded already, so it is not escaped twice.
    Call& addEscaped(const char* name, const std::string& escaped);
    // Nothing at all when `value` is empty.
    Call& addIfNotEmpty(const char* name, const std::string& value);

    // -- The cache key ----------------------------------------------------------------
    Call& key(const std::string& part);
    Call& key(int part);

    // -- How it is sent ---------------------------------------------------------------
    // A header line "Name: value".
    Call& header(std::string line);
    // The answer is handed over as text ({"msg": "success", "response": body}).
    Call& textAnswer();

    const std::string& url() const { return m_strUrl; }
    // MD5 of the path and the key parts.
    std::string cacheKey() const;

    // Hands the call to the dispatcher and returns the request id (0 when answered from
    // the cache, or when it could not be sent). Without a base URL (no settings loaded)
    // nothing is sent, nothing is ever delivered and the result is 0.
    long send(bool refresh, unsigned cacheMinutes, const std::string& tag, stage::Ref* guardScene,
              ApiResultCallback callback, ApiParser parser) const;

private:
    bool m_bHasBase = false;
    std::string m_strPath;
    std::string m_strUrl;
    std::string m_strKeyText;
    std::vector<std::string> m_vecHeaders;
    bool m_bParseJson = true;
};

// The signed-in user's customer id ("" when nobody has signed in or there is no data
// manager); part of the cache key of the user's own lists.
std::string signedInCuid();
// The signed-in user's csid text, sent with stream requests.
std::string signedInCsid();

}  // namespace ZADUDAV
