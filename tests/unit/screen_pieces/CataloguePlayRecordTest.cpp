// The catalogue play flow's record and bit rates: the columns of the detail view, the
// promotion detail and the personal records, and a playlist shown from its end.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/net/FUtils.h"
#include "Classes/screens/shared/CataloguePlayFlow.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

namespace {

using Request = CataloguePlayFlow::Request;

// Flattens a JSON array so that one comparison checks its length, order and content together.
std::vector<std::string> texts(const Json::Value& array) {
    std::vector<std::string> out;
    for (const Json::Value& v : array) out.push_back(v.asString());
    return out;
}

class CataloguePlayRecord : public ::testing::Test {
protected:
    // Fills the data the record is built from with a distinct value per field, so a column filled
    // from the wrong field shows up. The fixture is built anew for each test, so the two channels
    // never pile up.
    void SetUp() override {
        dm.m_strAccessToken = "access-1";
        dm.m_strAuthToken = "auth-1";
        dm.m_strProtocol = "http";
        dm.m_strBitrate = "tabletSmil";
        dm.m_userInfo.strCuId = "cu000101";
        dm.m_userInfo.csid = "7";
        dm.m_videoClicked.mediaUrl = "http://127.0.0.1/vod/mv0101.m3u8";
        dm.m_fMediaRatio = 1.78f;
        for (const char* code : {"ch01", "ch02"}) {
            DataChannelList channel;
            channel.channelcode = code;
            channel.channelname = std::string("name of ") + code;
            dm.m_vecChannelList.push_back(channel);
        }
    }

    // Numbered from 1: videos(3) gives vc1 to vc3 with "title 1" to "title 3".
    static std::vector<PlayParameterRecord::Video> videos(int n) {
        std::vector<PlayParameterRecord::Video> out;
        for (int i = 1; i <= n; ++i) out.push_back({"vc" + std::to_string(i), "title " + std::to_string(i)});
        return out;
    }

