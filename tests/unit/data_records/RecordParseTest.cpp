// Records read from small answers shaped like the service's, with their nested lists.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Classes/data/ChannelItemClicked.h"
#include "Classes/data/DataChannelList.h"
#include "Classes/data/DataNowPlaying.h"
#include "Classes/data/Image.h"
#include "Classes/data/Description.h"
#include "Classes/data/NowPlaying.h"
#include "Classes/data/ShelfItem.h"
#include "Classes/data/SingleChannel.h"
#include "Classes/data/UserInfo.h"
#include "Classes/data/VideoEpisode.h"
#include "Classes/data/VideoFile.h"
#include "Classes/data/VideoItem.h"
#include "Classes/data/VideoItemClicked.h"
#include "Classes/data/VideoTag.h"
#include "Classes/data/VideoType.h"
#include "RecordTestSupport.h"

using records_test::everything;
using records_test::json;

namespace {

// A full answer with stray elements ("junk", 5, 7, [], "x") placed inside its lists, so that each
// list shows whether it drops or keeps what it cannot read. Several tests below share it, and
// their expected counts and positions depend on where these strays stand.
const char* kVideo = R"({
  "ordernum": -1, "videocode": "v1001", "videoname": "海角七號", "subtitle": "sub",
  "originalname": "Cape No. 7", "language": "zh", "publishdate": "2008-08-22",
  "onshelftime": "2024-03-01 00:00:00", "offshelftime": "2025-03-01 00:00:00",
  "buildtime": "2024-02-01 08:00:00", "updatetime": "2024-03-10 21:15:00",
  "playrecord": "00:42:10", "publisher": "果子電影", "classification": "PG-13",
  "averageRank": 4.5, "freecontent": false,
  "despList": [{"title": "短簡介", "desp": "short"}, {"title": "long_intro", "desp": "long"},
               {"title": "長簡介", "desp": 3}, {"title": "其他", "desp": "ignored"}, "junk"],
  "directors": ["魏德聖", 7, "Second"],
  "actors": [],
  "images": [{"imagecode": "i-logo", "imagetype": "02", "imagename": "logo"}, "junk",
             {"imagecode": "i-poster", "imagetype": "01", "imagename": "poster"},
             {"imagecode": "i-poster2", "imagetype": "01"}],
  "episodes": [{"episodecode": "e1", "episodename": "第一集"}, 5, {"episodecode": "e3"}],
  "tags": [{"tagcode": "t1", "tagname": "愛情"}, []],
  "files": [{"filekey": "k-trailer", "filetype": "02", "filesize": 1200, "filelength": 90,
             "videocode": "v1001-t"},
            {"filekey": "k-main", "filename": "main.mp4", "filetype": "01", "filesize": 734003200,
             "filelength": 7740, "videocode": "v1001-m"}],
  "categories": [{"categorycode": "c01", "categoryname": "電影"}, "x"],
  "types": ["x", {"typecode": "drama", "typename": "劇情"}, {"typecode": "second"}]
})";

}  // namespace

