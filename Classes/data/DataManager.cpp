#include "Classes/data/DataManager.h"

#include <json/writer.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "Classes/data/JsonUtil.h"
#include "Classes/data/ListPage.h"
#include "Classes/data/SettingsKeys.h"
#include "Classes/data/VideoPage.h"
#include "Classes/net/FClock.h"
#include "Classes/net/QVLog.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"
#include "engine/io/UserDefault.h"

namespace {

// Shelves with a target of their own rather than a slot in m_vecShelfVideo.
constexpr char kFreeZoneShelf[] = "sh000001";
constexpr char kHotShelf[] = "sh000003";
constexpr char kHotList[] = "HOT";

// In a category of the current type, entries after these are kept only while they went on
// the shelf this month.
constexpr int kMonthFilterKeep = 100;

const Json::Value& none() {
    static const Json::Value kNull;
    return kNull;
}

const Json::Value& memberOrNull(const Json::Value& json, const char* key) {
    const Json::Value* v = JsonUtil::member(json, key);
    return v ? *v : none();
}

// "status"."code" when it is text; false otherwise.
bool statusCode(const Json::Value& json, std::string& code) {
    const Json::Value* v = JsonUtil::member(memberOrNull(json, "status"), "code");
    if (!v || !v->isString()) return false;
    code = v->asString();
    return true;
}

// The status check of every content answer: a failed call passes through untouched; an
// answer without a text code, or with a refused access token, is a data error. Any other
// code is taken as success: the service adds codes the client does not know.
API_STATE_TOKEN_DEF checkStatus(API_STATE_TOKEN_DEF state, const Json::Value& json) {
    if (state != API_STATE_SUCCESS) return state;
    std::string code;
    if (!statusCode(json, code) || code == "EA001") return API_STATE_DATA_FAIL;
    return API_STATE_SUCCESS;
}

int intMember(const Json::Value& json, const char* key) {
    int out = 0;
    JsonUtil::parse(out, key, json);
    return out;
}

// Status check, then "rows": 10 for an empty page.
API_STATE_TOKEN_DEF checkList(API_STATE_TOKEN_DEF state, const Json::Value& json, const ListPage& page) {
    state = checkStatus(state, json);
    if (state == API_STATE_SUCCESS && page.empty()) return API_STATE_SUCCESS_NO_CACHE;
    return state;
}

// Calls `each` with every element of the array `json` (nothing for anything else).
template <class Each>
void forEachElement(const Json::Value* json, Each each) {
    if (!json || !json->isArray()) return;
    for (Json::ArrayIndex i = 0; i < json->size(); ++i) each(i, (*json)[i]);
}

// The token that follows the first `prefix` in the answer's "response" text, or "".
std::string tokenAfter(const Json::Value& json, const std::string& prefix) {
    const Json::Value* response = JsonUtil::member(json, "response");
    if (!response || !response->isString()) return std::string();
    const std::string text = response->asString();
    const std::size_t at = text.find(prefix);
    return at == std::string::npos ? std::string() : text.substr(at + prefix.size());
}

// The decimal number at the start of `text` (blanks skipped, a sign allowed), pinned to
// int; 0 when the text does not begin with one.
int leadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    value = negative ? -value : value;
    return static_cast<int>(std::min<long long>(std::max<long long>(value, INT_MIN), INT_MAX));
}

// The month of a shelf date written with "/": the number between the first and the last
// "/" ("2024/03/15" gives 3), the number after a single "/" ("2024/03" gives 3), or the
// number the text starts with when it has none.
int shelfMonth(const std::string& onshelftime) {
    const std::size_t first = onshelftime.find('/');
    if (first == std::string::npos) return leadingNumber(onshelftime);
    const std::size_t last = onshelftime.rfind('/');
    if (last == first) return leadingNumber(onshelftime.substr(first + 1));
    return leadingNumber(onshelftime.substr(first + 1, last - first - 1));
}

// The "ratio" of a stream answer as the player takes it: "%f" of a real number, else
// "0.0"; and its value as a number, 0 when it is none (or beyond a float).
std::string ratioText(const Json::Value* ratio) {
    if (!ratio || ratio->type() != Json::realValue) return "0.0";
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", ratio->asDouble());
    return buffer;
}

