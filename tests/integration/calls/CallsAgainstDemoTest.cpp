// The service calls against vexo-demo-service: each request as the service logged it,
// the tokens and sign-in, answers filed by the data manager, a cached repeat that sends
// nothing, broken answers rejected and a refused (expired) access token renewed.

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/value.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/FHttpClient.h"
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
#include "engine/base/Log.h"
#include "integration/calls/DemoServiceProcess.h"
#include "unit/net_calls/CallFixture.h"

using namespace calltest;
namespace Z = ZADUDAV;

namespace {

const char kAgent[] = "Vexo/2.1.0 (Linux; Android 13; Desktop Phone)";
const char kAgentInUrl[] = "Vexo%2F2.1.0%20%28Linux%3B%20Android%2013%3B%20Desktop%20Phone%29";

// Reads the bytes unchanged, so two reads of a cache file can be compared exactly. A file that
// cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs the client's calls against a real service process. A test starts the service first, then
// gets an access token, and from then on compares each call with the service's log and with what
// the data manager filed. The base fixture supplies the callback and guard, the list of deliveries
// and the cache index.
class DemoCalls : public CallFixture {
protected:
    void TearDown() override {
        // The client lets go of its kept-alive connections, so the service stops at once
        // instead of waiting for them to time out.
        FHttpClient::getInstance()->lazyFinalize();
        service.stop();
        CallFixture::TearDown();
    }

    // Starts the service and loads the demo settings pointed at it.
    void startService(const std::vector<std::string>& faults = {}) {
        std::string error;
        ASSERT_TRUE(service.start(writable + "requests.log", faults, error)) << error;
        const char* source = std::getenv("VEXO_SOURCE_DIR");
        std::string settings = readFile(std::string(source ? source : ".") + "/config/demo.json");
        const std::string demoHost = "127.0.0.1:8750";
        const std::string host = "127.0.0.1:" + std::to_string(service.port());
        for (std::size_t at = settings.find(demoHost); at != std::string::npos; at = settings.find(demoHost, at))
            settings.replace(at, demoHost.size(), host);
        const std::string path = writable + "settings.json";
        // The stream is a temporary that ends with this statement, so the file is flushed and
        // closed before load() opens it.
        std::ofstream(path, std::ios::binary) << settings;
        ASSERT_TRUE(ServiceSettings::load(path, error)) << error;
        // Shows that the loaded settings point at this service's port before a call relies on
        // them.
        ASSERT_EQ(ServiceSettings::get().ContentApiBaseUrl, "http://" + host + "/content/");
    }

    // Issues one call and waits for its answer and for the service's log line of it.
    // `logged` is that line, or "(nothing sent)" for an answer from the cache.
    struct Answer {
        Delivery delivery;
        std::string logged;
    };
    Answer call(const std::function<long()>& issue) {
        // Both counts are taken before the call is issued, so an answer or log line that comes
        // quickly is still counted as new.
        const std::size_t lines = service.logLines().size();
        const std::size_t before = deliveries().size();
        Answer answer;
        const long id = issue();
        // This function returns a value, so a fatal ASSERT cannot be used here; the failure is
        // recorded and an empty answer handed back.
        if (!runUntilDelivered(before + 1)) {
            ADD_FAILURE() << "no answer";
            return answer;
        }
        answer.delivery = deliveries().back();
        answer.logged = "(nothing sent)";
        // An id of 0 means that nothing was sent, so there is no log line to wait for.
        if (id == 0) return answer;
        // Every line written since, so that a stray request shows too.
        std::vector<std::string> log = service.logLines(lines + 1);
        // Several new lines are joined with " | ", so one request too many makes the text differ
        // from the single line a test expects.
        for (std::size_t i = lines; i < log.size(); ++i)
            answer.logged = (i == lines ? "" : answer.logged + " | ") + log[i];
        return answer;
    }
    // A call that must succeed and be logged as `line`.
    Json::Value expectCall(const std::function<long()>& issue, const std::string& line, int state = 1) {
        // `state` is the client's verdict and separate from the HTTP status that ends the line: a
        // refused token is logged with 200 but delivered with 7. The answer is returned even after
        // a mismatch, because the checks here are not fatal.
        Answer a = call(issue);
        EXPECT_EQ(a.logged, line);
        EXPECT_EQ(a.delivery.state, state) << a.logged << "\n" << a.delivery.result.toStyledString();
        return a.delivery.result;
    }
    // A request to the service's admin pages, outside the client. It waits for its own
    // log line, so that the next call's line is the next one.
    httplib::Result admin(const std::string& method, const std::string& target) {
        const std::size_t lines = service.logLines().size();
        httplib::Client client("127.0.0.1", service.port());
        // Only "POST" posts; other method names are sent as GET.
        httplib::Result res = method == "POST" ? client.Post(target.c_str()) : client.Get(target.c_str());
        service.logLines(lines + 1);
        return res;
    }
    // The service's day, "YYYYMMDD", for which its guide is made.
    std::string serviceDay() {
        httplib::Result res = admin("GET", "/admin/state");
        Json::Value state;
        // An unreachable service, a body that is not JSON and a missing day all give "", which the
        // caller catches by the length of 8.
        if (!res || !FUtils::JSON::parseText(res->body, state) || !state["day"].isString()) return "";
        return state["day"].asString();
    }