TEST(RecordParse, VideoItemWithEveryNestedList) {
    // The clock is pinned before the read so that the expected kPeriodNew does not change with the
    // day the test is run.
    records_test::FixedClock clock(records_test::kNow);
    VideoItem v;
    v.setData(5, json(kVideo));

    EXPECT_EQ(v.ordernum, 5);  // -1 stands for "use the list position"
    EXPECT_EQ(v.videocode, "v1001");
    EXPECT_EQ(v.videoname, "海角七號");
    EXPECT_EQ(v.originalname, "Cape No. 7");
    EXPECT_EQ(v.publisher, "果子電影");
    EXPECT_EQ(v.playrecord, "00:42:10");
    EXPECT_EQ(v.classification, "PG-13");
    EXPECT_FLOAT_EQ(v.averageRank, 4.5f);
    EXPECT_FALSE(v.freecontent);
    EXPECT_EQ(v.periodType, VideoItem::kPeriodNew);
    EXPECT_EQ(v.dateDiff, 0);

    // Of the five entries, "短簡介" supplies the short text and "long_intro" the long one. The later
    // "長簡介" also names the long text, but its desp is the number 3, so it is passed over and does
    // not blank the value already found.
    EXPECT_EQ(v.description.shortIntro, "short");
    EXPECT_EQ(v.description.longIntro, "long");  // the later non-text desp does not count

    // The list holds three elements and the number 7 is dropped. Order is the 1-based place in the
    // answer, not the index in the vector, so the survivors have orders 1 and 3.
    ASSERT_EQ(v.directors.size(), 2u);
    EXPECT_EQ(v.directors[0].order, 1);
    EXPECT_EQ(v.directors[0].name, "魏德聖");
    EXPECT_EQ(v.directors[1].order, 3);  // the number took position 2
    EXPECT_EQ(v.directors[1].name, "Second");
    EXPECT_TRUE(v.actors.empty());

    // Four elements minus the text "junk" leaves three. The poster is chosen by imagetype "01":
    // i-logo comes first but has type "02", and of the two posters the earlier one is returned.
    ASSERT_EQ(v.images.size(), 3u);
    EXPECT_EQ(v.getPosterImgCode(), "i-poster");

    // Same numbering as for the directors: the 5 in second place is dropped yet still uses up
    // order 2, which gives e3 order 3.
    ASSERT_EQ(v.episodes.size(), 2u);
    EXPECT_EQ(v.episodes[0].episodecode, "e1");
    EXPECT_EQ(v.episodes[0].order, 1);
    EXPECT_EQ(v.episodes[1].episodecode, "e3");
    EXPECT_EQ(v.episodes[1].order, 3);

    // The second element is an empty list, not an object, and is left out.
    ASSERT_EQ(v.tags.size(), 1u);
    EXPECT_EQ(v.tags[0].tagname, "愛情");

    ASSERT_EQ(v.files.size(), 2u);
    // Files are looked up by filetype, not by place: the main file "01" stands second in the
    // answer. Its videocode is the file's own "v1001-m", distinct from the video's "v1001".
    const VideoFile main = v.getVideoFile("01");
    EXPECT_EQ(main.filekey, "k-main");
    EXPECT_EQ(main.filesize, 734003200);
    EXPECT_EQ(main.filelength, 7740);
    EXPECT_EQ(main.videocode, "v1001-m");
    EXPECT_EQ(v.getVideoFile("02").filekey, "k-trailer");
    // A type that no file has yields a record with an empty filekey, so callers have to test the
    // key to learn whether a file was found.
    EXPECT_EQ(v.getVideoFile("03").filekey, "");

    ASSERT_EQ(v.categories.size(), 2u);  // a non-object category is kept, empty
    EXPECT_EQ(v.categories[0].categoryname, "電影");
    EXPECT_EQ(v.categories[1].categorycode, "");

    // The leading text "x" is skipped and the first object supplies the type; "second" is ignored.
    // The member is spelled typename_ because typename is a C++ keyword.
    EXPECT_EQ(v.type.typecode, "drama");
    EXPECT_EQ(v.type.typename_, "劇情");
}

TEST(RecordParse, VideoItemOrderNumberAndPosition) {
    struct Case {
        const char* ordernum;
        int position, expected;
    };
    // Only the integer -1 is replaced by the position, and only when there is one: with position 0
    // it stays -1. An explicit 0 or 3 wins over position 5. The text "12" and the real number 1.0
    // are not accepted as integers and read as 0, without falling back to the position.
    const Case cases[] = {
        {"-1", 5, 5}, {"-1", 0, -1}, {"3", 5, 3}, {"0", 5, 0}, {R"("12")", 5, 0}, {"1.0", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ordernum);
        VideoItem v;
        v.setData(c.position, json(std::string(R"({"ordernum":)") + c.ordernum + "}"));
        EXPECT_EQ(v.ordernum, c.expected);
    }
}

TEST(RecordParse, VideoItemReadTwiceHoldsOnlyTheSecondAnswer) {
    VideoItem v;
    v.setData(json(kVideo));
    // A marker value that the second answer does not contain; if it is still there afterwards,
    // setData has left the member alone.
    v.dateDiff = 77;
    v.setData(json(R"({"videocode":"v2", "images":[{"imagecode":"only","imagetype":"01"}]})"));
    EXPECT_EQ(v.videocode, "v2");
    EXPECT_EQ(v.videoname, "");
    // The first answer left three images, so a count of 1 shows that lists are replaced and not
    // appended to.
    EXPECT_EQ(v.images.size(), 1u);
    EXPECT_TRUE(v.files.empty());
    EXPECT_TRUE(v.episodes.empty());
    EXPECT_EQ(v.description.shortIntro, "");
    EXPECT_EQ(v.type.typecode, "");
    EXPECT_EQ(v.dateDiff, 77);  // computed by DateDiff only
}

