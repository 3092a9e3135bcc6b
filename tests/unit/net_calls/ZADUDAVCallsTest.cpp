// Every service call as the service receives it: the request line (path, query order and
// escaping), the User-Agent header of the token calls, the cache key and lifetime, the tag,
// and the data manager's handler that files the answer; a cached repeat sends nothing and
// a refresh deletes the stored entry first.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/net/TaskDataCache.h"
#include "Classes/net/ZADUDAVApplication.h"
#include "Classes/net/ZADUDAVAuth.h"
#include "Classes/net/ZADUDAVChannel.h"
#include "Classes/net/ZADUDAVEpisode.h"
#include "Classes/net/ZADUDAVMedia.h"
#include "Classes/net/ZADUDAVShelf.h"
#include "Classes/net/ZADUDAVUserFavorite.h"
#include "Classes/net/ZADUDAVUserPlayRecord.h"
#include "Classes/net/ZADUDAVVideo.h"
#include "Classes/net/ZADUDAVVideoCategory.h"
#include "unit/net_calls/CallFixture.h"
#include "unit/net_calls/CallServer.h"
#include "unit/net_calls/ServerFixture.h"

using namespace calltest;

namespace {

// An access token with the characters that escaping changes.
const char kToken[] = "tok+/=1";
// "+" becomes %2B, "/" becomes %2F and "=" becomes %3D. A raw "+" could be read as a space by a
// form decoder.
const char kTokenEscaped[] = "tok%2B%2F%3D1";
// An auth token, Base64 like the access token.
const char kAuth[] = "UT+a/b==";
// Both padding signs are escaped, so "UT+a/b==" ends in %3D%3D.
const char kAuthEscaped[] = "UT%2Ba%2Fb%3D%3D";
// A user agent with spaces, which cannot travel raw in a URL.
const char kAgent[] = "Vexo/2.1 (Linux; Test)";
// The sign-in and registration calls carry the agent in the query in this form, while the two
// token calls send kAgent unescaped as a header.
const char kAgentInUrl[] = "Vexo%2F2.1%20%28Linux%3B%20Test%29";

using Issue = std::function<long(bool refresh, stage::Ref* guard, ApiResultCallback callback)>;

// One row describes one call from both ends: what is issued, what the server must see and answer,
// and what must then be delivered, filed and stored. The test issues a cached row three times and
// an uncached row once.
struct CallCase {
    const char* name;
    Issue issue;
    // Pairs are compared in order. Each pair is added with a leading "&", which gives the "?&"
    // after the path.
    std::string target;     // as the server receives it
    // The parts are joined without separators: "mobile", "ep1", 1 and 1000 after
    // "episode/listvideo?" read "mobileep111000".
    std::string keyText;    // hashed into the cache key
    // 0 marks a call whose answer is not stored, and picks the short branch of the test.
    unsigned minutes;       // cache lifetime
    std::string tag;
    // CallServer looks its answers up by path alone, so this has no query. A wrong path would be
    // answered with 404.
    std::string answerPath;
    std::string body;
    // 1 for an accepted answer, 7 for one whose status refuses the token.
    int state;                                      // delivered
    std::function<void(DataManager&)> prepare;      // state the handler needs
    // Left null in the two delete rows, where the delivered state 7 already shows that the handler
    // ran.
    std::function<bool(const DataManager&)> filed;  // the handler's mark
    std::string userAgent = "";                     // expected header, when set
};

// `rest` follows the status object directly, so it must be empty or begin with a comma.
std::string ok(const std::string& rest) { return R"({"status":{"code":"00000"})" + rest + "}"; }
std::string list(const std::string& results) { return ok(R"(,"start":1,"rows":1,"results":[)" + results + "]"); }

// Sign-in answers have their own envelope, with "resultcode" inside "response". csid comes as the
// number 12 and is expected in the user record as the text "12".
const std::string kSignIn =
    R"({"response":{"status":{"resultcode":"0000000","message":"Success"},)"
    R"("user":{"cuid":"c-77"},"device":{},"service":{"csid":12,"userprivilege":"10"}}})";
// The privilege "00" must be filed as 0. A user record that nothing has touched holds -1, so the
// two can be told apart.
const std::string kGuest =
    R"({"response":{"status":{"resultcode":"0000000","message":"Success"},)"
    R"("user":{"cuid":""},"device":{},"service":{"userprivilege":"00"}}})";
// This answer has no user in it. Registration and the password call both expect the privilege to
// remain -1 after it.
const std::string kAccountDone = R"({"response":{"status":{"resultcode":"0000000","message":"Success"}}})";

// Some calls take these from the data manager and not from their arguments: strCuId ends the keys
// of the favorites and play record calls, and csid goes into the stream URL.
void signedIn(DataManager& dm) {
    dm.m_userInfo.strCuId = "c-9";
    dm.m_userInfo.csid = "12";
}

std::vector<CallCase> cases() {
    namespace Z = ZADUDAV;
    // The lambda in DeleteFavorites captures this list by value, because it runs long after
    // cases() has returned.
    const std::vector<std::string> threeCodes = {"v1", "v2", "v3"};
    return {
        {"AccessToken",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The secret's "+", "/" and "==" are escaped in the target. The agent is missing
             // there because it is expected as the header. The answer is plain "name=value" text,
             // not JSON.
             return Z::Application::doGetAccessToken(r, g, std::move(c), "authorization_code", "client.id",
                                                     "sec+ret/48==", kAgent);
         },
         "/content/application/getaccesstoken?&grant_type=authorization_code&client_id=client.id"
         "&client_secret=sec%2Bret%2F48%3D%3D",
         "application/getaccesstoken?", 0, "", "/content/application/getaccesstoken", "access_token=AT-new", 1,
         nullptr, [](const DataManager& dm) { return dm.m_strAccessToken == "AT-new"; }, kAgent},
        {"AuthToken",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The access token goes out escaped although the service issued it, since it may hold
             // "+", "/" and "=".
             return Z::Application::doGetAuthToken(r, g, std::move(c), kToken, "c-1", kAgent);
         },
         std::string("/content/application/getauthtoken?&access_token=") + kTokenEscaped + "&usercode=c-1",
         "application/getauthtoken?", 0, "", "/content/application/getauthtoken", "auth_token=UT-new", 1, nullptr,
         [](const DataManager& dm) { return dm.m_strAuthToken == "UT-new"; }, kAgent},
        {"MemberSignIn",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // Here the agent is a query pair. The two empty arguments leave no trace in the
             // target, and the row leaves the header unchecked.
             return Z::Auth::doLoginVexo(r, g, std::move(c), "vexo", "me@x.tw", "pw1", "", kAgent, "");
         },
         std::string("/account/v1/login/?&servicecode=vexo&useragent=") + kAgentInUrl +
             "&account=me%40x.tw&password=pw1",
         "v1/login/?", 0, "", "/account/v1/login/", kSignIn, 1, nullptr,
         [](const DataManager& dm) { return dm.m_userInfo.strCuId == "c-77" && dm.m_userInfo.csid == "12"; }},
        {"GuestSignIn",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // An empty account and password are still sent as "&account=&password=", and that is
             // what sets a guest sign-in apart from a member's.
             return Z::Auth::doLoginVexo(r, g, std::move(c), "vexo", "", "", "", kAgent, "");
         },
         std::string("/account/v1/login/?&servicecode=vexo&useragent=") + kAgentInUrl + "&account=&password=",
         "v1/login/?", 0, "", "/account/v1/login/", kGuest, 1, nullptr,
         [](const DataManager& dm) { return dm.m_userInfo.iUserPrivilege == 0; }},
        {"Register",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The new account is not signed in by this call: the answer is delivered with state 1
             // and the user record is left alone.
             return Z::Auth::doRegisterVexo(r, g, std::move(c), "vexo", "new@x.tw", "pw2", kAgent);
         },
         std::string("/account/v1/account/create?&servicecode=vexo&useragent=") + kAgentInUrl +
             "&account=new%40x.tw&password=pw2",
         "v1/account/create?", 0, "", "/account/v1/account/create", kAccountDone, 1, nullptr,
         // No handler: the signed-in user is not touched.
         [](const DataManager& dm) { return dm.m_userInfo.iUserPrivilege == -1; }},
        {"ForgotPassword",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             return Z::Auth::doForgotPasswordVexo(r, g, std::move(c), "vexo", "me@x.tw");
         },
         "/account/v1/account/forgotpassword?&servicecode=vexo&account=me%40x.tw", "v1/account/forgotpassword?", 0, "",
         "/account/v1/account/forgotpassword", kAccountDone, 1, nullptr,
         [](const DataManager& dm) { return dm.m_userInfo.iUserPrivilege == -1; }},
        {"ChannelList",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The empty sort type and start are sent as empty pairs, unlike the optional type of
             // the favorites call, which is left out.
             return Z::Channel::doGetChannelList(r, g, std::move(c), kToken, "mobile", "", "", "100");
         },
         std::string("/content/channel/list?&access_token=") + kTokenEscaped +
             "&devicecode=mobile&sorttype=&start=&rows=100",
         "channel/list?", 0, "", "/content/channel/list", ok(R"(,"results":[{"channelcode":"ch1"}])"), 1, nullptr,
         [](const DataManager& dm) {
             return dm.m_vecChannelList.size() == 1 && dm.m_vecChannelList[0].channelcode == "ch1";
         }},
        {"ChannelQuery",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The answer holds only a channel name, so the "ch1" it is filed under can only have
             // come from the call, which also delivers it as the tag.
             return Z::Channel::doGetChannelQuery(r, g, std::move(c), kToken, "mobile", "ch1");
         },
         std::string("/content/channel/query?&access_token=") + kTokenEscaped + "&devicecode=mobile&channelcode=ch1",
         "channel/query?", 0, "ch1", "/content/channel/query", list(R"({"channelname":"新聞台"})"), 1, nullptr,
         [](const DataManager& dm) {
             auto it = dm.m_mapDataNowPlaying.find("ch1");
             return it != dm.m_mapDataNowPlaying.end() && it->second.channelname == "新聞台";
         }},
        {"ChannelGuide",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The last argument, the file type, is empty here and adds no pair. CallShapes tries
             // the call with one.
             return Z::Channel::doGetChannelQueryEPG(r, g, std::move(c), kToken, "ch1", "20231114", "20231114", "");
         },
         std::string("/content/channel/queryepg?&access_token=") + kTokenEscaped +
             "&channelcode=ch1&startdate=20231114&enddate=20231114",
         "channel/queryepg?", 0, "ch1", "/content/channel/queryepg",
         list(R"({"epgtime":"20231114","epgs":[{"name":"早安新聞"}]})"), 1, nullptr,
         [](const DataManager& dm) {
             // The guide is filed by channel first and then by day, using the entry's "epgtime" as
             // the inner key.
             auto it = dm.m_mapEpg.find("ch1");
             return it != dm.m_mapEpg.end() && it->second.epgs.count("20231114") == 1;
         }},
        {"ChannelNowPlaying",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // This channel call is cached, unlike the channel list, query and guide, so its key
             // must contain the channel code.
             return Z::Channel::doGetChannelNowPlaying(r, g, std::move(c), kToken, "ch1");
         },
         std::string("/content/channel/nowplaying?&access_token=") + kTokenEscaped + "&channelcode=ch1",
         "channel/nowplaying?ch1", 30, "ch1", "/content/channel/nowplaying",
         list(R"({"epgtime":"20231114","epgs":[{"name":"午間新聞"}]})"), 1, nullptr,
         [](const DataManager& dm) {
             auto it = dm.m_mapNowPlaying.find("ch1");
             return it != dm.m_mapNowPlaying.end() && it->second.name == "午間新聞";
         }},
        {"VideoCategories",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // Start 1 and rows 100 run together in the key as "1100".
             return Z::VideoCategory::doListVideoCategory(r, g, std::move(c), kToken, 1, 100);
         },
         std::string("/content/videoCategory/list?&access_token=") + kTokenEscaped + "&start=1&rows=100",
         "videoCategory/list?1100", 30, "", "/content/videoCategory/list", list(R"({"categorycode":"drama"})"), 1,
         nullptr,
         [](const DataManager& dm) {
             return dm.m_vecVideoCategory.size() == 1 && dm.m_vecVideoCategory[0].categorycode == "drama";
         }},
        {"VideosOfCategory",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The sort type is part of the key, "mobile" + "concert" + "01" + 1 + 1000, so each
             // order of the same category has an entry of its own.
             return Z::VideoCategory::doListVideoByCategory(r, g, std::move(c), kToken, "mobile", "concert", "01", 1,
                                                            1000);
         },
         std::string("/content/videoCategory/listVideo?&access_token=") + kTokenEscaped +
             "&devicecode=mobile&categorycode=concert&sorttype=01&start=1&rows=1000",
         "videoCategory/listVideo?mobileconcert0111000", 30, "concert", "/content/videoCategory/listVideo",
         list(R"({"videocode":"v1"})"), 1,
         [](DataManager& dm) {
             // The category is listed before the videos arrive, as it is once the VideoCategories
             // call has filed its answer.
             VideoCategory concert;
             concert.categorycode = "concert";
             dm.m_vecVideoCategory.push_back(concert);
         },
         [](const DataManager& dm) {
             auto it = dm.m_mapVideoByCategory.find("concert");
             return it != dm.m_mapVideoByCategory.end() && it->second.items.size() == 1;
         }},
        {"VideosOfEpisode",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // There is one list for episode videos and not a map by code, so the answer of
             // another episode lands in the same place.
             return Z::Episode::doListVideoByEpisode(r, g, std::move(c), kToken, "mobile", "ep1", 1, 1000);
         },
         std::string("/content/episode/listvideo?&access_token=") + kTokenEscaped +
             "&devicecode=mobile&episodecode=ep1&start=1&rows=1000",
         "episode/listvideo?mobileep111000", 30, "ep1", "/content/episode/listvideo", list(R"({"videocode":"v1"})"),
         1, nullptr, [](const DataManager& dm) { return dm.m_listEpisodeVideo.items.size() == 1; }},
        {"EpisodesOfCategory",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // This call sends no device code, and its key has none: "drama", 1 and 1000.
             return Z::Episode::doListEpisodeByCategory(r, g, std::move(c), kToken, "drama", 1, 1000);
         },
         std::string("/content/episodeCategory/listEpisode?&access_token=") + kTokenEscaped +
             "&categorycode=drama&start=1&rows=1000",
         "episodeCategory/listEpisode?drama11000", 30, "drama", "/content/episodeCategory/listEpisode",
         list(R"({"episodecode":"e1"})"), 1, nullptr,
         [](const DataManager& dm) {
             auto it = dm.m_mapEpisodeByCategory.find("drama");
             return it != dm.m_mapEpisodeByCategory.end() && it->second.items.size() == 1;
         }},
        {"Favorites",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The flag `true` is sent as usertype=02 and stands as "1" in the key. The empty type
             // adds nothing to either. The key ends with the user's id, which is not an argument.
             return Z::UserFavorite::doListVideoFavorite(r, g, std::move(c), kToken, kAuth, "", true, "mobile", 1,
                                                         1000);
         },
         std::string("/content/user/listFavoriteVideo?&access_token=") + kTokenEscaped +
             "&auth_token=" + std::string(kAuthEscaped) + "&usertype=02&devicecode=mobile&start=1&rows=1000",
         "user/listFavoriteVideo?1mobile11000c-9", 30, "", "/content/user/listFavoriteVideo",
         list(R"({"other":{"videos":[{"videocode":"v1"}]}})"), 1, signedIn,
         [](const DataManager& dm) { return dm.m_favorite.video.items.size() >= 1; }},
        {"DeleteFavorites",
         [threeCodes](bool r, stage::Ref* g, ApiResultCallback c) {
             // Each code gets a "videocode" pair of its own, in the order of the list. The key
             // leaves the codes out and has just the user's id.
             return Z::UserFavorite::doDelVideoFavorite(r, g, std::move(c), kToken, kAuth, threeCodes);
         },
         std::string("/content/user/delFavoriteVideoList?&access_token=") + kTokenEscaped +
             "&auth_token=" + std::string(kAuthEscaped) + "&videocode=v1&videocode=v2&videocode=v3",
         "user/delFavoriteVideoList?c-9", 0, "", "/content/user/delFavoriteVideoList",
         // A refused token: only a handler that checks the status reports 7.
         R"({"status":{"code":"EA001"}})", 7, signedIn, nullptr},
        {"PlayRecords",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The type "limit" is sent, opens the variable part of the key and comes back as the
             // tag.
             return Z::UserPlayRecord::doListPlayRecord(r, g, std::move(c), kToken, kAuth, "limit", "mobile", 1, 1000);
         },
         std::string("/content/user/listPlayRecord?&access_token=") + kTokenEscaped +
             "&auth_token=" + std::string(kAuthEscaped) + "&type=limit&devicecode=mobile&start=1&rows=1000",
         "user/listPlayRecord?limitmobile11000c-9", 30, "limit", "/content/user/listPlayRecord",
         list(R"({"other":{"videos":[{"videocode":"v1"}]}})"), 1, signedIn,
         [](const DataManager& dm) { return dm.m_playRecord.video.items.size() >= 1; }},
        {"DeletePlayRecords",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The braces make a list of one code, which gives exactly one "videocode" pair.
             return Z::UserPlayRecord::doDelPlayRecord(r, g, std::move(c), kToken, kAuth, {"v4"});
         },
         std::string("/content/user/delPlayRecordList?&access_token=") + kTokenEscaped + "&auth_token=" +
             std::string(kAuthEscaped) + "&videocode=v4",
         "user/delPlayRecordList?c-9", 0, "", "/content/user/delPlayRecordList", R"({"status":{"code":"EA001"}})", 7,
         signedIn, nullptr},
        {"Video",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The key joins device and video code, so "v1" for a tablet would be stored apart
             // from this entry.
             return Z::Video::doGetVideo(r, g, std::move(c), kToken, "mobile", "v1");
         },
         std::string("/content/video/query?&access_token=") + kTokenEscaped + "&devicecode=mobile&videocode=v1",
         "video/query?mobilev1", 30, "v1", "/content/video/query", list(R"({"videocode":"v1","videoname":"夜市"})"),
         1, nullptr, [](const DataManager& dm) { return dm.m_videoClicked.videoname == "夜市"; }},
        {"CategoryShelf",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The token is the only value sent and is not part of the key, so a renewed token
             // still finds the stored answer.
             return Z::Shelf::doListCategoryByShelf(r, g, std::move(c), kToken);
         },
         std::string("/content/shelfCategory/list?&access_token=") + kTokenEscaped, "shelfCategory/list?", 30, "",
         "/content/shelfCategory/list", list(R"({"categorycode":"c1"})"), 1, nullptr,
         [](const DataManager& dm) { return dm.m_vecCategoryByShelf.size() == 1; }},
        {"VideosOfShelf",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The shelf code ends in a digit and start follows at once: "sh000001", 1 and 1000
             // read "sh00000111000".
             return Z::Shelf::doListVideoByShelf(r, g, std::move(c), kToken, "mobile", "sh000001", 1, 1000);
         },
         std::string("/content/shelf/listVideo?&access_token=") + kTokenEscaped +
             "&devicecode=mobile&shelfcode=sh000001&start=1&rows=1000",
         "shelf/listVideo?mobilesh00000111000", 30, "sh000001", "/content/shelf/listVideo",
         list(R"({"videocode":"v1"})"), 1, nullptr,
         [](const DataManager& dm) { return dm.m_listShelfVideo.items.size() == 1; }},
        {"ShelvesOfCategory",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The device is passed before the category but sent after it. The key holds category,
             // start and rows, and not the device.
             return Z::Shelf::doListShelfByCategory(r, g, std::move(c), kToken, "mobile", "promo-uuid", 1, 1000);
         },
         std::string("/content/shelfCategory/listShelf?&access_token=") + kTokenEscaped +
             "&categorycode=promo-uuid&devicecode=mobile&start=1&rows=1000",
         "shelfCategory/listShelf?promo-uuid11000", 30, "promo-uuid", "/content/shelfCategory/listShelf",
         list(R"({"shelfcode":"s1"})"), 1, nullptr,
         [](const DataManager& dm) { return dm.m_vecShelf.size() == 1 && dm.m_vecShelf[0].shelfcode == "s1"; }},
        {"VideosOfType",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The type code comes before the device here, in the arguments and in the query. The
             // key is "t1" + 1 + 1000, again without the device.
             return Z::Shelf::doListVideoByType(r, g, std::move(c), kToken, "t1", "mobile", 1, 1000);
         },
         std::string("/content/type/listVideo?&access_token=") + kTokenEscaped +
             "&typecode=t1&devicecode=mobile&start=1&rows=1000",
         "type/listVideo?t111000", 30, "t1", "/content/type/listVideo", list(R"({"videocode":"v1"})"), 1,
         [](DataManager& dm) {
             // The type must already stand in the movie settings, the same structure that the
             // ConfigFiles tests fetch as the properties file.
             FUtils::JSON::parseText(R"({"vexo2":[{"movie":[{"code":"t1","name":"動作"}]}]})", dm.m_jsonMovieSetting);
         },
         [](const DataManager& dm) {
             auto it = dm.m_mapVideoByType.find("t1");
             return it != dm.m_mapVideoByType.end() && it->second.items.size() == 1;
         }},
        {"NewsImages",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The device is sent but is not in the key, where 1 and 1000 alone give "11000".
             return Z::Shelf::doListNewsImage(r, g, std::move(c), kToken, "mobile", 1, 1000);
         },
         std::string("/content/type/listImage?&access_token=") + kTokenEscaped + "&devicecode=mobile&start=1&rows=1000",
         "type/listImage?11000", 30, "", "/content/type/listImage",
         list(R"({"typecode":"t1","images":[{"imagecode":"i1"},{"imagecode":"i2"}]})"), 1, nullptr,
         [](const DataManager& dm) {
             // The map keeps one image code per type. Of the two images in the answer it is the
             // later one, "i2".
             auto it = dm.m_mapNewsImage.find("t1");
             return it != dm.m_mapNewsImage.end() && it->second == "i2";
         }},
        {"VideoStream",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // The device name is handed over already escaped and must go out unchanged. Escaping
             // it again would turn "%7C" into "%257C". csid is not passed in and comes from the
             // signed-in user.
             return Z::Media::doGetMediaUrl(r, g, std::move(c), kToken, "mobile", "http", "01", "fk1", "", "vod",
                                            "mobileSmil", "c-9", "0123abcd", "2%7CAndroid%20Phone%7CVexo");
         },
         std::string("/content/streaming/queryurl?&access_token=") + kTokenEscaped +
             "&devicecode=mobile&protocol=http&mediatype=01&filekey=fk1&channelcode=&urltype=vod"
             "&bitrate=mobileSmil&cuid=c-9&csid=12&regdevicecode=0123abcd&regdevicename=2%7CAndroid%20Phone%7CVexo",
         "streaming/queryurl?c-9vod", 0, "", "/content/streaming/queryurl",
         list(R"({"url":"http://v/vod.m3u8","idxurl":"http://v/idx","ratio":1.5})"), 1, signedIn,
         [](const DataManager& dm) {
             // The URL type decides where the address is filed. With "vod" it goes to the clicked
             // video, and the clicked channel must stay empty.
             return dm.m_videoClicked.mediaUrl == "http://v/vod.m3u8" && dm.m_channelClicked.liveUrl.empty();
         }},
        {"LiveStream",
         [](bool r, stage::Ref* g, ApiResultCallback c) {
             // A live call fills the channel code where the video call fills media type and file
             // key. All of these pairs are sent in both cases, empty or not.
             return Z::Media::doGetMediaUrl(r, g, std::move(c), kToken, "mobile", "http", "", "", "ch1", "channel",
                                            "mobileSmil", "c-9", "0123abcd", "2%7CAndroid%20Phone%7CVexo");
         },
         std::string("/content/streaming/queryurl?&access_token=") + kTokenEscaped +
             "&devicecode=mobile&protocol=http&mediatype=&filekey=&channelcode=ch1&urltype=channel"
             "&bitrate=mobileSmil&cuid=c-9&csid=12&regdevicecode=0123abcd&regdevicename=2%7CAndroid%20Phone%7CVexo",
         "streaming/queryurl?c-9channelch1", 0, "ch1", "/content/streaming/queryurl",
         list(R"({"url":"http://v/live.m3u8","idxurl":"http://v/idx","ratio":0})"), 1, signedIn,
         [](const DataManager& dm) {
             // The mirror of the row above: "channel" files the address with the clicked channel
             // and leaves the video without one.
             return dm.m_channelClicked.liveUrl == "http://v/live.m3u8" && dm.m_videoClicked.mediaUrl.empty();
         }},
    };
}