    void getAccessToken() {
        const ServiceSettings& s = ServiceSettings::get();
        expectCall(
            [&] {
                // The client secret is passed in full but logged as ***, so the expected line
                // holds the mask.
                return Z::Application::doGetAccessToken(true, guard(), callback(), "authorization_code",
                                                        s.OAuthClientId, s.OAuthClientSecret, kAgent);
            },
            "GET /content/application/getaccesstoken?&grant_type=authorization_code&client_id=" + s.OAuthClientId +
                "&client_secret=*** 200");
        // The token is not taken from the answer here: the data manager has filed it, and token()
        // reads it from there.
        EXPECT_FALSE(data->m_strAccessToken.empty());
    }
    // Read anew on each use, so a lambda that calls token() sends the renewed token after a
    // renewal.
    std::string token() const { return data->m_strAccessToken; }
    std::string device() const { return data->getApiDeviceCode(); }

    DemoServiceProcess service;
};

// -- Every issued call ---------------------------------------------------------------------

TEST_F(DemoCalls, ASessionOfEveryCallAsTheServiceLogsIt) {
    startService();
    ASSERT_EQ(device(), "mobile");
    getAccessToken();

    // Sign-in as a guest: the empty pairs are sent all the same.
    expectCall([&] { return Z::Auth::doLoginVexo(true, guard(), callback(), "vexo", "", "", "", kAgent, ""); },
               std::string("GET /account/v1/login/?&servicecode=vexo&useragent=") + kAgentInUrl +
                   "&account=&password= 200");
    EXPECT_EQ(data->m_userInfo.iUserPrivilege, 0);

    // Registration and the forgotten password answer with their result codes.
    Json::Value created = expectCall(
        [&] { return Z::Auth::doRegisterVexo(true, guard(), callback(), "vexo", "calls@vexo.tw", "pw-42", kAgent); },
        std::string("GET /account/v1/account/create?&servicecode=vexo&useragent=") + kAgentInUrl +
            "&account=calls%40vexo.tw&password=*** 200");
    EXPECT_EQ(created["response"]["status"]["resultcode"].asString(), "0000000");
    Json::Value forgot = expectCall(
        [&] { return Z::Auth::doForgotPasswordVexo(true, guard(), callback(), "vexo", "nobody@vexo.tw"); },
        "GET /account/v1/account/forgotpassword?&servicecode=vexo&account=nobody%40vexo.tw 200");
    EXPECT_EQ(forgot["response"]["status"]["resultcode"].asString(), "0061001");

    // The paid member signs in and gets the auth token of the user calls.
    expectCall(
        [&] {
            return Z::Auth::doLoginVexo(true, guard(), callback(), "vexo", "member@vexo.tw", "vexo1234", "", kAgent,
                                        "");
        },
        std::string("GET /account/v1/login/?&servicecode=vexo&useragent=") + kAgentInUrl +
            "&account=member%40vexo.tw&password=*** 200");
    const std::string cuid = data->m_userInfo.strCuId;
    EXPECT_EQ(cuid, "cu000101");
    EXPECT_EQ(data->m_userInfo.iUserPrivilege, 10);
    expectCall(
        [&] { return Z::Application::doGetAuthToken(true, guard(), callback(), token(), cuid, kAgent); },
        "GET /content/application/getauthtoken?&access_token=***&usercode=" + cuid + " 200");
    EXPECT_FALSE(data->m_strAuthToken.empty());

    // The two configuration files, heard only by the data manager.
    const std::size_t logged = service.logLines().size();
    EXPECT_GT(Z::Media::doGetMovieSetting(), 0);
    EXPECT_GT(Z::Media::doGetListMovieCategory(), 0);
    ASSERT_TRUE(runUntilIdle());
    std::vector<std::string> log = service.logLines(logged + 2);
    ASSERT_EQ(log.size(), logged + 2);
    // Both are on the wire at once, so either may be logged first.
    std::set<std::string> files(log.begin() + static_cast<std::ptrdiff_t>(logged), log.end());
    EXPECT_EQ(files, (std::set<std::string>{"GET /config/Vexo2Production.properties 200", "GET /config/type.conf 200"}));
    EXPECT_TRUE(data->m_bMovieSettingLoaded);
    EXPECT_EQ(data->m_iMovieCategoryState, 1);
    const Json::Value& genres = data->m_jsonMovieSetting["vexo2"][0]["movie"];
    ASSERT_TRUE(genres.isArray() && genres.size() > 0);
    const std::string genre = genres[0]["code"].asString();

    // Channels and the guide.
    expectCall([&] { return Z::Channel::doGetChannelList(true, guard(), callback(), token(), device(), "", "", "100"); },
               "GET /content/channel/list?&access_token=***&devicecode=mobile&sorttype=&start=&rows=100 200");
    ASSERT_GE(data->m_vecChannelList.size(), 16u);
    const std::string channel = data->m_vecChannelList[0].channelcode;
    expectCall([&] { return Z::Channel::doGetChannelQuery(true, guard(), callback(), token(), device(), channel); },
               "GET /content/channel/query?&access_token=***&devicecode=mobile&channelcode=" + channel + " 200");
    EXPECT_FALSE(data->m_mapDataNowPlaying[channel].channelname.empty());
    const std::string day = serviceDay();
    ASSERT_EQ(day.size(), 8u);
    expectCall(
        [&] { return Z::Channel::doGetChannelQueryEPG(true, guard(), callback(), token(), channel, day, day, ""); },
        "GET /content/channel/queryepg?&access_token=***&channelcode=" + channel + "&startdate=" + day +
            "&enddate=" + day + " 200");
    EXPECT_FALSE(data->m_mapEpg[channel].getEpgItem(day).empty());
    expectCall([&] { return Z::Channel::doGetChannelNowPlaying(true, guard(), callback(), token(), channel); },
               "GET /content/channel/nowplaying?&access_token=***&channelcode=" + channel + " 200");
    EXPECT_FALSE(data->m_mapNowPlaying[channel].name.empty());

    // The catalogue.
    expectCall([&] { return Z::VideoCategory::doListVideoCategory(true, guard(), callback(), token(), 1, 100); },
               "GET /content/videoCategory/list?&access_token=***&start=1&rows=100 200");
    EXPECT_GE(data->m_vecVideoCategory.size(), 5u);
    expectCall(
        [&] {
            return Z::VideoCategory::doListVideoByCategory(true, guard(), callback(), token(), device(), "concert", "01",
                                                           1, 1000);
        },
        "GET /content/videoCategory/listVideo?&access_token=***&devicecode=mobile&categorycode=concert&sorttype=01"
        "&start=1&rows=1000 200");
    EXPECT_FALSE(data->m_mapVideoByCategory["concert"].items.empty());
    expectCall(
        [&] { return Z::Episode::doListEpisodeByCategory(true, guard(), callback(), token(), "drama", 1, 1000); },
        "GET /content/episodeCategory/listEpisode?&access_token=***&categorycode=drama&start=1&rows=1000 200");
    ASSERT_FALSE(data->m_mapEpisodeByCategory["drama"].items.empty());
    const std::string episode = data->m_mapEpisodeByCategory["drama"].items[0].episodecode;
    expectCall(
        [&] {
            return Z::Episode::doListVideoByEpisode(true, guard(), callback(), token(), device(), episode, 1, 1000);
        },
        "GET /content/episode/listvideo?&access_token=***&devicecode=mobile&episodecode=" + episode +
            "&start=1&rows=1000 200");
    ASSERT_FALSE(data->m_listEpisodeVideo.items.empty());
    const std::string video = data->m_listEpisodeVideo.items[0].videocode;
    expectCall([&] { return Z::Video::doGetVideo(true, guard(), callback(), token(), device(), video); },
               "GET /content/video/query?&access_token=***&devicecode=mobile&videocode=" + video + " 200");
    EXPECT_EQ(data->m_videoClicked.videocode, video);

    expectCall([&] { return Z::Shelf::doListCategoryByShelf(true, guard(), callback(), token()); },
               "GET /content/shelfCategory/list?&access_token=*** 200");
    EXPECT_FALSE(data->m_vecCategoryByShelf.empty());
    expectCall(
        [&] {
            return Z::Shelf::doListVideoByShelf(true, guard(), callback(), token(), device(), "sh000003", 1, 1000);
        },
        "GET /content/shelf/listVideo?&access_token=***&devicecode=mobile&shelfcode=sh000003&start=1&rows=1000 200");
    EXPECT_GE(data->m_mapVideoByCategory["HOT"].items.size(), 1u);
    const std::string promotions = ServiceSettings::get().PromotionCategoryCode;
    expectCall(
        [&] {
            return Z::Shelf::doListShelfByCategory(true, guard(), callback(), token(), device(), promotions, 1, 1000);
        },
        "GET /content/shelfCategory/listShelf?&access_token=***&categorycode=" + promotions +
            "&devicecode=mobile&start=1&rows=1000 200");
    EXPECT_GE(data->m_vecShelf.size(), 5u);
    expectCall(
        [&] { return Z::Shelf::doListVideoByType(true, guard(), callback(), token(), genre, device(), 1, 1000); },
        "GET /content/type/listVideo?&access_token=***&typecode=" + genre + "&devicecode=mobile&start=1&rows=1000 200");
    EXPECT_FALSE(data->m_mapVideoByType[genre].items.empty());
    expectCall([&] { return Z::Shelf::doListNewsImage(true, guard(), callback(), token(), device(), 1, 1000); },
               "GET /content/type/listImage?&access_token=***&devicecode=mobile&start=1&rows=1000 200");
    EXPECT_FALSE(data->m_mapNewsImage.empty());

    // The member's lists, and deletions that the next refresh no longer shows.
    auto favourites = [&] {
        data->m_favorite.clear();
        return expectCall(
            [&] {
                return Z::UserFavorite::doListVideoFavorite(true, guard(), callback(), token(), data->m_strAuthToken,
                                                            "", true, device(), 1, 1000);
            },
            "GET /content/user/listFavoriteVideo?&access_token=***&auth_token=***&usertype=02&devicecode=mobile"
            "&start=1&rows=1000 200");
    };
    auto records = [&] {
        data->m_playRecord.clear();
        return expectCall(
            [&] {
                return Z::UserPlayRecord::doListPlayRecord(true, guard(), callback(), token(), data->m_strAuthToken,
                                                           "", device(), 1, 1000);
            },
            "GET /content/user/listPlayRecord?&access_token=***&auth_token=***&devicecode=mobile&start=1&rows=1000 "
            "200");
    };
    auto holds = [](const ListVideo& list, const std::string& code) {
        for (const VideoItem& item : list.items)
            if (item.videocode == code) return true;
        return false;
    };
    favourites();
    ASSERT_GE(data->m_favorite.video.items.size(), 2u);
    const std::string liked = data->m_favorite.video.items[0].videocode;
    const std::string liked2 = data->m_favorite.video.items[1].videocode;
    expectCall(
        [&] {
            return Z::UserFavorite::doDelVideoFavorite(true, guard(), callback(), token(), data->m_strAuthToken,
                                                       {liked, liked2});
        },
        "GET /content/user/delFavoriteVideoList?&access_token=***&auth_token=***&videocode=" + liked +
            "&videocode=" + liked2 + " 200");
    favourites();
    EXPECT_FALSE(holds(data->m_favorite.video, liked));
    EXPECT_FALSE(holds(data->m_favorite.video, liked2));

    records();
    ASSERT_FALSE(data->m_playRecord.video.items.empty());
    const std::string watched = data->m_playRecord.video.items[0].videocode;
    expectCall(
        [&] {
            return Z::UserPlayRecord::doDelPlayRecord(true, guard(), callback(), token(), data->m_strAuthToken,
                                                      {watched});
        },
        "GET /content/user/delPlayRecordList?&access_token=***&auth_token=***&videocode=" + watched + " 200");
    records();
    EXPECT_FALSE(holds(data->m_playRecord.video, watched));

    // Streams: the device is registered by the MD5 of its MAC address and its escaped name.
    const std::string regCode = FUtils::Codec::md5("02:00:00:00:00:01");
    const std::string regName = FUtils::Codec::URLEncoded(data->getApiDeviceName());
    const std::string csid = data->m_userInfo.csid;
    const std::string file = data->m_videoClicked.getVideoFile("01").filekey;
    ASSERT_FALSE(file.empty());
    Json::Value vod = expectCall(
        [&] {
            return Z::Media::doGetMediaUrl(true, guard(), callback(), token(), device(), "http", "01", file, "", "vod",
                                           "mobileSmil", cuid, regCode, regName);
        },
        "GET /content/streaming/queryurl?&access_token=***&devicecode=mobile&protocol=http&mediatype=01&filekey=" +
            file + "&channelcode=&urltype=vod&bitrate=mobileSmil&cuid=" + cuid + "&csid=" + csid +
            "&regdevicecode=" + regCode + "&regdevicename=" + regName + " 200");
    EXPECT_EQ(vod["status"]["code"].asString(), "00000") << vod.toStyledString();
    EXPECT_FALSE(data->m_videoClicked.mediaUrl.empty());
    expectCall(
        [&] {
            return Z::Media::doGetMediaUrl(true, guard(), callback(), token(), device(), "http", "", "", channel,
                                           "channel", "mobileSmil", cuid, regCode, regName);
        },
        "GET /content/streaming/queryurl?&access_token=***&devicecode=mobile&protocol=http&mediatype=&filekey="
        "&channelcode=" + channel + "&urltype=channel&bitrate=mobileSmil&cuid=" + cuid + "&csid=" + csid +
            "&regdevicecode=" + regCode + "&regdevicename=" + regName + " 200");
    EXPECT_FALSE(data->m_channelClicked.liveUrl.empty());
}

// -- What a person types arrives as typed -------------------------------------------------

// Percent-encoding written here on its own, so that the check does not lean on the
// client's escaping.
std::string escapedByHand(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

TEST_F(DemoCalls, TypedAccountsAndPasswordsReachTheServiceByteForByte) {
    struct Typed {
        const char* account;
        const char* password;
    };
    const Typed typed[] = {
        {"me+1@x.tw", "a&b+c%41"},
        {"a=b&c@x.tw", "p=q?r/s#t"},
        {"x%41y#z@x.tw", "100% sure"},
        {"q?s/t@x.tw", " two  blanks "},
        {"使用者@例子.tw", "密碼是這個"},
        {"smile😀@x.tw", "🔑😀+🔒 &="},
    };
    startService();
    std::vector<std::string> appLog;
    stage::setLogSink([&](stage::LogLevel, const std::string&, const std::string& line) { appLog.push_back(line); });
    ApiBaseTaskHelper::s_bShowLog = true;
    std::vector<std::string> serviceLog;
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.account);
        Answer created = call([&] {
            return Z::Auth::doRegisterVexo(true, guard(), callback(), "vexo", t.account, t.password, kAgent);
        });
        EXPECT_EQ(created.delivery.result["response"]["status"]["resultcode"].asString(), "0000000");
        // The account exists under exactly the typed name, and the typed password signs
        // it in when sent by other hands.
        httplib::Result verified = admin("POST", "/admin/verify?account=" + escapedByHand(t.account));
        EXPECT_TRUE(verified && verified->status == 200);
        httplib::Result byHand = admin("GET", "/account/v1/login/?&servicecode=vexo&useragent=ua&account=" +
                                                  escapedByHand(t.account) + "&password=" + escapedByHand(t.password));
        Json::Value handAnswer;
        EXPECT_TRUE(byHand && FUtils::JSON::parseText(byHand->body, handAnswer));
        EXPECT_EQ(handAnswer["response"]["status"]["resultcode"].asString(), "0000000");

        Answer signedIn = call([&] {
            return Z::Auth::doLoginVexo(true, guard(), callback(), "vexo", t.account, t.password, "", kAgent, "");
        });
        EXPECT_EQ(signedIn.delivery.result["response"]["status"]["resultcode"].asString(), "0000000");
        Answer forgot = call([&] { return Z::Auth::doForgotPasswordVexo(true, guard(), callback(), "vexo", t.account); });
        EXPECT_EQ(forgot.delivery.result["response"]["status"]["resultcode"].asString(), "0000000");
        serviceLog.insert(serviceLog.end(), {created.logged, signedIn.logged});
    }
    ApiBaseTaskHelper::s_bShowLog = false;
    stage::setLogSink(nullptr);