// Both halves call clear through a reference to the base type and then look at the derived object.
// This holds only while clear is virtual; otherwise the call would stop at the base version and
// leave the members added by the clicked type filled.
TEST(RecordParse, ClickedRecordsClearThroughTheirBase) {
    VideoItemClicked video;
    video.setData(json(kVideo));
    video.mediaUrl = "http://m";
    video.ratioText = "0.5";
    VideoItem& asVideo = video;
    asVideo.clear();
    EXPECT_EQ(video.videocode, "");
    EXPECT_TRUE(video.files.empty());
    EXPECT_EQ(video.mediaUrl, "");
    EXPECT_EQ(video.ratioText, "");

    ChannelItemClicked channel;
    channel.channelcode = "ch1";
    channel.liveUrl = "http://live";
    channel.ratioText = "1.0";
    SingleChannel& asChannel = channel;
    // Here clear also empties liveUrl, whereas setData on a channel leaves that address in place,
    // as the SingleChannel test below shows. Code that reuses a channel record for another channel
    // has to clear it to lose the old address.
    asChannel.clear();
    EXPECT_EQ(channel.channelcode, "");
    EXPECT_EQ(channel.liveUrl, "");
    EXPECT_EQ(channel.ratioText, "");
}

TEST(RecordParse, DescriptionTitles) {
    struct Case {
        const char* list;
        const char* shortIntro;
        const char* longIntro;
    };
    // Titles match exactly, in Chinese or in English with or without the underscore; "簡介" and the
    // upper-case "SHORT_INTRO" match neither text. When two entries name the same text the later
    // one wins, so "a" gives way to "b". A desp that is missing or null yields an empty text, and
    // the order of members within an entry does not matter.
    const Case cases[] = {
        {R"([{"title":"短簡介","desp":"s"},{"title":"長簡介","desp":"l"}])", "s", "l"},
        {R"([{"title":"short_intro","desp":"s"},{"title":"longintro","desp":"l"}])", "s", "l"},
        {R"([{"title":"short_intro","desp":"a"},{"title":"短簡介","desp":"b"}])", "b", ""},
        {R"([{"title":"簡介","desp":"x"},{"title":"SHORT_INTRO","desp":"x"}])", "", ""},
        {R"([{"title":"短簡介"},{"desp":"l","title":"long_intro"}])", "", "l"},
        {R"([{"title":"短簡介","desp":null},{"title":1,"desp":"x"},"短簡介",7])", "", ""},
        {R"({"title":"短簡介","desp":"s"})", "", ""},  // not a list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Description d;
        // Gives every case an earlier value to lose: even an answer whose despList is not a list
        // must end with an empty short text.
        d.shortIntro = "stale";
        d.setData(json(std::string(R"({"despList":)") + c.list + "}"));
        EXPECT_EQ(d.shortIntro, c.shortIntro);
        EXPECT_EQ(d.longIntro, c.longIntro);
    }
}

TEST(RecordParse, VideoTypeIsTheFirstObjectOfTypes) {
    struct Case {
        const char* types;
        const char* code;
    };
    // Elements that are not objects are skipped until one is found, so [1, "b", {"typecode":"c"}]
    // gives "c". A bare object or text in place of the list gives nothing, even when that object
    // has a typecode.
    const Case cases[] = {
        {R"([{"typecode":"a"},{"typecode":"b"}])", "a"},
        {R"([1, "b", {"typecode":"c"}])", "c"},
        {R"([])", ""},
        {R"({"typecode":"a"})", ""},
        {R"("a")", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types);
        VideoType t;
        t.setData(json(std::string(R"({"types":)") + c.types + "}"));
        EXPECT_EQ(t.typecode, c.code);
    }
}