// Each row runs with a new fixture and so a new server, which is why the counts below start at
// zero.
class CallTable : public ServerFixture, public ::testing::WithParamInterface<CallCase> {};

// The first issue goes to the server. For a cached row a second must be answered from the store
// and a third, a refresh, must ask again. An uncached row ends after checking that nothing was
// kept.
TEST_P(CallTable, SendsItsRequestFilesTheAnswerAndCachesAsItShould) {
    const CallCase& c = GetParam();
    const std::string key = FUtils::Codec::md5(c.keyText);
    // The same text names the entry in the index and the file on disk: folder, slash, md5 of the
    // key text.
    const std::string entry = std::string("data/") + key;
    if (c.prepare) c.prepare(*data);
    server.answer(c.answerPath, c.body);
    // The planted entry has 30 minutes to live, so a call that looked in the store first would
    // find it valid and send nothing.
    if (c.minutes == 0) {
        // An uncached call clears whatever is stored under its key.
        ASSERT_TRUE(TaskDataCache::StoreResponse("data", key, "stale", 30));
        ASSERT_TRUE(entryExists(entry));
    }

    // A positive result means that a request was started. 0 means that none was, either because
    // the store had the answer or because nothing could be sent.
    EXPECT_GT(c.issue(false, guard(), callback()), 0);
    if (c.minutes == 0) {
        // Checked before the answer is awaited, so it is the issuing itself that must have removed
        // the file and its index record.
        EXPECT_FALSE(entryExists(entry));
        EXPECT_FALSE(index().isMember(entry));
    }
    // Fatal on failure, because the lines below read deliveries()[0] and got[0].
    ASSERT_TRUE(runUntilDelivered(1));
    std::vector<Received> got = server.received();
    ASSERT_EQ(got.size(), 1u);
    // Compared with the raw target and not with decoded pairs, so a change in order or escaping
    // fails too.
    EXPECT_EQ(got[0].target, c.target);
    if (!c.userAgent.empty()) {
        EXPECT_EQ(got[0].userAgent, c.userAgent);
    }
    EXPECT_EQ(deliveries()[0].state, c.state);
    EXPECT_EQ(deliveries()[0].tag, c.tag);
    // Calling an empty std::function throws, so rows without a check are passed over.
    if (c.filed) {
        EXPECT_TRUE(c.filed(*data)) << "the answer was not filed by the call's handler";
    }
    // The store is examined only once the work has run dry, not right after the delivery.
    EXPECT_TRUE(runUntilIdle());

    if (c.minutes == 0) {
        // The answer has arrived by now, so this shows that it was not stored, while the same
        // check above showed that the old entry was removed.
        EXPECT_FALSE(entryExists(entry));
        EXPECT_FALSE(index().isMember(entry));
        return;
    }
    // An md5 cannot be read back, so the message gives the text that was hashed.
    ASSERT_TRUE(index().isMember(entry)) << "stored under md5(\"" << c.keyText << "\")";
    const Json::Value& stored = index()[entry];
    // Both times are in seconds: 30 minutes must give 1800.
    EXPECT_EQ(stored["expired"].asInt64() - stored["build"].asInt64(), c.minutes * 60);
    EXPECT_TRUE(entryExists(entry));

    // Within its lifetime the same call is answered from the device.
    EXPECT_EQ(c.issue(false, guard(), callback()), 0);
    // The issue returned 0, yet the callback still gets its answer, so callers need not tell the
    // two ways apart.
    ASSERT_TRUE(runUntilDelivered(2));
    // The count is still 1, which proves that the second answer did not come from the server.
    EXPECT_EQ(server.count(), 1u);
    EXPECT_EQ(deliveries()[1].state, 1);
    // The stored answer must parse to the same result as the one from the network.
    EXPECT_EQ(deliveries()[1].result, deliveries()[0].result);
    EXPECT_EQ(deliveries()[1].tag, c.tag);

    // A refresh deletes the entry before asking, and stores the new answer.
    EXPECT_GT(c.issue(true, guard(), callback()), 0);
    // Between this moment and the new answer there is no entry at all, so a refresh that fails has
    // no old answer to fall back on.
    EXPECT_FALSE(entryExists(entry));
    ASSERT_TRUE(runUntilDelivered(3));
    EXPECT_EQ(server.count(), 2u);
    // A refresh changes nothing in the request, so the service sees the same target twice.
    EXPECT_EQ(server.received()[1].target, c.target);
    EXPECT_TRUE(entryExists(entry));
    EXPECT_TRUE(index().isMember(entry));
}