float ratioValue(const Json::Value* ratio) {
    if (!ratio || !ratio->isNumeric()) return 0.f;
    const double v = ratio->asDouble();
    return std::isfinite(v) && std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : 0.f;
}

// Copies a text member when it is text; leaves `out` as it is otherwise.
void textIfString(std::string& out, const Json::Value& json, const char* key) {
    const Json::Value* v = JsonUtil::member(json, key);
    if (v && v->isString()) out = v->asString();
}

bool isEmptyValue(const Json::Value& v) { return v.isNull() || ((v.isObject() || v.isArray()) && v.size() == 0); }

// A list of the user's videos gathers the "videos" arrays of some groups of each result.
// Every video is keyed for the date ordering by `dateOf` and inserted by list position.
template <class DateOf>
void gatherGroups(const Json::Value& json, std::initializer_list<const char*> groups, ListVideo& into, DateOf dateOf) {
    std::vector<VideoItem> videos;
    forEachElement(JsonUtil::member(json, "results"), [&](Json::ArrayIndex, const Json::Value& result) {
        for (const char* group : groups) {
            const Json::Value* g = JsonUtil::member(result, group);
            if (!g || !g->isObject()) continue;
            forEachElement(JsonUtil::array(*g, "videos"), [&](Json::ArrayIndex i, const Json::Value& video) {
                videos.emplace_back();
                videos.back().setData(static_cast<int>(i), video);
                dateOf(videos.back());
            });
        }
    });
    into.setItems(std::move(videos));
    into.bubbleSortByDate();
}

// What the host calls the device; asked on every call.
std::string hostDeviceName() { return HostBridge::current().callString(HostMethods::kDeviceName, {}); }

// The host's network type; 2 is the one the operator's re-login counter cares about.
int hostInternetType() { return HostBridge::current().callInt(HostMethods::kGetInternetType, {}, 0); }

}  // namespace

DataManager::~DataManager() { Finalize(); }

bool DataManager::Initialize() {
    Finalize();
    m_strProtocol = "http";
    m_strBitrate = "mobileSmil";
    return true;
}

void DataManager::Finalize() {
    m_iViewIndex = -1;
    m_iStartupPollCount = -1;
    m_strAccessToken.clear();
    m_strAuthToken.clear();
    m_strGuideDate.clear();
    m_jsonMovieSetting = Json::Value();
    m_mapDataNowPlaying.clear();
    m_strPushShelfCode.clear();
    m_strPushChannelCode.clear();
    m_strPushVideoCode.clear();
    m_strEpisodeCode.clear();
    m_bPushPlay = false;
    m_bSubMenuOpen = true;
    m_bStationMenuRequest = false;
    m_bMovieSettingLoaded = false;
}

std::string DataManager::getApiDeviceCode() const { return FDeviceInfo::IsTablet() ? "tablet" : "mobile"; }

std::string DataManager::getApiDeviceName() const {
    return (FDeviceInfo::IsTablet() ? "1|" : "2|") + FDeviceInfo::GetDeviceName() + "|" + hostDeviceName();
}

void DataManager::updateVideoItemClicked(const Json::Value& json) {
    m_videoClicked.clear();
    m_videoClicked.setData(0, json);
}

bool DataManager::checkTomorrow(bool countRelogin) {
    const std::tm now = FClock::localTime(FClock::now());
    char today[32];
    std::snprintf(today, sizeof today, "%04d%02d%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);

    stage::UserDefault& settings = stage::UserDefault::getInstance();
    if (settings.getStringForKey(SettingsKeys::kORXDate, "") != today) {
        settings.setStringForKey(SettingsKeys::kOrxSubId, "");
        settings.flush();
        return true;
    }
    if (countRelogin && hostInternetType() == 2) {
        const int count = settings.getIntegerForKey(SettingsKeys::kORXReLogin, 0);
        settings.setIntegerForKey(SettingsKeys::kORXReLogin, count == INT_MAX ? count : count + 1);
        settings.flush();
    }
    return false;
}

// -- Account service and tokens ---------------------------------------------------------

API_STATE_TOKEN_DEF DataManager::onLoginVexoDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                 const std::string&) {
    if (state != API_STATE_SUCCESS) return state;
    const Json::Value& response = memberOrNull(json, "response");
    const Json::Value* message = JsonUtil::member(memberOrNull(response, "status"), "message");
    if (message && message->isString() && message->asString() == "Success") {
        m_userInfo.clear();
        m_userInfo.setData(response);
    }
    return state;
}