TEST(RecordParse, VideoEpisode) {
    const Json::Value answer = json(R"({
      "episodecode": "ep77", "episodename": "康熙來了", "groupname": "綜藝", "videocount": 12,
      "images": [{"imagecode":"p1","imagetype":"02"}, {"imagecode":"p2","imagetype":"01"}],
      "categories": [{"categorycode":"c9","categoryname":"綜藝"}, {"categorycode":"c10"}],
      "despList": [{"title":"簡介","desp":"first"}, {"title":"短簡介","desp":"no"},
                   {"title":"簡介","desp":"second"}],
      "tags": [{"tagcode":"t"}, "x"]
    })");
    VideoEpisode e;
    // The answer has no order member; the 4 comes from the position argument.
    e.setData(4, answer);
    EXPECT_EQ(e.episodecode, "ep77");
    EXPECT_EQ(e.episodename, "康熙來了");
    EXPECT_EQ(e.groupname, "綜藝");
    EXPECT_EQ(e.order, 4);
    EXPECT_EQ(e.videocount, 12);
    // p2 is the second image but the one with type "01"; p1 has type "02".
    EXPECT_EQ(e.getPosterImgCode(), "p2");
    // An episode keeps a single category, the first, and ignores c10.
    EXPECT_EQ(e.category.categorycode, "c9");
    EXPECT_EQ(e.intro, "second");  // the last "簡介" wins
    // The text "x" is dropped from the tags.
    EXPECT_EQ(e.tags.size(), 1u);

    // Position 0 and a count that is not an integer leave what was known.
    e.setData(0, json(R"({"videocount": "13"})"));
    // One call treats members differently: order and videocount keep 4 and 12, while the
    // introduction and the images are emptied because the answer lacks them. A reused episode can
    // therefore carry an old order and count next to new texts.
    EXPECT_EQ(e.order, 4);
    EXPECT_EQ(e.videocount, 12);
    EXPECT_EQ(e.intro, "");
    EXPECT_EQ(e.getPosterImgCode(), "");

    // The first category is a text, and the search does not move on to c2. This differs from
    // VideoType, which skips to the first object.
    e.setData(json(R"({"categories": ["c1", {"categorycode":"c2"}]})"));
    EXPECT_EQ(e.category.categorycode, "");  // only the first element counts
}

TEST(RecordParse, ShelfItem) {
    ShelfItem s;
    s.setData(json(R"({
      "shelfcode": "sh000002", "shelfname": "強檔推薦",
      "onshelftime": "2024-01-01 00:00:00", "offshelftime": "2024-12-31 23:59:59",
      "categories": [{"categorycode":"c1"}, 3],
      "despList": [{"title":"簡介","desp":"本週強檔"}],
      "images": [{"imagecode":"b1","imagename":"banner_2"}, "x", {"imagecode":"b2","imagename":"shelf_1.png"},
                 {"imagecode":"b3","imagename":"shelf_tab1.png"}]
    })"));
    EXPECT_EQ(s.shelfcode, "sh000002");
    EXPECT_EQ(s.shelfname, "強檔推薦");
    EXPECT_EQ(s.intro, "本週強檔");
    // The stray 3 counts as an empty category, while the stray "x" among the images is dropped:
    // two elements give 2 categories, four elements give 3 images. Indexes into categories thus
    // match the answer, but indexes into images may not.
    EXPECT_EQ(s.categories.size(), 2u);
    EXPECT_EQ(s.images.size(), 3u);
    // The image is picked by its name, and the flag selects between two kinds: false finds
    // "shelf_1.png", true finds "shelf_tab1.png". "banner_2" is returned for neither, although it
    // stands first.
    EXPECT_EQ(s.getVodImageCode(false), "b2");
    EXPECT_EQ(s.getVodImageCode(true), "b3");

    // Each answer replaces the lists; the introduction is only ever the first entry.
    s.setData(json(R"({"despList": [{"title":"其他","desp":"x"}, {"title":"簡介","desp":"late"}],
                       "images": [{"imagecode":"z","imagename":"z_9"}]})"));
    EXPECT_EQ(s.intro, "");
    EXPECT_TRUE(s.categories.empty());
    EXPECT_EQ(s.images.size(), 1u);
    EXPECT_EQ(s.getVodImageCode(false), "");
    EXPECT_EQ(s.getVodImageCode(true), "");
}