// The row's name becomes the end of the test's name. It must be unique and made of letters, digits
// or underscores, or gtest refuses it.
INSTANTIATE_TEST_SUITE_P(EveryCall, CallTable, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<CallCase>& info) { return info.param.name; });

// -- Optional pairs, lists and the keys that tell answers apart ------------------------------

class CallShapes : public ServerFixture {
protected:
    // Issues, waits for the answer and returns the request as received.
    std::string sent(const Issue& issue) {
        // Both counts are taken before the call, so a test can use this helper several times in a
        // row.
        const std::size_t before = server.count();
        const std::size_t delivered = deliveries().size();
        // Issued as a refresh, so a stored answer cannot take the place of the request. The texts
        // in brackets cannot equal a target, which begins with "/", so a failure shows in the
        // caller's comparison.
        if (issue(true, guard(), callback()) == 0) return "(not sent)";
        if (!runUntilDelivered(delivered + 1) || server.count() != before + 1) return "(no answer)";
        return server.received().back().target;
    }
    static bool stored(const std::string& keyText) {
        // Builds the entry's name as the table test does, from the text before hashing.
        return index().isMember("data/" + FUtils::Codec::md5(keyText));
    }
    // Type and member flag are what these tests vary. The other arguments are fixed, so keys can
    // differ only by those two and by the user's id.
    static long favorites(bool refresh, stage::Ref* g, ApiResultCallback c, const std::string& type, bool member) {
        return ZADUDAV::UserFavorite::doListVideoFavorite(refresh, g, std::move(c), "AT", "UT", type, member, "mobile",
                                                          1, 1000);
    }
};

