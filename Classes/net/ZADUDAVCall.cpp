#include "Classes/net/ZADUDAVCall.h"

#include <utility>

#include "Classes/data/DataManager.h"
#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/ServiceSettings.h"

namespace ZADUDAV {

namespace {

// A value that arrives escaped still must not carry the few bytes no URL can hold: libcurl
// refuses a space or a control character, and a "#" would cut the query short. Those are
// percent-encoded; everything else, "%" included, stays.
void appendEscapedText(std::string& url, const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : value) {
        if (c <= 0x20 || c == 0x7F || c == '#') {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0x0F];
        } else {
            url += static_cast<char>(c);
        }
    }
}

}  // namespace

Call::Call(const std::string& baseUrl, const std::string& path)
    : m_bHasBase(!baseUrl.empty()), m_strPath(path), m_strUrl(baseUrl + path) {}

Call Call::content(const std::string& path) { return Call(ServiceSettings::get().ContentApiBaseUrl, path); }

Call Call::account(const std::string& path) { return Call(ServiceSettings::get().AccountApiBaseUrl, path); }

Call& Call::add(const char* name, const std::string& value) { return addEscaped(name, FUtils::Codec::URLEncoded(value)); }

Call& Call::add(const char* name, int value) { return add(name, std::to_string(value)); }

Call& Call::addEscaped(const char* name, const std::string& escaped) {
    m_strUrl += '&';
    m_strUrl += name;
    m_strUrl += '=';
    appendEscapedText(m_strUrl, escaped);
    return *this;
}

Call& Call::addIfNotEmpty(const char* name, const std::string& value) {
    return value.empty() ? *this : add(name, value);
}

Call& Call::key(const std::string& part) {
    m_strKeyText += part;
    return *this;
}

Call& Call::key(int part) { return key(std::to_string(part)); }

Call& Call::header(std::string line) {
    m_vecHeaders.push_back(std::move(line));
    return *this;
}

Call& Call::textAnswer() {
    m_bParseJson = false;
    return *this;
}

std::string Call::cacheKey() const { return FUtils::Codec::md5(m_strPath + m_strKeyText); }

long Call::send(bool refresh, unsigned cacheMinutes, const std::string& tag, stage::Ref* guardScene,
                ApiResultCallback callback, ApiParser parser) const {
    if (!m_bHasBase) {
        // Only the path: the URL carries tokens and the settings are what is missing.
        QVLog("no service base URL for %s", m_strPath.c_str());
        return 0;
    }
    return ApiBaseTaskHelper::PrepareTask(refresh, cacheMinutes, cacheKey(), m_strUrl, tag, std::string(),
                                          m_vecHeaders.empty() ? nullptr : &m_vecHeaders, m_bParseJson,
                                          ApiBaseTaskHelper::kCacheFolder, guardScene, std::move(callback),
                                          std::move(parser));
}

std::string signedInCuid() {
    const DataManager* manager = DataManager::GetSingleton();
    return manager ? manager->m_userInfo.strCuId : std::string();
}

std::string signedInCsid() {
    const DataManager* manager = DataManager::GetSingleton();
    return manager ? manager->m_userInfo.csid : std::string();
}

}  // namespace ZADUDAV