TEST(RecordParse, SingleChannelKeepsEveryListElementAndItsStreamAddresses) {
    SingleChannel c;
    // Set before the read because the answer has no such member; the last check shows that setData
    // does not reset it.
    c.liveUrl = "http://live/keep";
    c.setData(json(R"({
      "ordernum": 3, "channelcode": "ch012", "channelname": "公視", "channeltype": "live",
      "images": [{"imagecode":"logo","imagetype":"01"}, 5],
      "categorys": [{"categorycode":"news","categoryname":"新聞"}, null],
      "despList": [{"title":"長簡介","desp":"公共電視"}],
      "onshelftime": "2020-01-01", "offshelftime": "2030-01-01", "signalcode": "sig-12"
    })"));
    EXPECT_EQ(c.ordernum, 3);
    EXPECT_EQ(c.channelname, "公視");
    // Unlike a video's images, a channel's keep the stray 5 as an empty record, so the count
    // equals the answer's. The null category is kept in the same way. The list is read from the
    // key "categorys", where videos, episodes and shelves use "categories".
    ASSERT_EQ(c.images.size(), 2u);
    EXPECT_EQ(c.images[1].imagecode, "");
    ASSERT_EQ(c.categorys.size(), 2u);
    EXPECT_EQ(c.categorys[0].categoryname, "新聞");
    EXPECT_EQ(c.description.longIntro, "公共電視");
    EXPECT_EQ(c.signalcode, "sig-12");
    EXPECT_EQ(c.liveUrl, "http://live/keep");
}

TEST(RecordParse, ChannelListEntry) {
    DataChannelList d;
    d.setData(json(R"({"channelcode":"ch1","channelname":"台視","channeltype":"tv",
                       "images":[{"imagecode":"first"},{"imagecode":"second"}]})"));
    EXPECT_EQ(d.channelcode, "ch1");
    // Only the code of the first image is stored, whatever follows it.
    EXPECT_EQ(d.imagecode, "first");

    // An answer without content, be it an empty object, null or an empty list, leaves the entry as
    // it was. Each case works on a copy of the filled entry, so one case cannot hide a loss caused
    // by another.
    for (const char* empty : {"{}", "null", "[]"}) {
        SCOPED_TRACE(empty);
        DataChannelList kept = d;
        kept.setData(json(empty));
        EXPECT_EQ(kept.channelcode, "ch1");
        EXPECT_EQ(kept.imagecode, "first");
    }
    // This object is not empty, so it does overwrite: the missing channelcode becomes empty. The
    // first image is a text, and the code of the second is not used in its place.
    d.setData(json(R"({"images":["x", {"imagecode":"second"}]})"));
    EXPECT_EQ(d.channelcode, "");
    EXPECT_EQ(d.imagecode, "");
}

TEST(RecordParse, ChannelDetails) {
    DataNowPlaying d;
    d.setData(json(R"({"channelname":"華視",
      "images":[{"imagecode":"a","imagetype":"02"}, {"imagecode":"b","imagetype":"01"},
                {"imagecode":"c","imagetype":"02"}, {"imagetype":"03"}],
      "despList":[{"desp":"one"}, {"desp":"two"}, {"desp":"three"}]})"));
    EXPECT_EQ(d.channelname, "華視");
    // Images a and c both have type "02", and the later one replaces the earlier. The "01" that
    // marks a video's poster plays no part here.
    EXPECT_EQ(d.imagecode, "c");  // the last of type "02"
    EXPECT_EQ(d.desp, "two");     // the second entry

    // With one despList entry there is no second to take, and an object in place of the images
    // list is not searched. Both members end empty instead of keeping "c" and "two".
    d.setData(json(R"({"despList":[{"desp":"one"}], "images":{"imagetype":"02"}})"));
    EXPECT_EQ(d.imagecode, "");
    EXPECT_EQ(d.desp, "");
}