TEST_F(CallShapes, FavoritesSendTheTypeOnlyWhenGivenAndKeyByUser) {
    server.answer("/content/user/listFavoriteVideo", list(R"({"other":{"videos":[{"videocode":"v1"}]}})"));
    // The id is set straight in the data manager, because the call reads it from there for its
    // key.
    data->m_userInfo.strCuId = "c-1";
    EXPECT_EQ(sent([](bool r, stage::Ref* g, ApiResultCallback c) { return favorites(r, g, std::move(c), "", false); }),
              "/content/user/listFavoriteVideo?&access_token=AT&auth_token=UT&usertype=01&devicecode=mobile"
              "&start=1&rows=1000");
    // The flag `false` is usertype=01 in the query and "0" in the key.
    EXPECT_TRUE(stored("user/listFavoriteVideo?0mobile11000c-1"));
    EXPECT_EQ(sent([](bool r, stage::Ref* g, ApiResultCallback c) {
                  return favorites(r, g, std::move(c), "remind", true);
              }),
              "/content/user/listFavoriteVideo?&access_token=AT&auth_token=UT&type=remind&usertype=02"
              "&devicecode=mobile&start=1&rows=1000");
    // Type, flag, device, start, rows and user follow each other: "remind" + "1" + "mobile" + "1"
    // + "1000" + "c-1".
    EXPECT_TRUE(stored("user/listFavoriteVideo?remind1mobile11000c-1"));
    EXPECT_EQ(deliveries().back().tag, "remind");

    // Another user's list never answers for this one.
    data->m_userInfo.strCuId = "c-2";
    // The refresh flag is off, so a positive result means that no entry was found, although the
    // same arguments were already stored for "c-1".
    EXPECT_GT(favorites(false, guard(), callback(), "", false), 0);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(stored("user/listFavoriteVideo?0mobile11000c-2"));
    // Two requests through sent() and one for the second user.
    EXPECT_EQ(server.count(), 3u);
}