    // Neither log shows any of a password, escaped or not.
    for (const Typed& t : typed) {
        for (const std::string& form : {std::string(t.password), FUtils::Codec::URLEncoded(t.password)}) {
            const std::string inner = form.substr(1, form.size() - 2);
            for (const std::vector<std::string>* log : {&appLog, &serviceLog}) {
                for (const std::string& line : *log) EXPECT_EQ(line.find(inner), std::string::npos) << line;
            }
        }
    }
    for (const std::string& line : serviceLog) EXPECT_NE(line.find("&password=*** 200"), std::string::npos) << line;
    std::size_t requests = 0;
    for (const std::string& line : appLog) requests += line.rfind("doRequest: ", 0) == 0 && line.find("&password=***") != std::string::npos;
    EXPECT_EQ(requests, 2 * std::size(typed));
}

// -- The cache against the real service -----------------------------------------------------

TEST_F(DemoCalls, CachedRepeatSendsNothingAndRefreshReplacesTheEntry) {
    startService();
    getAccessToken();
    // Returns a callable for expectCall and call. `refresh` is captured by value because the
    // callable runs after this lambda has returned.
    auto hot = [&](bool refresh) {
        return [this, refresh] {
            return Z::Shelf::doListVideoByShelf(refresh, guard(), callback(), token(), device(), "sh000003", 1, 1000);
        };
    };
    const std::string line =
        "GET /content/shelf/listVideo?&access_token=***&devicecode=mobile&shelfcode=sh000003&start=1&rows=1000 200";
    // The entry's name is the MD5 of the path, a question mark and the values run together:
    // mobile, sh000003, 1 and 1000. The access token is not part of it, so a renewed token still
    // finds the entry.
    const std::string entry = "data/" + FUtils::Codec::md5("shelf/listVideo?mobilesh00000311000");
    // No refresh is asked for, but nothing is stored yet, so the request goes out and its answer
    // fills the cache.
    Json::Value first = expectCall(hot(false), line);
    ASSERT_TRUE(index().isMember(entry));
    // The entry lives for 1800 seconds, which is half an hour.
    EXPECT_EQ(index()[entry]["expired"].asInt64() - index()[entry]["build"].asInt64(), 30 * 60);
    const std::string stored = readFile(entryPath(entry));
    EXPECT_FALSE(stored.empty());

    Answer again = call(hot(false));
    EXPECT_EQ(again.logged, "(nothing sent)");
    EXPECT_EQ(again.delivery.state, 1);
    // The stored answer reaches the callback with the same state, content and tag form as one from
    // the network, so a listener needs no special case for it.
    EXPECT_EQ(again.delivery.result, first);
    EXPECT_EQ(again.delivery.tag, "sh000003");

    // The entry is overwritten with other content on purpose. Without that, a refresh that brought
    // the same bytes again could not be told from one that left the file alone. The directory is a
    // separate argument here, so the key stands without "data/".
    TaskDataCache::StoreResponse("data", FUtils::Codec::md5("shelf/listVideo?mobilesh00000311000"), "{\"old\":1}", 30);
    // The entry just stored has not expired, so only the refresh flag makes this call go out.
    expectCall(hot(true), line);
    EXPECT_EQ(readFile(entryPath(entry)), stored);
}