TEST(RecordParse, NowPlayingKeepsItsRequestState) {
    NowPlaying n;
    // Set by hand because the answer does not contain it; both reads below must leave the 4
    // untouched.
    n.state = 4;
    n.setData(json(R"({"epgtime":"2024-03-15",
      "epgs":[{"name":"晚間新聞","intro":"頭條","starttime":"19:00:00","endtime":"20:00:00"},
              {"name":"later"}]})"));
    EXPECT_EQ(n.epgtime, "2024-03-15");
    // Name, intro and times all come from the first element of epgs; "later" is not looked at.
    EXPECT_EQ(n.name, "晚間新聞");
    EXPECT_EQ(n.intro, "頭條");
    EXPECT_EQ(n.starttime, "19:00:00");
    EXPECT_EQ(n.endtime, "20:00:00");
    EXPECT_EQ(n.state, 4);

    // The first programme is a text, so the programme's name is emptied, while epgtime, which
    // stands outside the list, is still updated.
    n.setData(json(R"({"epgtime":"2024-03-16","epgs":["x"]})"));
    EXPECT_EQ(n.epgtime, "2024-03-16");
    EXPECT_EQ(n.name, "");
    EXPECT_EQ(n.state, 4);
}

TEST(RecordParse, UserInfoFromSignInResponse) {
    UserInfo u;
    // Both are filled in before the read to show that setData spares them; the clear at the end of
    // the test is what removes them.
    u.account = "someone@example.com";
    u.password = "secret";
    u.setData(json(R"({"status":{"message":"Success"},
      "service":{"csid":123456,"userprivilege":"05","validtime":"2024-12-31 23:59:59"},
      "user":{"cuid":"cu-778","accounttype":"00","email":"someone@example.com"},
      "device":{"devicecode":"dev-a","deviceid":9001}})"));
    // Ids and the privilege are held twice, as number and as text. The texts of csid and deviceid
    // are made from the numbers, while userprivilege keeps its leading zero: "05" stays "05" and
    // is 5 as a number.
    EXPECT_EQ(u.iCsId, 123456);
    EXPECT_EQ(u.csid, "123456");
    EXPECT_EQ(u.iUserPrivilege, 5);
    EXPECT_EQ(u.userprivilege, "05");
    EXPECT_EQ(u.strCuId, "cu-778");
    EXPECT_EQ(u.accounttype, "00");
    EXPECT_EQ(u.email, "someone@example.com");
    EXPECT_EQ(u.devicecode, "dev-a");
    EXPECT_EQ(u.deviceid, 9001);
    EXPECT_EQ(u.deviceidText, "9001");
    EXPECT_EQ(u.validtime, "2024-12-31 23:59:59");
    EXPECT_EQ(u.account, "someone@example.com");  // credentials are the screens' to keep
    EXPECT_EQ(u.password, "secret");

    u.clear();
    // The cleared privilege is -1 and not 0, because 0 is a real value: the text "00" reads as 0
    // in the table below.
    EXPECT_EQ(u.iUserPrivilege, -1);
    EXPECT_EQ(u.account, "");
    EXPECT_EQ(u.password, "");
    EXPECT_EQ(u.csid, "");
}