TEST_F(CallShapes, PlayRecordsWithoutTypeSendNoTypePair) {
    server.answer("/content/user/listPlayRecord", list(R"({"other":{"videos":[{"videocode":"v1"}]}})"));
    EXPECT_EQ(sent([](bool r, stage::Ref* g, ApiResultCallback c) {
                  return ZADUDAV::UserPlayRecord::doListPlayRecord(r, g, std::move(c), "AT", "UT", "", "tablet", 1, 1000);
              }),
              "/content/user/listPlayRecord?&access_token=AT&auth_token=UT&devicecode=tablet&start=1&rows=1000");
    // No user is set in this test, so the key ends after the rows.
    EXPECT_TRUE(stored("user/listPlayRecord?tablet11000"));
}

TEST_F(CallShapes, DeletingNothingSendsNoVideoCode) {
    // A status alone is enough, since a delete answer has no results.
    server.answer("/content/user/delFavoriteVideoList", ok(""));
    server.answer("/content/user/delPlayRecordList", ok(""));
    EXPECT_EQ(sent([](bool r, stage::Ref* g, ApiResultCallback c) {
                  return ZADUDAV::UserFavorite::doDelVideoFavorite(r, g, std::move(c), "AT", "UT", {});
              }),
              "/content/user/delFavoriteVideoList?&access_token=AT&auth_token=UT");
    EXPECT_EQ(sent([](bool r, stage::Ref* g, ApiResultCallback c) {
                  return ZADUDAV::UserPlayRecord::doDelPlayRecord(r, g, std::move(c), "AT", "UT", {});
              }),
              "/content/user/delPlayRecordList?&access_token=AT&auth_token=UT");
    // With status "00000" the delete handler reports 1. The table's "EA001" makes the same handler
    // report 7.
    EXPECT_EQ(deliveries().back().state, 1);
}