    DataManager dm;
};

// Leaves the playlist, count and channel choice at their defaults, so this also pins what a
// request yields when a screen sets only the name, code and scale flag.
TEST_F(CataloguePlayRecord, ASingleVideoOfTheDetailView) {
    Request r;
    r.videoName = "鋼鐵黎明";
    r.videoCode = "mv0101";
    r.scaleView = true;
    const Json::Value record = CataloguePlayFlow::buildRecord(r, dm).toJson();
    EXPECT_EQ(record["AccessToken"], "access-1");
    EXPECT_EQ(record["AuthToken"], "auth-1");
    EXPECT_EQ(record["ApiDeviceCode"], dm.getApiDeviceCode());
    // The device name is stored URL-encoded, unlike the device code above and the Chinese video
    // name below, which stays as it is.
    EXPECT_EQ(record["ApiDeviceName"], FUtils::Codec::URLEncoded(dm.getApiDeviceName()));
    EXPECT_EQ(record["Protocol"], "http");
    EXPECT_EQ(record["FileType"], "01");
    EXPECT_EQ(record["Url"], "http://127.0.0.1/vod/mv0101.m3u8");
    // The record keeps the setting even where the request swapped it.
    EXPECT_EQ(record["Biterate"], "tabletSmil");
    EXPECT_EQ(record["Cuid"], "cu000101");
    EXPECT_EQ(record["Csid"], "7");
    EXPECT_EQ(record["VideoName"], "鋼鐵黎明");
    EXPECT_EQ(record["VideoCode"], "mv0101");
    // The ratio starts as a float, and 1.78f differs from the double 1.78 by about 3e-8, so an
    // exact comparison would fail.
    EXPECT_NEAR(record["Ratio"].asDouble(), 1.78, 1e-6);
    EXPECT_EQ(record["VideoCount"], 0);
    EXPECT_EQ(record["ChannelCode"], "");
    EXPECT_EQ(record["LinkType"], "vod");
    EXPECT_EQ(record["ScaleView"], true);
    EXPECT_EQ(record["OpenVodButton"], false);
    // Without a playlist the file arrays are not empty: they still hold the one empty text that
    // closes every list here.
    EXPECT_EQ(texts(record["VideoFileCode"]), std::vector<std::string>{""});
    EXPECT_EQ(texts(record["VideoFileTitle"]), std::vector<std::string>{""});
    // By default all channels of the data manager are listed, codes and names in the same order.
    EXPECT_EQ(texts(record["ChannelCodeArray"]), (std::vector<std::string>{"ch01", "ch02"}));
    EXPECT_EQ(texts(record["ChannelNameArray"]), (std::vector<std::string>{"name of ch01", "name of ch02"}));
    // These two columns must be absent altogether, not merely empty.
    EXPECT_FALSE(record.isMember("VideoType"));
    EXPECT_FALSE(record.isMember("ChannelProgram"));
}

TEST_F(CataloguePlayRecord, APlaylistShownFromItsEndIsTurnedRoundAndNamesThePlayedPosition) {
    // shownIndex counts in the turned list: 0 is the third video and 2 the first. 3 and 7 lie past
    // the three videos and give empty texts instead of the name the view had.
    const struct {
        int shownIndex;
        const char* name;
        const char* code;
    } cases[] = {{0, "title 3", "vc3"}, {2, "title 1", "vc1"}, {3, "", ""}, {7, "", ""}};
    for (const auto& c : cases) {
        Request r;
        r.videoName = "as the view had it";
        r.playlist = videos(3);
        r.fromEnd = true;
        r.shownIndex = c.shownIndex;
        r.openVodButton = true;
        // Filled by buildRecord with the name and code it settled on, which must agree with the
        // record's own columns.
        std::string name, code;
        const Json::Value record = CataloguePlayFlow::buildRecord(r, dm, &name, &code).toJson();
        // The videos are turned round first and the empty text is added after, so it stays last
        // instead of moving to the front.
        EXPECT_EQ(texts(record["VideoFileTitle"]),
                  (std::vector<std::string>{"title 3", "title 2", "title 1", ""}));
        EXPECT_EQ(texts(record["VideoFileCode"]), (std::vector<std::string>{"vc3", "vc2", "vc1", ""}));
        EXPECT_EQ(record["VideoName"], c.name) << c.shownIndex;
        EXPECT_EQ(record["VideoCode"], c.code) << c.shownIndex;
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(record["OpenVodButton"], true);
    }
    // An empty list shown from its end changes nothing.
    Request r;
    // With no videos there is no position to look up, so the request's own name survives, unlike
    // an index past the end of a filled list.
    r.videoName = "kept";
    r.fromEnd = true;
    const Json::Value record = CataloguePlayFlow::buildRecord(r, dm).toJson();
    EXPECT_EQ(record["VideoName"], "kept");
    EXPECT_EQ(texts(record["VideoFileTitle"]), std::vector<std::string>{""});
}

TEST_F(CataloguePlayRecord, APromotionShelfOfFiveVideos) {
    Request r;
    r.videoName = "title 2";
    r.videoCode = "vc2";
    r.videoCount = 5;
    r.playlist = videos(5);
    // Sends one empty channel code and name, although the data manager holds two channels.
    r.channels = CataloguePlayFlow::Channels::SingleEmpty;
    const Json::Value record = CataloguePlayFlow::buildRecord(r, dm).toJson();
    // Five videos and the closing empty text make six entries, while VideoCount stays 5.
    EXPECT_EQ(record["VideoFileCode"].size(), 6u);
    EXPECT_EQ(record["VideoFileTitle"].size(), 6u);
    // fromEnd is not set, so the list keeps its order.
    EXPECT_EQ(record["VideoFileTitle"][0], "title 1");
    EXPECT_EQ(record["VideoFileTitle"][5], "");
    EXPECT_EQ(record["VideoCount"], 5);
    EXPECT_EQ(record["ScaleView"], false);
    EXPECT_EQ(texts(record["ChannelCodeArray"]), std::vector<std::string>{""});
    EXPECT_EQ(texts(record["ChannelNameArray"]), std::vector<std::string>{""});
}

// Only "tabletSmil" is changed, and only in the swapped form; other settings pass through as they
// are.
TEST(CataloguePlayBitrate, TheSwappedFormSendsTabletAsMobile) {
    using B = CataloguePlayFlow::Bitrate;
    EXPECT_EQ(CataloguePlayFlow::sentBitrate("tabletSmil", B::Swapped), "mobileSmil");
    EXPECT_EQ(CataloguePlayFlow::sentBitrate("tabletSmil", B::Plain), "tabletSmil");
    EXPECT_EQ(CataloguePlayFlow::sentBitrate("mobileSmil", B::Swapped), "mobileSmil");
    EXPECT_EQ(CataloguePlayFlow::sentBitrate("hdSmil", B::Swapped), "hdSmil");
}

TEST(CataloguePlayGuard, NothingToPlayIsRefusedWithoutStayingBusy) {
    // The RefPtr holds a reference of its own beside the pool's, so the flow lives through the
    // checks, and both must be given up before it is freed.
    stage::RefPtr<CataloguePlayFlow> flow(CataloguePlayFlow::create(nullptr));
    EXPECT_FALSE(flow->play(Request()));
    // A refused play must leave the flow idle, as no playback follows that could end a busy state.
    EXPECT_FALSE(flow->isBusy());
    // No frame follows to drain the pool that holds the flow.
    flow.reset();
    stage::AutoreleasePool::getInstance().drain();
}

}  // namespace