API_STATE_TOKEN_DEF DataManager::onGetAccessTokenDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                      const std::string&) {
    if (state != API_STATE_SUCCESS) return state;
    // An answer without a token (an error page of a proxy, say) is a failure: reporting it
    // as success would send every later call with an empty or stale token.
    std::string token = tokenAfter(json, "access_token=");
    if (token.empty()) return API_STATE_DATA_FAIL;
    m_strAccessToken = std::move(token);
    return state;
}

API_STATE_TOKEN_DEF DataManager::onGetAuthTokenDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                    const std::string&) {
    if (state != API_STATE_SUCCESS) return state;
    std::string token = tokenAfter(json, "auth_token=");
    if (token.empty()) return API_STATE_DATA_FAIL;
    m_strAuthToken = std::move(token);
    return state;
}

// -- Channels ----------------------------------------------------------------------------

API_STATE_TOKEN_DEF DataManager::onGetChannelListDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                      const std::string&) {
    if (state != API_STATE_SUCCESS) return state;
    const Json::Value* results = JsonUtil::array(json, "results");
    if (!results) return state;
    m_vecChannelList.clear();
    m_vecChannelList.reserve(results->size());
    forEachElement(results, [this](Json::ArrayIndex, const Json::Value& e) {
        m_vecChannelList.emplace_back();
        m_vecChannelList.back().setData(e);
    });
    return state;
}

API_STATE_TOKEN_DEF DataManager::onGetChannelQueryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                       const std::string& tag) {
    state = checkStatus(state, json);
    if (state != API_STATE_SUCCESS) return state;
    const ListPage page(json);
    DataNowPlaying& details = m_mapDataNowPlaying[tag];
    details.clear();
    details.setData(page.entry(0));
    return state;
}

API_STATE_TOKEN_DEF DataManager::onGetChannelQueryEPGDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                          const std::string& tag) {
    state = checkStatus(state, json);
    if (state != API_STATE_SUCCESS) return state;
    EpgList guide;
    guide.setData(memberOrNull(json, "results"));
    m_mapEpg[tag] = std::move(guide);
    return state;
}

API_STATE_TOKEN_DEF DataManager::onGetChannelNowPlayingDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                            const std::string& tag) {
    if (state != API_STATE_SUCCESS) return state;
    // Only a refused token counts here: the programme on air is shown whatever else the
    // answer's status says.
    std::string code;
    if (statusCode(json, code) && code == "EA001") return API_STATE_DATA_FAIL;
    m_mapNowPlaying[tag].setData(ListPage(json).entry(0));
    return state;
}

// -- Catalogue ---------------------------------------------------------------------------

API_STATE_TOKEN_DEF DataManager::onListVideoCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                         const std::string&) {
    const ListPage page(json);
    state = checkList(state, json, page);
    if (state != API_STATE_SUCCESS) return state;
    m_vecVideoCategory.clear();
    m_mapVideoByCategory.clear();
    m_mapVideoByCategory[kHotList] = ListVideo();
    m_vecVideoCategory.reserve(static_cast<std::size_t>(page.count()));
    for (int k = 0; k < page.count(); ++k) {
        m_vecVideoCategory.emplace_back();
        m_vecVideoCategory.back().setData(page.entry(k));
    }
    return state;
}

API_STATE_TOKEN_DEF DataManager::onListVideoByCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                           const std::string& tag) {
    const ListPage page(json);
    state = checkList(state, json, page);
    if (state != API_STATE_SUCCESS) return state;
    const bool known = std::any_of(m_vecVideoCategory.begin(), m_vecVideoCategory.end(),
                                   [&tag](const VideoCategory& c) { return c.categorycode == tag; });
    if (!known) return state;

    ListVideo list;
    list.total = intMember(json, "numfound");
    list.items.reserve(static_cast<std::size_t>(page.count()));
    // The current type's category lists this month's arrivals after its first entries.
    const bool monthFilter = tag == m_strTypeCode;
    const int month = FClock::localTime(FClock::now()).tm_mon + 1;
    std::vector<VideoItem> videos;
    videos.reserve(static_cast<std::size_t>(page.count()));
    for (int k = 0; k < page.count(); ++k) {
        VideoItem item;
        item.setData(page.position(k), page.entry(k));
        if (monthFilter && k >= kMonthFilterKeep && shelfMonth(item.onshelftime) != month) break;
        videos.push_back(std::move(item));
    }
    list.setItems(std::move(videos));
    list.bubbleSort();
    m_mapVideoByCategory[tag] = std::move(list);
    return state;
}