TEST_F(CallShapes, GuideSendsAFileTypeOnlyWhenGiven) {
    // A day without programmes is a valid answer, and here just the request is looked at.
    server.answer("/content/channel/queryepg", list(R"({"epgtime":"20231114","epgs":[]})"));
    EXPECT_EQ(sent([](bool r, stage::Ref* g, ApiResultCallback c) {
                  return ZADUDAV::Channel::doGetChannelQueryEPG(r, g, std::move(c), "AT", "ch2", "20231114",
                                                                "20231115", "mp4");
              }),
              "/content/channel/queryepg?&access_token=AT&channelcode=ch2&startdate=20231114&enddate=20231115"
              "&filetype=mp4");
}

TEST_F(CallShapes, NowPlayingIsKeptPerChannel) {
    server.answer("/content/channel/nowplaying", list(R"({"epgtime":"20231114","epgs":[{"name":"x"}]})"));
    // Both calls go out before either answer is awaited. With one shared key they would clash.
    for (const char* channel : {"ch1", "ch2"}) {
        EXPECT_GT(ZADUDAV::Channel::doGetChannelNowPlaying(false, guard(), callback(), "AT", channel), 0);
    }
    ASSERT_TRUE(runUntilIdle());
    // Both entries must exist side by side, so the second answer has not replaced the first.
    EXPECT_TRUE(stored("channel/nowplaying?ch1"));
    EXPECT_TRUE(stored("channel/nowplaying?ch2"));
    EXPECT_NE(FUtils::Codec::md5("channel/nowplaying?ch1"), FUtils::Codec::md5("channel/nowplaying?ch2"));
    EXPECT_EQ(server.count(), 2u);
    // Each channel answers from its own entry.
    EXPECT_EQ(ZADUDAV::Channel::doGetChannelNowPlaying(false, guard(), callback(), "AT", "ch2"), 0);
    // The third delivery follows the two from the network. Its tag must be "ch2", the channel
    // asked for last.
    ASSERT_TRUE(runUntilDelivered(3));
    EXPECT_EQ(deliveries()[2].tag, "ch2");
    EXPECT_EQ(server.count(), 2u);
}