TEST(RecordParse, UserInfoPrivilegeAndIds) {
    struct Case {
        const char* service;
        int privilege;
        const char* csid;
    };
    // The privilege must be a text. Leading blanks and anything after the digits are ignored, so "
    // 09 extra" gives 9, in base ten despite the zero. Text without digits gives -1, and
    // "99999999999" stops at 2147483647, the largest 32-bit int. A csid must be a number: the text
    // "77" is not taken and leaves "0", while -3 is kept with its sign. A service that is not an
    // object gives the defaults.
    const Case cases[] = {
        {R"({"userprivilege":"00"})", 0, "0"},
        {R"({"userprivilege":"10"})", 10, "0"},
        {R"({"userprivilege":"  09 extra"})", 9, "0"},
        {R"({"userprivilege":"-2"})", -2, "0"},
        {R"({"userprivilege":"abc"})", -1, "0"},
        {R"({"userprivilege":""})", -1, "0"},
        {R"({"userprivilege":5})", -1, "0"},  // not a text
        {R"({"userprivilege":"99999999999"})", 2147483647, "0"},
        {R"({"csid":"77"})", -1, "0"},
        {R"({"csid":-3})", -1, "-3"},
        {R"("nope")", -1, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        UserInfo u;
        u.setData(json(std::string(R"({"service":)") + c.service + "}"));
        EXPECT_EQ(u.iUserPrivilege, c.privilege);
        EXPECT_EQ(u.csid, c.csid);
        // These answers have no device section, so the id is 0 and its text "0", not an empty
        // string.
        EXPECT_EQ(u.deviceidText, "0");
    }
}

TEST(RecordParse, UserInfoUserIdSentAsNumber) {
    struct Case {
        const char* user;
        const char* cuid;
        const char* accounttype;
    };
    // A user id may be a text or an integer. 12345678901 does not fit in 32 bits and must still
    // come out with all its digits. A fraction or a boolean gives an empty id. The account type
    // has no such allowance: the number 0 reads as empty, not as "0".
    const Case cases[] = {
        {R"({"cuid":"abc","accounttype":"01"})", "abc", "01"},
        {R"({"cuid":12345678901,"accounttype":0})", "12345678901", ""},
        {R"({"cuid":1.5,"accounttype":null})", "", ""},
        {R"({"cuid":true})", "", ""},
        {R"({})", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        UserInfo u;
        u.setData(json(std::string(R"({"user":)") + c.user + "}"));
        EXPECT_EQ(u.strCuId, c.cuid);
        EXPECT_EQ(u.accounttype, c.accounttype);
    }
}

// Records read their members in one walk over the object: a member of the wrong type, or a
// name next to the wanted one, reads as empty, and a second read keeps nothing of the first.
TEST(RecordParse, MembersOfTheWrongTypeOrNameReadAsEmpty) {
    // Shared by every record type below. Besides values of the wrong type it holds near misses
    // such as "imagecodes", "filesizes", "tag" and "averagerank", which a comparison by prefix or
    // without regard to case would wrongly accept.
    const Json::Value wrong = json(R"({
      "imagecode": 1, "imagename": ["n"], "imagetype": {"t": 1}, "imagecodes": "x", "image": "y",
      "filekey": 2, "filelength": "5400", "filename": null, "filesize": 7.5, "filetype": true, "videocode": 3,
      "filesizes": 9, "tagcode": false, "tagname": 4, "tag": "z",
      "episodecode": 5, "episodename": [], "groupname": 6, "videocount": "12", "images": {"imagecode": "p"},
      "tags": "t", "categories": {"categorycode": "c"}, "despList": {"title": "簡介", "desp": "d"},
      "averageRank": 4, "buildtime": 1, "classification": 2, "freecontent": "true", "language": 3,
      "offshelftime": 4, "onshelftime": 5, "ordernum": "3", "originalname": 6, "playrecord": 7,
      "publishdate": 8, "publisher": 9, "subtitle": 10, "updatetime": 11, "videoname": 12,
      "ordernumber": 8, "averagerank": 4.5
    })");

    Image image;
    // Each record is first filled from a valid answer; on a fresh record the empty results would
    // also appear if the second read did nothing.
    image.setData(json(R"({"imagecode": "c", "imagename": "n", "imagetype": "01"})"));
    image.setData(wrong);
    // The joined text is empty only when each of the three parts is.
    EXPECT_EQ(image.imagecode + image.imagename + image.imagetype, "");

    VideoFile file;
    file.setData(json(R"({"filekey": "k", "filelength": 1, "filename": "n", "filesize": 2, "filetype": "01",
                          "videocode": "v"})"));
    file.setData(wrong);
    EXPECT_EQ(file.filekey + file.filename + file.filetype + file.videocode, "");
    // The size was sent as 7.5 and the length as the text "5400". Neither is rounded or converted;
    // both fall back to 0 instead of keeping 2 and 1.
    EXPECT_EQ(file.filesize, 0);
    EXPECT_EQ(file.filelength, 0);

    VideoTag tag;
    tag.setData(json(R"({"tagcode": "c", "tagname": "n"})"));
    tag.setData(wrong);
    EXPECT_EQ(tag.tagcode + tag.tagname, "");

    VideoEpisode episode;
    episode.setData(1, json(R"({"episodecode": "e", "episodename": "n", "groupname": "g", "videocount": 3,
                               "images": [{"imagecode": "p"}], "tags": [{"tagcode": "t"}],
                               "categories": [{"categorycode": "c"}],
                               "despList": [{"title": "簡介", "desp": "d"}]})"));
    episode.setData(0, wrong);
    EXPECT_EQ(episode.episodecode + episode.episodename + episode.groupname + episode.intro, "");
    EXPECT_EQ(episode.videocount, 3);  // a count that is not an integer keeps what was known
    EXPECT_TRUE(episode.images.empty());
    EXPECT_TRUE(episode.tags.empty());
    EXPECT_EQ(episode.category.categorycode, "");

    VideoItem video;
    video.setData(json(kVideo));
    video.setData(wrong);
    // The text "3" and the near miss "ordernumber" are both refused. The result is 0, not the -1
    // that the first answer carried.
    EXPECT_EQ(video.ordernum, 0);
    // The answer holds the integer 4 under the right name and 4.5 under "averagerank". Neither
    // counts, so a rank has to arrive as a real number.
    EXPECT_EQ(video.averageRank, 0.f);
    EXPECT_FALSE(video.freecontent);
    for (const std::string* text : {&video.videocode, &video.videoname, &video.subtitle, &video.originalname,
                                    &video.language, &video.publishdate, &video.onshelftime, &video.offshelftime,
                                    &video.buildtime, &video.updatetime, &video.playrecord, &video.publisher,
                                    &video.classification})
        EXPECT_EQ(*text, "");
    // Here images is a single object and tags a text; neither is a list, so the earlier elements
    // are dropped and none are added.
    EXPECT_TRUE(video.images.empty());
    EXPECT_TRUE(video.tags.empty());
}

TEST(RecordParse, ARefilledRecordIsWhatAFreshReadMakes) {
    // Richer over sparser, sparser over richer, and lists that shrink and grow.
    const char* kSparse = R"({"videocode": "v2", "directors": ["x"], "images": [{"imagecode": "only"}],
                              "files": [{"filekey": "k"}], "categories": [5]})";
    // Chosen against kVideo: five images over three make that list grow, while files and directors
    // are absent and must shrink to nothing. The empty image objects also show whether a reused
    // element keeps its old codes.
    const char* kOther = R"({"videocode": "v3", "ordernum": 9, "actors": ["a", "b", "c", "d"],
                             "images": [{}, {}, {}, {}, {}], "tags": [{"tagcode": "t"}, {"tagcode": "u"}],
                             "episodes": [{"episodecode": "e"}]})";
    // The pairs run in both directions: rich to sparse exposes leftovers, sparse to rich exposes
    // elements that were not filled in. The empty object on either side covers the two extremes.
    const std::pair<const char*, const char*> videos[] = {
        {kVideo, kSparse}, {kSparse, kVideo}, {kVideo, kOther}, {kOther, kVideo}, {kVideo, "{}"}, {"{}", kVideo}};
    for (const auto& [first, second] : videos) {
        SCOPED_TRACE(second);
        VideoItem refilled;
        refilled.setData(3, json(first));
        refilled.dateDiff = 77;
        // The position changes from 3 to 4, so an answer whose ordernum is -1, as in kVideo, has
        // to take the new position and not the one from the first read.
        refilled.refill(4, json(second));
        VideoItem fresh;
        fresh.setData(4, json(second));
        // The reference is a record that never held anything else, so the expected result needs no
        // table of its own.
        EXPECT_EQ(everything(refilled), everything(fresh));
    }

    const char* kEpisode = R"({"episodecode": "ep1", "episodename": "名", "groupname": "g", "videocount": 12,
                               "images": [{"imagecode": "p1"}, {"imagecode": "p2"}],
                               "categories": [{"categorycode": "c"}], "despList": [{"title": "簡介", "desp": "d"}],
                               "tags": [{"tagcode": "t"}]})";
    // Position 0 and a missing videocount are the cases in which a second setData keeps the old
    // values. A fresh record has none to keep, so refill must forget order 7 and count 12 to match
    // it. This is where refill and a repeated setData part ways.
    const std::pair<const char*, int> episodes[] = {{R"({"episodecode": "ep2"})", 0}, {"{}", 5}, {kEpisode, 0}};
    for (const auto& [second, position] : episodes) {
        SCOPED_TRACE(second);
        VideoEpisode refilled;
        refilled.setData(7, json(kEpisode));
        refilled.refill(position, json(second));
        VideoEpisode fresh;
        fresh.setData(position, json(second));
        EXPECT_EQ(everything(refilled), everything(fresh));
    }
}