API_STATE_TOKEN_DEF DataManager::onListEpisodeByCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                             const std::string& tag) {
    const ListPage page(json);
    state = checkList(state, json, page);
    if (state != API_STATE_SUCCESS) return state;
    ListVideoEpisode list;
    // The old list's records are refilled: their strings keep their room.
    std::vector<VideoEpisode> episodes = std::move(m_mapEpisodeByCategory[tag].items);
    episodes.resize(static_cast<std::size_t>(page.count()));
    for (int k = 0; k < page.count(); ++k)
        episodes[static_cast<std::size_t>(k)].refill(page.position(k), page.entry(k));
    list.setItems(std::move(episodes));
    list.total = static_cast<int>(list.items.size());
    m_mapEpisodeByCategory[tag] = std::move(list);
    return state;
}

API_STATE_TOKEN_DEF DataManager::onListVideoByEpisodeDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                          const std::string&) {
    // Emptied whatever the answer: the detail view must not show another episode's videos.
    m_listEpisodeVideo.clear();
    m_listEpisodeVideo.total = 0;
    const ListPage page(json);
    state = checkList(state, json, page);
    if (state != API_STATE_SUCCESS) return state;
    std::vector<VideoItem> videos(static_cast<std::size_t>(page.count()));
    for (int k = 0; k < page.count(); ++k)
        videos[static_cast<std::size_t>(k)].setData(page.position(k), page.entry(k));
    m_listEpisodeVideo.setItems(std::move(videos));
    m_listEpisodeVideo.bubbleSortDes();
    m_listEpisodeVideo.total = static_cast<int>(m_listEpisodeVideo.items.size());
    return state;
}

API_STATE_TOKEN_DEF DataManager::onListShelfByCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                           const std::string&) {
    const ListPage page(json);
    state = checkList(state, json, page);
    if (state != API_STATE_SUCCESS) return state;
    m_vecShelf.clear();
    m_vecShelfVideo.clear();
    m_vecShelf.reserve(static_cast<std::size_t>(page.count()));
    m_vecShelfVideo.reserve(static_cast<std::size_t>(page.count()));
    for (int k = 0; k < page.count(); ++k) {
        m_vecShelf.emplace_back();
        m_vecShelf.back().setData(page.entry(k));
        m_vecShelfVideo.emplace_back();
    }
    return state;
}

API_STATE_TOKEN_DEF DataManager::onListCategoryByShelfDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                           const std::string&) {
    state = checkStatus(state, json);
    if (state != API_STATE_SUCCESS) return state;
    m_vecCategoryByShelf = JsonUtil::list<DataCategoryList>(json, "results");
    return state;
}

API_STATE_TOKEN_DEF DataManager::onListVideoByShelfDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                        const std::string& tag) {
    return fileVideosOfShelf(state, json, tag, nullptr);
}

API_STATE_TOKEN_DEF DataManager::onListVideoByShelfRead(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                        const std::string& tag, VideoPage& page) {
    return fileVideosOfShelf(state, json, tag, &page);
}

API_STATE_TOKEN_DEF DataManager::fileVideosOfShelf(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                   const std::string& tag, VideoPage* readAhead) {
    state = checkList(state, json, ListPage(json));
    if (state != API_STATE_SUCCESS) return state;

    ListVideo* target = nullptr;
    if (tag == kFreeZoneShelf) {
        target = &m_listShelfVideo;
    } else if (tag == kHotShelf) {
        target = &m_mapVideoByCategory[kHotList];
    } else {
        const auto shelf = std::find_if(m_vecShelf.begin(), m_vecShelf.end(),
                                        [&tag](const ShelfItem& s) { return s.shelfcode == tag; });
        if (shelf == m_vecShelf.end()) return API_STATE_SUCCESS_NO_CACHE;
        // The two lists are filled together; keep them parallel if a screen has not.
        if (m_vecShelfVideo.size() < m_vecShelf.size()) m_vecShelfVideo.resize(m_vecShelf.size());
        target = &m_vecShelfVideo[static_cast<std::size_t>(shelf - m_vecShelf.begin())];
    }

    VideoPage local;
    if (!readAhead) {
        // Read here into the old list's records: their strings keep their room.
        local.videos = std::move(target->items);
        local.read(json);
        readAhead = &local;
    }
    readAhead->dropOffShelf();
    // The old records go with the page: one read ahead is freed off the main thread.
    std::vector<VideoItem> old = std::move(target->items);
    target->clear();
    target->setItems(std::move(readAhead->videos));
    target->total = static_cast<int>(target->items.size());
    readAhead->videos = std::move(old);
    return state;
}