TEST_F(CallShapes, EveryValueIsPercentEncodedAndTheKeyKeepsItAsGiven) {
    server.answer("/content/video/query", list(R"({"videocode":"a b"})"));
    // Reserved bytes, "%", "+" and UTF-8 are escaped; unreserved bytes are not.
    EXPECT_EQ(sent([](bool r, stage::Ref* g, ApiResultCallback c) {
                  // The last value covers the hard cases: the tab becomes %09, "%41" becomes %2541
                  // and so does not turn into "A", and the one character "台" becomes its three
                  // UTF-8 bytes %E5%8F%B0. "-", "_", "." and "~" stay.
                  return ZADUDAV::Video::doGetVideo(r, g, std::move(c), "A/B+=", "x|y-z_1.2~", "a b\t#1&%41?台");
              }),
              "/content/video/query?&access_token=A%2FB%2B%3D&devicecode=x%7Cy-z_1.2~"
              "&videocode=a%20b%09%231%26%2541%3F%E5%8F%B0");
    // The key and the tag keep the value as the caller gave it.
    EXPECT_TRUE(stored("video/query?x|y-z_1.2~a b\t#1&%41?台"));
    // Were the tag escaped as well, a caller could not compare it with the code it had asked for.
    EXPECT_EQ(deliveries().back().tag, "a b\t#1&%41?台");
}