// -- Broken answers and refused tokens ------------------------------------------------------

TEST_F(DemoCalls, BrokenAnswersWithStatus200AreRejectedAndNotKept) {
    // One call gets a body that is not valid JSON under status 200, the other a plain status 500,
    // so both kinds of failure are seen in one session.
    startService({"malformed=shelfCategory/list", "http500=type/listImage"});
    getAccessToken();
    Answer cut = call([&] { return Z::Shelf::doListCategoryByShelf(true, guard(), callback(), token()); });
    EXPECT_EQ(cut.logged, "GET /content/shelfCategory/list?&access_token=*** 200");
    // State 5 stands for a body that cannot be parsed, even though HTTP reported success.
    EXPECT_EQ(cut.delivery.state, 5);
    EXPECT_EQ(cut.delivery.result["msg"].asString(), "Response(Json) Error");
    // The text that could not be parsed is handed on with the error message.
    EXPECT_FALSE(cut.delivery.result["response"].asString().empty());
    EXPECT_TRUE(data->m_vecCategoryByShelf.empty());
    // Apart from the token this call has no values, so its key ends at the question mark. A broken
    // body stored there would be served again on a later call.
    EXPECT_FALSE(index().isMember("data/" + FUtils::Codec::md5("shelfCategory/list?")));

    Answer failed = call([&] { return Z::Shelf::doListNewsImage(true, guard(), callback(), token(), device(), 1, 1000); });
    EXPECT_EQ(failed.logged, "GET /content/type/listImage?&access_token=***&devicecode=mobile&start=1&rows=1000 500");
    // An HTTP error gives state 4, distinct from the 5 of an unreadable body.
    EXPECT_EQ(failed.delivery.state, 4);
    EXPECT_FALSE(index().isMember("data/" + FUtils::Codec::md5("type/listImage?11000")));
}