API_STATE_TOKEN_DEF DataManager::onListVideoByTypeDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                       const std::string& tag) {
    const ListPage page(json);
    state = checkList(state, json, page);
    if (state != API_STATE_SUCCESS) return state;

    // Only the genres the properties file lists are kept.
    bool listed = false;
    const Json::Value* vexo2 = JsonUtil::array(m_jsonMovieSetting, "vexo2");
    const Json::Value* first = vexo2 ? JsonUtil::element(*vexo2, 0) : nullptr;
    forEachElement(first ? JsonUtil::array(*first, "movie") : nullptr, [&](Json::ArrayIndex, const Json::Value& genre) {
        const Json::Value* code = JsonUtil::member(genre, "code");
        if (code && code->isString() && code->asString() == tag) listed = true;
    });
    if (!listed) return API_STATE_SUCCESS_NO_CACHE;

    ListVideo& list = m_mapVideoByType[tag];
    list.clear();
    std::vector<VideoItem> videos;
    videos.reserve(static_cast<std::size_t>(page.count()));
    for (int k = 0; k < page.count(); ++k) {
        VideoItem item;
        item.setData(page.position(k), page.entry(k));
        item.DateDiff(false, true);
        if (item.periodType == VideoItem::kPeriodOffShelf) continue;
        videos.push_back(std::move(item));
    }
    list.setItems(std::move(videos));
    list.bubbleSortByDate();
    list.total = static_cast<int>(list.items.size());
    return state;
}

API_STATE_TOKEN_DEF DataManager::onListNewsImageDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                     const std::string&) {
    const ListPage page(json);
    state = checkList(state, json, page);
    if (state != API_STATE_SUCCESS) return state;

    Json::StreamWriterBuilder styled;
    QVLog("gg=%s", Json::writeString(styled, json).c_str());

    m_mapNewsImage.clear();
    forEachElement(JsonUtil::member(json, "results"), [this](Json::ArrayIndex, const Json::Value& e) {
        const Json::Value* typecode = JsonUtil::member(e, "typecode");
        if (!typecode || !typecode->isString()) return;
        std::string imagecode;
        if (const Json::Value* images = JsonUtil::array(e, "images"))
            if (const Json::Value* second = JsonUtil::element(*images, 1))
                JsonUtil::parse(imagecode, "imagecode", *second);
        m_mapNewsImage[typecode->asString()] = std::move(imagecode);
    });
    return state;
}

API_STATE_TOKEN_DEF DataManager::onGetVideoDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                const std::string& tag) {
    state = checkStatus(state, json);
    if (state != API_STATE_SUCCESS) return state;
    const Json::Value* results = JsonUtil::array(json, "results");
    if (!results) return state;
    if (results->empty()) return API_STATE_SUCCESS_NO_CACHE;
    for (const Json::Value& e : *results) {
        if (isEmptyValue(e)) return API_STATE_SUCCESS_NO_CACHE;
        const Json::Value* code = JsonUtil::member(e, "videocode");
        if (code && code->isString() && code->asString() == tag) {
            updateVideoItemClicked(e);
            break;
        }
    }
    return state;
}

// -- The user's lists --------------------------------------------------------------------

API_STATE_TOKEN_DEF DataManager::onListVideoFavoriteDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                         const std::string&) {
    state = checkList(state, json, ListPage(json));
    if (state != API_STATE_SUCCESS) return state;
    // Latest addition first.
    gatherGroups(json, {"remind", "reserve", "limit", "other"}, m_favorite.video,
                 [](VideoItem& v) { v.DateDiff(false, false); });
    return state;
}