TEST_F(CallShapes, WithoutSettingsNothingIsSentOrDelivered) {
    // Undoes what the fixture's SetUp installed, so the base addresses are empty again.
    ServiceSettings::reset();
    // The server is ready to answer, so a request sent by mistake would be counted and delivered.
    server.answer("/content/shelfCategory/list", list("{}"));
    // Tried with a content call, an account call and both configuration files, as each group has
    // its own address in the settings. All must return 0.
    EXPECT_EQ(ZADUDAV::Shelf::doListCategoryByShelf(true, guard(), callback(), "AT"), 0);
    EXPECT_EQ(ZADUDAV::Auth::doLoginVexo(true, guard(), callback(), "vexo", "", "", "", "UA", ""), 0);
    EXPECT_EQ(ZADUDAV::Media::doGetMovieSetting(), 0);
    EXPECT_EQ(ZADUDAV::Media::doGetListMovieCategory(), 0);
    // Nothing may be left waiting either, or it could go out once settings are installed.
    EXPECT_EQ(ApiBaseTaskHelper::GetPendingCount(), 0u);
    // There is no event to wait for when nothing should happen, so the loop runs a fixed number of
    // steps to let a stray delivery show.
    for (int i = 0; i < 60; ++i) step();
    EXPECT_TRUE(deliveries().empty());
    EXPECT_EQ(server.count(), 0u);
}

// -- The two configuration files ---------------------------------------------------------------

class ConfigFiles : public ServerFixture {
protected:
    void SetUp() override {
        // This must come first: it checks the server's port and installs the base addresses, which
        // the next line copies. Starting from empty settings would lose them.
        ServerFixture::SetUp();
        ServiceSettings settings = ServiceSettings::get();
        settings.ConfigPropertiesUrl = server.url("/config/Vexo2Production.properties");
        settings.TypeConfUrl = server.url("/config/type.conf");
        ServiceSettings::install(settings);
    }
    // Fetches twice: each fetch asks anew and the file is stored under its name in the
    // writable folder.
    void fetchTwice(const std::function<long()>& fetch, const std::string& name) {
        // The folder is empty for these files, so the "folder/key" form leaves a leading slash,
        // and the key is the plain name and not an md5.
        const std::string entry = "/" + name;
        // The planted copy is valid for 30 minutes, and the fetch must ask the server all the
        // same.
        ASSERT_TRUE(TaskDataCache::StoreResponse("", name, "stale", 30));
        EXPECT_GT(fetch(), 0);
        EXPECT_FALSE(entryExists(entry));
        ASSERT_TRUE(runUntilIdle());
        ASSERT_EQ(server.count(), 1u);
        // The configuration files are asked for by their bare address, without a token or any
        // other pair.
        EXPECT_EQ(server.received()[0].target, "/config/" + name);
        ASSERT_TRUE(index().isMember(entry));
        // The file is stored with 30 minutes to live even though each fetch replaces it.
        EXPECT_EQ(index()[entry]["expired"].asInt64() - index()[entry]["build"].asInt64(), 1800);
        EXPECT_TRUE(std::filesystem::exists(writable + name));
        // It must be in the writable folder itself and not among the hashed answers in "data/".
        EXPECT_FALSE(std::filesystem::exists(writable + "data/" + name));

        // The copy just stored is still valid, and a second request must go out nonetheless.
        EXPECT_GT(fetch(), 0);
        ASSERT_TRUE(runUntilIdle());
        EXPECT_EQ(server.count(), 2u);
        // Only the data manager hears of them.
        EXPECT_TRUE(deliveries().empty());
    }
};

TEST_F(ConfigFiles, PropertiesFileIsFetchedAnewKeptUnderItsNameAndFiled) {
    server.answer("/config/Vexo2Production.properties", R"({"vexo2":[{"movie":[{"code":"t1","name":"動作"}]}]})");
    // The name must match the last part of the address, since fetchTwice uses it both for the
    // request and for the stored file.
    fetchTwice([] { return ZADUDAV::Media::doGetMovieSetting(); }, "Vexo2Production.properties");
    EXPECT_TRUE(data->m_bMovieSettingLoaded);
    // Reads down to a single code, so the content must have been filed as parsed JSON and not just
    // marked as loaded.
    EXPECT_EQ(data->m_jsonMovieSetting["vexo2"][0]["movie"][0]["code"].asString(), "t1");
}

TEST_F(ConfigFiles, TypeConfigurationIsFetchedAnewKeptUnderItsNameAndFiled) {
    server.answer("/config/type.conf", R"([{"typecode":"t9"}])");
    fetchTwice([] { return ZADUDAV::Media::doGetListMovieCategory(); }, "type.conf");
    // The handler's own record of the state, checked here because these fetches deliver nothing to
    // the test's callback.
    EXPECT_EQ(data->m_iMovieCategoryState, 1);
    EXPECT_EQ(data->m_iStartupPollCount, 999);
    ASSERT_EQ(data->m_mapVideoByType.count("t9"), 1u);
    // The type has an entry although no videos were asked for. Its total of -1 sets it apart from
    // a list that was loaded and found empty.
    EXPECT_EQ(data->m_mapVideoByType["t9"].total, -1);
}

}  // namespace