// The page is no token: a failure (7), never a success that leaves an empty or stale token.
TEST_F(DemoCalls, AnErrorPageForATokenFailsAndLeavesTheTokenAsItWas) {
    startService();
    getAccessToken();
    // Copied before the fault is switched on, to compare with afterwards.
    const std::string before = token();
    // Switched on only now: as a start option it would have spoiled the first token too, and there
    // would be none to keep.
    httplib::Result switched = admin("POST", "/admin/fault?malformed=getaccesstoken");
    // The result is empty when no connection was made, so it is tested before its status is read.
    ASSERT_TRUE(switched && switched->status == 200);
    const ServiceSettings& s = ServiceSettings::get();
    Answer page = call([&] {
        return Z::Application::doGetAccessToken(true, guard(), callback(), "authorization_code", s.OAuthClientId,
                                                s.OAuthClientSecret, kAgent);
    });
    EXPECT_EQ(page.delivery.state, 7);
    EXPECT_EQ(token(), before);
}

TEST_F(DemoCalls, AnExpiredAccessTokenAnswersEA001UntilRenewed) {
    // The token is good for two uses, so the two shelf calls below succeed and the third is
    // refused. Fetching the token does not count as a use.
    startService({"token-expiry=2"});
    getAccessToken();
    // A refresh is asked for each time, because an answer from the cache would not use up the
    // token.
    auto shelves = [&] { return Z::Shelf::doListCategoryByShelf(true, guard(), callback(), token()); };
    const std::string line = "GET /content/shelfCategory/list?&access_token=*** 200";
    expectCall(shelves, line);
    expectCall(shelves, line);
    // Remembered to show that the refusal does not empty a list already loaded.
    const std::size_t held = data->m_vecCategoryByShelf.size();
    ASSERT_GT(held, 0u);

    // The third use: refused, with HTTP 200 and the code the views renew on.
    Json::Value refused = expectCall(shelves, line, 7);
    EXPECT_EQ(refused["status"]["code"].asString(), "EA001");
    EXPECT_EQ(data->m_vecCategoryByShelf.size(), held);
    // The refresh dropped the stored answer and the refusal is not kept in its place.
    EXPECT_FALSE(index().isMember("data/" + FUtils::Codec::md5("shelfCategory/list?")));

    const std::string expired = token();
    getAccessToken();
    // A new token, not the refused one handed out again, and the same call then succeeds with it.
    EXPECT_NE(token(), expired);
    expectCall(shelves, line);
}

// The access token here is a good one, so the refusal concerns the auth token alone. It is
// delivered with state 1, unlike the 7 of an expired access token, so a listener has to look at
// the status code EA002.
TEST_F(DemoCalls, ARefusedAuthTokenAnswersEA002) {
    startService();
    getAccessToken();
    Json::Value refused = expectCall(
        [&] {
            return Z::UserPlayRecord::doListPlayRecord(true, guard(), callback(), token(), "not-a-token", "", device(),
                                                       1, 1000);
        },
        "GET /content/user/listPlayRecord?&access_token=***&auth_token=***&devicecode=mobile&start=1&rows=1000 200");
    EXPECT_EQ(refused["status"]["code"].asString(), "EA002");
    // In spite of state 1, nothing from a refused answer ends up in the play record.
    EXPECT_TRUE(data->m_playRecord.video.items.empty());
}

}  // namespace