API_STATE_TOKEN_DEF DataManager::onListPlayRecordDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                      const std::string& tag) {
    state = checkList(state, json, ListPage(json));
    if (state != API_STATE_SUCCESS) return state;
    // Latest played first. A request for the "limit" group lists it by itself elsewhere.
    const auto byUpdate = [](VideoItem& v) { v.DateDiff(true, false); };
    if (tag == "limit")
        gatherGroups(json, {"other"}, m_playRecord.video, byUpdate);
    else
        gatherGroups(json, {"limit", "other"}, m_playRecord.video, byUpdate);
    return state;
}

API_STATE_TOKEN_DEF DataManager::onDelVideoFavoriteDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                        const std::string& tag) {
    state = checkStatus(state, json);
    if (state == API_STATE_SUCCESS) m_favorite.remove(tag);
    return state;
}

API_STATE_TOKEN_DEF DataManager::onDelPlayRecordDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                     const std::string& tag) {
    state = checkStatus(state, json);
    if (state == API_STATE_SUCCESS) m_playRecord.remove(tag);
    return state;
}

// -- Stream addresses ----------------------------------------------------------------------

namespace {

// Stream answers are taken only on an explicit success: a player handed a stale or
// partial address fails in ways the user cannot recover from.
API_STATE_TOKEN_DEF checkStreamStatus(API_STATE_TOKEN_DEF state, const Json::Value& json) {
    if (state != API_STATE_SUCCESS) return state;
    std::string code;
    return statusCode(json, code) && code == "00000" ? API_STATE_SUCCESS : API_STATE_DATA_FAIL;
}

}  // namespace

API_STATE_TOKEN_DEF DataManager::onGetMediaUrlDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                   const std::string&) {
    state = checkStreamStatus(state, json);
    if (state != API_STATE_SUCCESS) return state;
    forEachElement(JsonUtil::member(json, "results"), [this](Json::ArrayIndex, const Json::Value& e) {
        m_videoClicked.mediaUrl.clear();
        m_videoClicked.indexUrl.clear();
        textIfString(m_videoClicked.mediaUrl, e, "url");
        textIfString(m_videoClicked.indexUrl, e, "idxurl");
        const Json::Value* ratio = JsonUtil::member(e, "ratio");
        m_videoClicked.ratioText = ratioText(ratio);
        m_fMediaRatio = ratioValue(ratio);
    });
    return state;
}

API_STATE_TOKEN_DEF DataManager::onGetLiveUrlDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                  const std::string&) {
    state = checkStreamStatus(state, json);
    if (state != API_STATE_SUCCESS) return state;
    const Json::Value& e = ListPage(json).entry(0);
    m_channelClicked.liveUrl.clear();
    m_channelClicked.indexUrl.clear();
    textIfString(m_channelClicked.liveUrl, e, "url");
    textIfString(m_channelClicked.indexUrl, e, "idxurl");
    const Json::Value* ratio = JsonUtil::member(e, "ratio");
    m_channelClicked.ratioText = ratioText(ratio);
    m_fLiveRatio = ratioValue(ratio);
    return state;
}

// -- Remote configuration ------------------------------------------------------------------

API_STATE_TOKEN_DEF DataManager::onGetMovieSettingDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                       const std::string&) {
    if (state != API_STATE_SUCCESS) return API_STATE_DATA_FAIL;
    m_jsonMovieSetting = json;
    m_bMovieSettingLoaded = true;
    return API_STATE_SUCCESS;
}

API_STATE_TOKEN_DEF DataManager::onGetListMovieCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                            const std::string&) {
    if (state != API_STATE_SUCCESS) {
        // No view hears this answer, so the failure is recorded here; otherwise the state
        // would stay "requested" and the start would wait on the splash for good.
        m_iMovieCategoryState = API_STATE_DATA_FAIL;
        return API_STATE_DATA_FAIL;
    }
    m_iMovieCategoryState = 1;
    forEachElement(&json, [this](Json::ArrayIndex, const Json::Value& e) {
        const Json::Value* typecode = JsonUtil::member(e, "typecode");
        if (typecode && typecode->isString()) m_mapVideoByType[typecode->asString()] = ListVideo();
    });
    m_iStartupPollCount = 999;
    return API_STATE_SUCCESS;
}
