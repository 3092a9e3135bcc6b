// vexo-demo-service answers every call of the client in the shapes the client reads.

#include <gtest/gtest.h>
#include <json/json.h>
#include <openssl/evp.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/net/FUtils.h"
#include "integration/process/ChildProcess.h"
#include "integration/service/PictureProbe.h"
#include "integration/service/ServiceProcess.h"

using namespace servicetest;

namespace {

// Whether the text parsed is reported through ok, apart from the value, so a caller can tell
// malformed text from an answer. Callers that pass no ok rely on the checks that follow: on a null
// value at() gives null and text() an empty string, which then differ from the code they expect.
Json::Value parse(const std::string& text, bool* ok = nullptr) {
    Json::Value out;
    const bool parsed = FUtils::JSON::parseText(text, out);
    if (ok) *ok = parsed;
    return out;
}

// The value at a dotted path ("results.0.images.0.imagecode"), or null when missing.
const Json::Value* at(const Json::Value& root, const std::string& path) {
    // The kind of the value reached so far decides how the next part is read: as an index in an
    // array, as a member name in an object. A scalar with parts still to go ends in null, and an
    // empty path gives the root itself. The result points into root, so root has to outlive it; do
    // not pass a temporary and keep the pointer.
    const Json::Value* v = &root;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '.');) {
        if (v->isArray()) {
            // std::stoul throws on a part that does not start with a number, so a member name used
            // on an array shows up as an exception. An index past the end is just a missing value
            // and gives null.
            const Json::ArrayIndex i = static_cast<Json::ArrayIndex>(std::stoul(part));
            if (!v->isValidIndex(i)) return nullptr;
            v = &(*v)[i];
        } else if (v->isObject() && v->isMember(part)) {
            v = &(*v)[part];
        } else {
            return nullptr;
        }
    }
    return v;
}

// A missing member and one of another type both come back as an empty string. That is enough to
// make a comparison with an expected code fail, but tests that must prove a member absent call
// at() and compare with null.
std::string text(const Json::Value& v, const std::string& path) {
    const Json::Value* m = at(v, path);
    return m && m->isString() ? m->asString() : std::string();
}

// Gives the digest in lower-case hex, two digits a byte, so the 16 bytes of an MD5 become 32
// characters. The "02" in the format keeps a leading zero: byte 10 is written "0a", not "a". The
// buffer of three holds the two digits and the terminator.
std::string md5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string out;
    char hex[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", digest[i]);
        out += hex;
    }
    return out;
}

// Local time, written from the year down to the second with fixed widths. Texts of this form sort
// as the times do, "2024-03-09 23:00:00" before "2024-03-15 01:00:00", which is why the catalogue
// test can compare shelf times with < and > and never parses them.
std::string nowText() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

// A file of this test process's own in the temporary folder.
std::string tempPath(const std::string& name) { return testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name; }

// A file that does not exist yet gives no lines and no error, so the log tests can call this in a
// loop while they wait for the service to write.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Minutes since midnight of a clock text with two-digit hours and minutes: "23:45:00" gives 23 *
// 60 + 45 = 1425. Seconds are dropped. An empty text, as text() returns for a missing member,
// makes std::stoi throw.
int minuteOf(const std::string& clock) { return std::stoi(clock.substr(0, 2)) * 60 + std::stoi(clock.substr(3, 2)); }

// The built-in logo table of the live view.
const std::vector<std::string> kLogoTableChannels = {"ch000001", "ch000002", "ch000003", "ch000004", "ch000006",
                                                      "ch000007", "ch000008", "ch000009", "ch000010", "ch000013",
                                                      "ch000014", "ch000015", "ch000016", "ch000017"};

// One service for the tests that only read; tests that change state start their own.
class DemoService : public testing::Test {
protected:
    // Runs once, before the first test of the suite. A failed start is not asserted here: its
    // reason is kept and the pointer emptied, and SetUp() then fails each test with that reason.
    static void SetUpTestSuite() {
        shared_ = std::make_unique<ServiceProcess>();
        std::string error;
        if (!shared_->start({}, error)) {
            startError_ = error;
            shared_.reset();
        }
    }
    // Destroys the process object when the suite ends and not at the end of the program. It also
    // runs after a failed start, where the pointer is already empty and the reset does nothing.
    static void TearDownTestSuite() { shared_.reset(); }

    // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests can use client_
    // without a check of their own. The service is shared, but each test gets a new client.
    void SetUp() override {
        ASSERT_TRUE(shared_) << startError_;
        client_ = shared_->client();
    }

    // The answer is plain text, "access_token=" and then the token, and the prefix is cut off. A
    // refusal, or a body that does not begin with the prefix, gives an empty string, so callers
    // test for empty and need no status.
    static std::string accessToken(httplib::Client& client) {
        const Answer a = get(client,
                             "/content/application/getaccesstoken?&grant_type=authorization_code&client_id=vexo-demo"
                             "&client_secret=demo-secret");
        const std::string prefix = "access_token=";
        return a.status == 200 && a.body.rfind(prefix, 0) == 0 ? a.body.substr(prefix.size()) : std::string();
    }

    // Needs an access token first, and takes the user as cuid, sent as usercode. Besides returning
    // the token it has an effect on the service that the stream tests need: queryurl names its
    // user by cuid without an auth token, and is answered EA002 for a user who was not granted
    // one.
    static std::string authToken(httplib::Client& client, const std::string& access, const std::string& cuid) {
        const Answer a = get(client, "/content/application/getauthtoken?&access_token=" + access + "&usercode=" + cuid);
        const std::string prefix = "auth_token=";
        return a.status == 200 && a.body.rfind(prefix, 0) == 0 ? a.body.substr(prefix.size()) : std::string();
    }

    // GET and parse; the test fails on anything but HTTP 200 with JSON.
    static Json::Value json(httplib::Client& client, const std::string& target) {
        const Answer a = get(client, target);
        // The ASSERT macros work only in functions that return void, so a failure is recorded here
        // and the caller still gets a value, perhaps a null one. The target in the message tells
        // which of a loop's many requests went wrong.
        EXPECT_EQ(a.status, 200) << target;
        bool ok = false;
        Json::Value v = parse(a.body, &ok);
        EXPECT_TRUE(ok) << target << "\n" << a.body.substr(0, 200);
        return v;
    }

    // Asks the service which day it is on and does not work it out from this process's clock. The
    // text is used as startdate and enddate of the programme guide, which must echo it as epgtime.
    static std::string serviceDay(httplib::Client& client) { return text(json(client, "/admin/state"), "day"); }

    // Account and password go into the query as they are. A caller can therefore pass
    // percent-encoded text, such as "%20%20" for a password of two blanks, but has to encode
    // reserved characters itself.
    static Json::Value signIn(httplib::Client& client, const std::string& account, const std::string& password) {
        return json(client, "/account/v1/login/?&servicecode=vexo&useragent=Vexo/2.1.0&account=" + account +
                                "&password=" + password);
    }

    // Empty before the first test, after the last one, and when the start failed. GoogleTest can
    // filter or shuffle tests, so a test must not rely on what another one has done to this
    // service.
    static std::unique_ptr<ServiceProcess> shared_;
    static std::string startError_;
    std::unique_ptr<httplib::Client> client_;
};

std::unique_ptr<ServiceProcess> DemoService::shared_;
std::string DemoService::startError_;

// -- Answer shapes ------------------------------------------------------------------------------

struct ShapeCase {
    // More than a label: the shape test also chooses by it whether the members of a video are
    // checked. Renaming a case that begins with "videos of", or the one called "one video", would
    // silently drop those checks.
    const char* name;
    std::string target;                // %T is the access token, %U the auth token, %D the day
    std::vector<std::string> members;  // "path:type", type s text, i integer, r real, b bool, a array, o object
};

// Replaces all occurrences of each placeholder and leaves a target without it unchanged. The
// search starts again from the front after each replacement, so a value must not contain its own
// placeholder or the loop would not end. Percent-encoded bytes in a target must not begin like a
// placeholder either: with "%D" in the map, "%D0" would be changed.
std::string expand(std::string target, const std::map<std::string, std::string>& values) {
    for (const auto& v : values)
        for (std::size_t at; (at = target.find(v.first)) != std::string::npos;) target.replace(at, v.first.size(), v.second);
    return target;
}

bool hasType(const Json::Value& v, char type) {
    switch (type) {
        case 's': return v.isString();
        // isInt() looks at the value as well as the kind: the number has to be whole and fit an
        // int.
        case 'i': return v.isInt();
        // JsonCpp counts integers as doubles too, and a real without a fraction as integral. So
        // 4.5 passes, while 4 and 4.0 do not, and a member marked r needs a fraction in the data.
        case 'r': return v.isDouble() && !v.isIntegral();
        case 'b': return v.isBool();
        case 'a': return v.isArray();
        case 'o': return v.isObject();
    }
    // An unknown letter matches nothing, so a mistyped type in a case makes that case fail.
    return false;
}

TEST_F(DemoService, EveryCallAnswersInTheShapeTheClientReads) {
    const std::string access = accessToken(*client_);
    ASSERT_FALSE(access.empty());
    const std::string auth = authToken(*client_, access, "cu000101");
    ASSERT_FALSE(auth.empty());
    const std::map<std::string, std::string> values = {{"%T", access}, {"%U", auth}, {"%D", serviceDay(*client_)}};
    const std::vector<std::string> list = {"status.code:s", "start:i", "rows:i", "numfound:i", "results:a"};
    // What the first entry of a video list has to carry. The indexes are demands as well:
    // despList.1 asks for at least two descriptions, images.0 and files.0 for at least one picture
    // and one file.
    const std::vector<std::string> video = {
        "videocode:s", "videoname:s",         "onshelftime:s",          "offshelftime:s", "buildtime:s",
        "updatetime:s", "ordernum:i",         "averageRank:r",          "freecontent:b",  "images.0.imagecode:s",
        "images.0.imagetype:s", "files.0.filekey:s", "files.0.filetype:s", "files.0.videocode:s",
        "despList.1.desp:s", "directors:a",   "actors:a",               "categories.0.categorycode:s", "classification:s"};

    // The targets hold placeholders, filled in just before the request. A case with an empty
    // member list is still checked: it gets the members common to lists, and through its name
    // those of a video.
    std::vector<ShapeCase> cases = {
        {"channel list", "/content/channel/list?&access_token=%T&devicecode=mobile&sorttype=&start=&rows=100",
         {"results.0.channelcode:s", "results.0.channelname:s", "results.0.channeltype:s",
          "results.0.images.0.imagecode:s", "results.0.ordernum:i", "results.0.categorys.0.categoryname:s"}},
        {"channel query", "/content/channel/query?&access_token=%T&devicecode=mobile&channelcode=ch000019",
         {"results.0.channelname:s", "results.0.images.1.imagetype:s", "results.0.despList.1.desp:s"}},
        {"programme guide", "/content/channel/queryepg?&access_token=%T&channelcode=ch000001&startdate=%D&enddate=%D",
         {"results.0.epgtime:s", "results.0.epgs.0.name:s", "results.0.epgs.0.intro:s", "results.0.epgs.0.starttime:s",
          "results.0.epgs.0.endtime:s", "results.0.epgs.0.fileKey:s"}},
        {"now playing", "/content/channel/nowplaying?&access_token=%T&channelcode=ch000002",
         {"results.0.epgtime:s", "results.0.epgs.0.name:s", "results.0.epgs.0.intro:s", "results.0.epgs.0.starttime:s",
          "results.0.epgs.0.endtime:s"}},
        {"video categories", "/content/videoCategory/list?&access_token=%T&start=1&rows=100",
         {"results.0.categorycode:s", "results.0.categoryname:s"}},
        {"videos of a category",
         "/content/videoCategory/listVideo?&access_token=%T&devicecode=mobile&categorycode=concert&sorttype=01&start=1"
         "&rows=1000",
         {}},
        {"videos of an episode",
         "/content/episode/listvideo?&access_token=%T&devicecode=mobile&episodecode=ep0101&start=1&rows=1000",
         {"results.0.episodes.0.episodecode:s"}},
        {"episodes of a category",
         "/content/episodeCategory/listEpisode?&access_token=%T&categorycode=drama&start=1&rows=1000",
         {"results.0.episodecode:s", "results.0.episodename:s", "results.0.videocount:i", "results.0.images.0.imagecode:s",
          "results.0.despList.0.title:s", "results.0.categories.0.categorycode:s", "results.0.groupname:s"}},
        {"favourites",
         "/content/user/listFavoriteVideo?&access_token=%T&auth_token=%U&usertype=02&devicecode=mobile&start=1&rows=1000",
         {"results.0.remind.videos:a", "results.0.reserve.videos:a", "results.0.limit.videos:a",
          "results.0.other.videos.0.videocode:s", "results.0.other.videos.0.buildtime:s"}},
        {"play records", "/content/user/listPlayRecord?&access_token=%T&auth_token=%U&devicecode=mobile&start=1&rows=1000",
         {"results.0.limit.videos:a", "results.0.other.videos.0.updatetime:s", "results.0.other.videos.0.playrecord:s"}},
        {"one video", "/content/video/query?&access_token=%T&devicecode=mobile&videocode=mv0101",
         {"results.0.types.0.typecode:s", "results.0.despList.0.title:s"}},
        {"shelf categories", "/content/shelfCategory/list?&access_token=%T",
         {"results.0.categorycode:s", "results.0.categoryname:s"}},
        {"videos of a shelf",
         "/content/shelf/listVideo?&access_token=%T&devicecode=mobile&shelfcode=sh000003&start=1&rows=1000", {}},
        {"shelves of a category",
         "/content/shelfCategory/listShelf?&access_token=%T&categorycode=ca000010&devicecode=mobile&start=1&rows=1000",
         {"results.0.shelfcode:s", "results.0.shelfname:s", "results.0.onshelftime:s", "results.0.offshelftime:s",
          "results.0.images.0.imagename:s", "results.0.despList.0.desp:s", "results.0.categories.0.categorycode:s"}},
        {"videos of a type",
         "/content/type/listVideo?&access_token=%T&typecode=ty000001&devicecode=mobile&start=1&rows=1000", {}},
        {"news images", "/content/type/listImage?&access_token=%T&devicecode=mobile&start=1&rows=1000",
         {"results.0.typecode:s", "results.0.images.1.imagecode:s"}},
    };
    for (ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> members = list;
        members.insert(members.end(), c.members.begin(), c.members.end());
        const std::string name = c.name;
        // find() giving 0 means "begins with". So "videos of a shelf" gets "results.0.videocode:s"
        // and the rest, while "video categories" does not, and "one video" is matched by its whole
        // name.
        if (name.find("videos of") == 0 || name == "one video")
            for (const std::string& m : video) members.push_back("results.0." + m);
        const Json::Value answer = json(*client_, expand(c.target, values));
        EXPECT_EQ(text(answer, "status.code"), "00000");
        EXPECT_EQ(answer["rows"].asInt(), static_cast<int>(answer["results"].size()))
            << "rows counts the entries of this answer";
        for (const std::string& m : members) {
            // The part after the last colon is the one-letter type: "results.0.ordernum:i" is
            // split into the path "results.0.ordernum" and the letter i.
            const std::size_t colon = m.rfind(':');
            const Json::Value* v = at(answer, m.substr(0, colon));
            // A missing member ends the whole test, later cases included, because the next line
            // follows the pointer. A wrong type is only recorded and the loop goes on.
            ASSERT_NE(v, nullptr) << m;
            EXPECT_TRUE(hasType(*v, m[colon + 1])) << m << " is " << v->toStyledString();
        }
    }
}

TEST_F(DemoService, ConfigurationFilesListTheNineGenres) {
    const Json::Value properties = json(*client_, "/config/Vexo2Production.properties");
    // at() splits at every dot, so this is three steps, vexo2, then 0, then movie, and not a
    // member called "vexo2.0".
    const Json::Value* movie = at(properties, "vexo2.0.movie");
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(movie->size(), 9u);
    const Json::Value types = json(*client_, "/config/type.conf");
    ASSERT_TRUE(types.isArray());
    ASSERT_EQ(types.size(), 9u);
    // The two files have to agree in order and not just in content: the code of entry i here is
    // the typecode of entry i there. The sizes asserted above let one index serve both lists.
    for (Json::ArrayIndex i = 0; i < 9; ++i) {
        EXPECT_FALSE(text((*movie)[i], "name").empty());
        EXPECT_EQ(text((*movie)[i], "code"), text(types[i], "typecode"));
    }
}

// -- The catalogue ----------------------------------------------------------------------------

TEST_F(DemoService, CatalogueHoldsWhatEveryViewShows) {
    const std::string t = accessToken(*client_);
    const Json::Value channels =
        json(*client_, "/content/channel/list?&access_token=" + t + "&devicecode=mobile&sorttype=&start=&rows=100");
    // A set, so a channel listed twice counts once in the size check below.
    std::set<std::string> codes;
    for (const Json::Value& c : channels["results"]) codes.insert(text(c, "channelcode"));
    for (const std::string& code : kLogoTableChannels) EXPECT_TRUE(codes.count(code)) << code;
    // The logo table has 14 codes, so at least 16 different channels are needed: those of the
    // table and two that have no built-in logo.
    EXPECT_GE(codes.size(), kLogoTableChannels.size() + 2);

    // Taken once, so that the videos of this test are all compared with the same moment, however
    // long the requests take.
    const std::string now = nowText();
    auto shelf = [&](const std::string& code) {
        return json(*client_, "/content/shelf/listVideo?&access_token=" + t + "&devicecode=mobile&shelfcode=" + code +
                                  "&start=1&rows=1000")["results"];
    };
    // Counts the videos that have not left the shelf. An empty offshelftime means no end and
    // counts; otherwise the end must lie after now. With now at "2024-03-15 10:00:00", an end on
    // the 20th counts and one on the 1st does not. The start is not looked at, so a video that is
    // still to come counts too.
    auto onShelf = [&](const Json::Value& videos) {
        int n = 0;
        for (const Json::Value& v : videos) n += text(v, "offshelftime").empty() || text(v, "offshelftime") > now;
        return n;
    };
    EXPECT_GE(onShelf(shelf("sh000003")), 20);
    const Json::Value free = shelf("sh000001");
    EXPECT_GE(onShelf(free), 12);
    // The shelf asked for here is the free one, so a single video that is not marked free breaks
    // it.
    for (const Json::Value& v : free) EXPECT_TRUE(v["freecontent"].asBool());

    for (const char* category : {"drama", "entertainment", "anime", "life", "family"}) {
        SCOPED_TRACE(category);
        const Json::Value episodes = json(*client_, "/content/episodeCategory/listEpisode?&access_token=" + t +
                                                        "&categorycode=" + category + "&start=1&rows=1000")["results"];
        EXPECT_GE(episodes.size(), 10u);
        for (const Json::Value& e : episodes) {
            // The number an episode claims is checked twice: it must lie between 3 and 24, and the
            // list of its videos, fetched separately, must have exactly that length.
            const int count = e["videocount"].asInt();
            EXPECT_GE(count, 3);
            EXPECT_LE(count, 24);
            const Json::Value videos =
                json(*client_, "/content/episode/listvideo?&access_token=" + t + "&devicecode=mobile&episodecode=" +
                                   text(e, "episodecode") + "&start=1&rows=1000")["results"];
            ASSERT_EQ(static_cast<int>(videos.size()), count) << text(e, "episodecode");
            // The videos must come already sorted and numbered from 1 without gaps: an episode of
            // three gives 1, 2, 3. The size asserted above keeps k within the list.
            for (int k = 0; k < count; ++k) EXPECT_EQ(videos[k]["ordernum"].asInt(), k + 1);
        }
    }
    EXPECT_GE(json(*client_, "/content/videoCategory/listVideo?&access_token=" + t +
                                 "&devicecode=mobile&categorycode=concert&sorttype=01&start=1&rows=1000")["results"]
                  .size(),
              1u);

    // Every genre has enough videos, and between them they show each period of a video.
    int comingSoon = 0, offShelf = 0, leaving = 0;
    // The same layout as nowText(), so the two can be compared as text, but 7 * 86400 = 604800
    // seconds later.
    const std::string inAWeek = [] {
        const std::time_t t7 = std::time(nullptr) + 7 * 86400;
        std::tm local{};
        localtime_r(&t7, &local);
        char buffer[32];
        std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
        return std::string(buffer);
    }();
    const Json::Value genres = json(*client_, "/config/type.conf");
    for (const Json::Value& g : genres) {
        const Json::Value videos = json(*client_, "/content/type/listVideo?&access_token=" + t + "&typecode=" +
                                                      text(g, "typecode") + "&devicecode=mobile&start=1&rows=1000")["results"];
        EXPECT_GE(videos.size(), 10u) << text(g, "typecode");
        for (const Json::Value& v : videos) {
            // The three totals run over all genres, and one video of each kind anywhere is enough.
            // The bool is added as 0 or 1.
            comingSoon += text(v, "onshelftime") > now;
            offShelf += text(v, "offshelftime") < now;
            // With now at 10:00 on 15 March, an end on the 20th counts as leaving, and an end on
            // the 30th counts neither here nor as off the shelf.
            leaving += text(v, "offshelftime") > now && text(v, "offshelftime") < inAWeek;
        }
    }
    EXPECT_GT(comingSoon, 0);
    EXPECT_GT(offShelf, 0);
    EXPECT_GT(leaving, 0);

    const Json::Value promotions = json(*client_, "/content/shelfCategory/listShelf?&access_token=" + t +
                                                      "&categorycode=ca000010&devicecode=mobile&start=1&rows=1000")["results"];
    EXPECT_GE(promotions.size(), 5u);
    for (const Json::Value& p : promotions) {
        bool banner = false;
        // A promotion needs at least one image with "_1" somewhere in its name, wherever it stands
        // in the list; once one is found, banner stays true.
        for (const Json::Value& i : p["images"]) banner = banner || text(i, "imagename").find("_1") != std::string::npos;
        EXPECT_TRUE(banner) << text(p, "shelfcode");
        // The code of the promotion is itself a shelf code, so the shelf() helper above can fetch
        // its videos.
        EXPECT_GE(shelf(text(p, "shelfcode")).size(), 4u);
    }
    const Json::Value news =
        json(*client_, "/content/type/listImage?&access_token=" + t + "&devicecode=mobile&start=1&rows=1000")["results"];
    // One news entry for each genre. Only the numbers are compared here, not which type an entry
    // belongs to.
    EXPECT_EQ(news.size(), genres.size());
}

TEST_F(DemoService, GuideCoversTheWholeDayWithOneProgrammeCrossingMidnight) {
    const std::string t = accessToken(*client_);
    const Json::Value channels =
        json(*client_, "/content/channel/list?&access_token=" + t + "&devicecode=mobile&sorttype=&start=&rows=100");
    // Besides the service's own day, the guide must exist for an ordinary day and for 29 February
    // of a leap year, so it cannot be a fixed table for today.
    for (const std::string& day : {serviceDay(*client_), std::string("20240315"), std::string("20240229")}) {
        for (const Json::Value& c : channels["results"]) {
            const std::string target = "/content/channel/queryepg?&access_token=" + t +
                                       "&channelcode=" + text(c, "channelcode") + "&startdate=" + day + "&enddate=" + day;
            const Json::Value guide = json(*client_, target);
            SCOPED_TRACE(target);
            // Start and end date are the same, so exactly one day is expected. The ASSERT also
            // guards the index 0 used below.
            ASSERT_EQ(guide["results"].size(), 1u);
            EXPECT_EQ(text(guide, "results.0.epgtime"), day);
            const Json::Value& shows = guide["results"][0]["epgs"];
            ASSERT_GE(shows.size(), 12u);
            EXPECT_EQ(text(shows[0], "starttime"), "00:00:00");
            int crossings = 0;
            for (Json::ArrayIndex i = 0; i < shows.size(); ++i) {
                const int start = minuteOf(text(shows[i], "starttime"));
                int end = minuteOf(text(shows[i], "endtime"));
                // An end before the start means the programme runs past midnight. From 23:30 to
                // 00:45 is 1410 to 45; adding 1440 gives 1485, so the length is 75 minutes and
                // passes the limits of 30 and 120 below.
                if (end < start) {
                    ++crossings;
                    end += 24 * 60;
                    EXPECT_EQ(i + 1, shows.size()) << "only the last programme runs past midnight";
                }
                EXPECT_GE(end - start, 30);
                EXPECT_LE(end - start, 120);
                if (i + 1 < shows.size()) {
                    // Each programme must begin exactly when the one before it ends. With the
                    // first at 00:00:00 and the last one running to midnight or beyond, the day
                    // has neither gaps nor overlaps.
                    EXPECT_EQ(text(shows[i], "endtime"), text(shows[i + 1], "starttime"));
                }
            }
            // A last programme that ends at 00:00:00 sharp counts as crossing too, since its end
            // is minute 0 and lies before its start.
            EXPECT_EQ(crossings, 1);
            // The same day is the same guide on every request.
            EXPECT_EQ(json(*client_, target), guide);
        }
    }
}

// -- Tokens ---------------------------------------------------------------------------------

TEST_F(DemoService, AccessTokenNeedsTheClientsIdAndSecret) {
    struct Case {
        std::string query;
        int status;
    } cases[] = {
        {"grant_type=authorization_code&client_id=vexo-demo&client_secret=demo-secret", 200},
        {"grant_type=authorization_code&client_id=vexo-demo&client_secret=wrong", 401},
        {"grant_type=authorization_code&client_id=someone&client_secret=demo-secret", 401},
        {"grant_type=password&client_id=vexo-demo&client_secret=demo-secret", 400},
    };
    for (const Case& c : cases) {
        // The "&" right after the "?" makes an empty first pair, as in the other targets here, and
        // the service has to read the query in spite of it.
        const Answer a = get(*client_, "/content/application/getaccesstoken?&" + c.query);
        EXPECT_EQ(a.status, c.status) << c.query;
        // The token text must be there exactly when the status is 200. A refusal that still
        // carried a token would fail here, even with the right status.
        EXPECT_EQ(a.body.rfind("access_token=", 0) == 0, c.status == 200) << a.body;
    }
    // Two requests, two different tokens, both good.
    const std::string a = accessToken(*client_), b = accessToken(*client_);
    // Both are used only after the second was granted, so a new token must leave the older one
    // valid.
    EXPECT_NE(a, b);
    EXPECT_EQ(text(json(*client_, "/content/shelfCategory/list?&access_token=" + a), "status.code"), "00000");
    EXPECT_EQ(text(json(*client_, "/content/shelfCategory/list?&access_token=" + b), "status.code"), "00000");
}

TEST_F(DemoService, RefusedTokensAnswerEA001AndEA002) {
    const std::string good = accessToken(*client_);
    const std::string auth = authToken(*client_, good, "cu000101");
    const std::vector<std::string> content = {
        "/content/channel/list?&access_token=%A&devicecode=mobile&sorttype=&start=&rows=100",
        "/content/channel/queryepg?&access_token=%A&channelcode=ch000001&startdate=20240315&enddate=20240315",
        "/content/videoCategory/list?&access_token=%A&start=1&rows=100",
        "/content/shelf/listVideo?&access_token=%A&devicecode=mobile&shelfcode=sh000003&start=1&rows=1000",
        "/content/type/listVideo?&access_token=%A&typecode=ty000001&devicecode=mobile&start=1&rows=1000",
        "/content/user/listFavoriteVideo?&access_token=%A&auth_token=%U&usertype=02&devicecode=mobile&start=1&rows=10",
        "/content/streaming/queryurl?&access_token=%A&devicecode=mobile&protocol=http&mediatype=01&filekey=mv0101"
        "&channelcode=&urltype=vod&bitrate=mobileSmil&cuid=cu000101&csid=101&regdevicecode=x&regdevicename=x",
    };
    for (const std::string& target : content) {
        // json() demands HTTP 200, so a refused token has to be told by the code in the body and
        // not by the status. The auth token filled in is a good one, which leaves the access token
        // as the reason for EA001.
        const Json::Value answer = json(*client_, expand(target, {{"%A", "not-a-token"}, {"%U", auth}}));
        EXPECT_EQ(text(answer, "status.code"), "EA001") << target;
    }
    const std::vector<std::string> user = {
        "/content/user/listFavoriteVideo?&access_token=%A&auth_token=%U&usertype=02&devicecode=mobile&start=1&rows=10",
        "/content/user/listPlayRecord?&access_token=%A&auth_token=%U&devicecode=mobile&start=1&rows=10",
        "/content/user/delFavoriteVideoList?&access_token=%A&auth_token=%U&videocode=mv0201",
        "/content/user/delPlayRecordList?&access_token=%A&auth_token=%U&videocode=mv0101",
    };
    for (const std::string& target : user) {
        // Now the access token is good and the auth token is not. Two of these calls are
        // deletions; being refused they take nothing away from the lists that other tests read on
        // the shared service.
        const Json::Value answer = json(*client_, expand(target, {{"%A", good}, {"%U", "not-a-token"}}));
        EXPECT_EQ(text(answer, "status.code"), "EA002") << target;
    }
    // A stream names the user: one who never got an auth token is refused.
    const Json::Value stream = json(*client_, "/content/streaming/queryurl?&access_token=" + good +
                                                  "&devicecode=mobile&protocol=http&mediatype=01&filekey=mv0101"
                                                  "&channelcode=&urltype=vod&bitrate=mobileSmil&cuid=cu000105&csid=101"
                                                  "&regdevicecode=x&regdevicename=x");
    // This holds because no test on the shared service asks for an auth token for cu000105; they
    // use cu000101, cu000102 and guest. A test that needs one for cu000105 has to start a service
    // of its own.
    EXPECT_EQ(text(stream, "status.code"), "EA002");
    // An unknown user gets no auth token even with a good access token, while guest gets one
    // without signing in. In the last check the user is known and the access token is the bad
    // part.
    EXPECT_TRUE(authToken(*client_, good, "nobody").empty());
    EXPECT_FALSE(authToken(*client_, good, "guest").empty());
    EXPECT_TRUE(authToken(*client_, "not-a-token", "cu000101").empty());
}

TEST(DemoServiceFaults, TokensExpireAfterTheConfiguredNumberOfCalls) {
    // Fault switches change the answers for whoever calls, so this cannot run on the shared
    // service.
    ServiceProcess service;
    std::string error;
    ASSERT_TRUE(service.start({"--fault", "token-expiry=2"}, error)) << error;
    auto client = service.client();
    const Answer token = get(*client, "/content/application/getaccesstoken?&grant_type=authorization_code"
                                      "&client_id=vexo-demo&client_secret=demo-secret");
    ASSERT_EQ(token.body.rfind("access_token=", 0), 0u);
    // 13 is the length of "access_token="; the ASSERT above makes sure the text is there to skip.
    // For "auth_token=" further down it is 11.
    const std::string t = token.body.substr(13);
    const std::string call = "/content/videoCategory/list?&access_token=" + t + "&start=1&rows=100";
    std::vector<std::string> codes;
    for (int i = 0; i < 3; ++i) codes.push_back(text(parse(get(*client, call).body), "status.code"));
    // The limit is 2: the first and second use are answered, the third is refused.
    EXPECT_EQ(codes, (std::vector<std::string>{"00000", "00000", "EA001"}));

    // Switched on a running service, the expiry counts the uses already made.
    ASSERT_EQ(post(*client, "/admin/fault?token-expiry=0", "").status, 200);
    // 0 switches the limit off. The token refused a moment ago works again, so expiry is decided
    // at each use and does not throw the token away.
    EXPECT_EQ(text(parse(get(*client, call).body), "status.code"), "00000");
    const Answer auth = get(*client, "/content/application/getauthtoken?&access_token=" + t + "&usercode=cu000101");
    ASSERT_EQ(auth.body.rfind("auth_token=", 0), 0u);
    const std::string u = auth.body.substr(11);
    // The access token has had more than one use by now, so with a limit of 1 it is refused at
    // once. The auth token is still unused.
    ASSERT_EQ(post(*client, "/admin/fault?token-expiry=1", "").status, 200);
    const std::string list = "/content/user/listPlayRecord?&access_token=" + t + "&auth_token=" + u +
                             "&devicecode=mobile&start=1&rows=10";
    EXPECT_EQ(text(parse(get(*client, list).body), "status.code"), "EA001") << "the access token is used up";
    // Leaving out the refusals, the access token has served at most four calls: two in the loop,
    // the category list and getauthtoken. The list is the fifth, so a limit of 5 lets it through,
    // provided refused calls are not counted. It is also the first use of the auth token.
    ASSERT_EQ(post(*client, "/admin/fault?token-expiry=5", "").status, 200);
    EXPECT_EQ(text(parse(get(*client, list).body), "status.code"), "00000");
    ASSERT_EQ(post(*client, "/admin/fault?token-expiry=1", "").status, 200);
    // With the limit back at 1, the old access token would be refused first and hide what is
    // tested. A fresh one passes on its first use, while the auth token already had its single use
    // in the list call above, so EA002 is left as the answer.
    const Answer fresh = get(*client, "/content/application/getaccesstoken?&grant_type=authorization_code"
                                      "&client_id=vexo-demo&client_secret=demo-secret");
    const std::string again = "/content/user/listPlayRecord?&access_token=" + fresh.body.substr(13) +
                              "&auth_token=" + u + "&devicecode=mobile&start=1&rows=10";
    EXPECT_EQ(text(parse(get(*client, again).body), "status.code"), "EA002") << "the auth token is used up";
}

// -- Accounts -------------------------------------------------------------------------------

TEST_F(DemoService, SignInAnswersTheSettingsScreensResultCodes) {
    struct Case {
        const char* account;
        const char* password;
        const char* resultcode;
        const char* privilege;    // on success
        const char* accounttype;  // on success
    } cases[] = {
        {"member@vexo.tw", "vexo1234", "0000000", "10", "01"},
        {"trial@vexo.tw", "trial1234", "0000000", "02", "01"},
        {"basic@vexo.tw", "basic1234", "0000000", "00", "01"},
        {"", "", "0000000", "00", "00"},
        {"nobody@vexo.tw", "whatever1", "0071001", "", ""},
        {"member@vexo.tw", "wrong1234", "0071002", "", ""},
        {"pending@vexo.tw", "pending1234", "0071003", "", ""},
        {"blocked@vexo.tw", "blocked1234", "0071004", "", ""},
        {"member@vexo.tw", "", "0001004", "", ""},
        {"member@vexo.tw", "%20%20", "0001004", "", ""},
        {"facebook@vexo.tw", "fbbind1234", "0070001", "", ""},
        {"facebook@vexo.tw", "wrong1234", "0071002", "", ""},
        {"broken@vexo.tw", "broken1234", "0001006", "", ""},
    };
    // Signing in with neither account nor password succeeds and is marked by accounttype 00, while
    // an account with an empty or blank password is 0001004. Wrong passwords stay at one per
    // account in this table. The lockout test below shows a lock after five, and a lock here would
    // last for the other tests of the shared service.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " / " + c.password);
        const Json::Value answer = signIn(*client_, c.account, c.password);
        EXPECT_EQ(text(answer, "response.status.resultcode"), c.resultcode);
        const bool success = std::string(c.resultcode) == "0000000";
        // Both sides are bools: the message must be "Success" on success and something else
        // otherwise.
        EXPECT_EQ(text(answer, "response.status.message") == "Success", success);
        if (!success) {
            // A refused sign-in must carry no user at all. at() is used because text() could not
            // tell a missing member from one of another kind.
            EXPECT_EQ(at(answer, "response.user"), nullptr);
            continue;
        }
        EXPECT_EQ(text(answer, "response.service.userprivilege"), c.privilege);
        EXPECT_EQ(text(answer, "response.user.accounttype"), c.accounttype);
        EXPECT_FALSE(text(answer, "response.user.cuid").empty());
        // csid and deviceid must be numbers, not digits in a string, and the pointer is asserted
        // before it is followed. For validtime it is enough to be present.
        ASSERT_NE(at(answer, "response.service.csid"), nullptr);
        EXPECT_TRUE(at(answer, "response.service.csid")->isInt());
        ASSERT_NE(at(answer, "response.device.deviceid"), nullptr);
        EXPECT_TRUE(at(answer, "response.device.deviceid")->isInt());
        EXPECT_FALSE(text(answer, "response.device.devicecode").empty());
        ASSERT_NE(at(answer, "response.service.validtime"), nullptr);
    }
}

// Runs on a service of its own, because it creates an account, uses up password requests and locks
// an account. The steps build on each other: the same call gets another answer before and after
// the one that changes the account, so their order matters.
TEST(DemoServiceAccounts, RegistrationForgottenPasswordAndLockout) {
    ServiceProcess service;
    std::string error;
    ASSERT_TRUE(service.start({}, error)) << error;
    auto client = service.client();
    // Reduces an answer to its result code. An answer that does not parse or has no code gives an
    // empty string, which matches none of the codes below.
    auto code = [&](const std::string& target) {
        return text(parse(get(*client, target).body), "response.status.resultcode");
    };
    auto create = [&](const std::string& account, const std::string& password) {
        return code("/account/v1/account/create?&servicecode=vexo&useragent=ua&account=" + account + "&password=" + password);
    };
    auto login = [&](const std::string& account, const std::string& password) {
        return code("/account/v1/login/?&servicecode=vexo&useragent=ua&account=" + account + "&password=" + password);
    };
    auto forgot = [&](const std::string& account) {
        return code("/account/v1/account/forgotpassword?&servicecode=vexo&account=" + account);
    };

    // Not one of the refused attempts may leave the account behind: the first valid creation
    // further down must still find the name free, or it would get 0051003.
    EXPECT_EQ(create("not-an-email", "abc12345"), "0051001");
    EXPECT_EQ(create("new@vexo.tw", "abc"), "0001005");
    // Any printable password of 4 to 64 characters will do; blanks only or a control
    // character will not.
    EXPECT_EQ(create("new@vexo.tw", "%20%20%20%20"), "0001005");
    // "%09" is a tab. The password has five characters, so its length is fine and the control
    // character alone is the reason for the refusal.
    EXPECT_EQ(create("new@vexo.tw", "ab%09cd"), "0001005");
    // One character over the upper limit of 64.
    EXPECT_EQ(create("new@vexo.tw", std::string(65, 'p')), "0001005");
    // Nine bytes of UTF-8 that make three characters. A check that counted bytes would accept it,
    // so this pins the limit of 4 to characters.
    EXPECT_EQ(create("new@vexo.tw", "%E5%AF%86%E7%A2%BC%E5%AF%86"), "0001005") << "three characters";
    EXPECT_EQ(create("member@vexo.tw", "abc12345"), "0051003");
    EXPECT_EQ(create("imei@vexo.tw", "abc12345"), "0051002");
    EXPECT_EQ(create("new@vexo.tw", "abc12345"), "0000000");
    EXPECT_EQ(create("new@vexo.tw", "abc12345"), "0051003");
    EXPECT_EQ(login("new@vexo.tw", "abc12345"), "0071003") << "a new account waits for its e-mail link";
    // Takes the place of opening the link in the e-mail. The same sign-in that was just answered
    // 0071003 then succeeds.
    ASSERT_EQ(post(*client, "/admin/verify?account=new@vexo.tw", "").status, 200);
    EXPECT_EQ(login("new@vexo.tw", "abc12345"), "0000000");
    // Account and password are right here and only the servicecode differs, so it is checked as
    // well.
    EXPECT_EQ(code("/account/v1/login/?&servicecode=other&useragent=ua&account=new@vexo.tw&password=abc12345"),
              "0001006");

    EXPECT_EQ(forgot("nobody@vexo.tw"), "0061001");
    EXPECT_EQ(forgot("trial@vexo.tw"), "0000000");
    EXPECT_EQ(forgot("trial@vexo.tw"), "0000000");
    EXPECT_EQ(forgot("trial@vexo.tw"), "0000000");
    // Three requests are granted for one account, and the fourth gets 03, the code that a locked
    // account gets at sign-in below.
    EXPECT_EQ(forgot("trial@vexo.tw"), "03");

    // The five wrong tries are still answered as wrong passwords. The lock shows on the sixth,
    // where even the right password gives 03. The account is used nowhere else in this test, so
    // the lock disturbs no other step.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(login("single@vexo.tw", "wrong9999"), "0071002");
    EXPECT_EQ(login("single@vexo.tw", "single1234"), "03") << "locked after five wrong passwords";
    EXPECT_EQ(login("basic@vexo.tw", "basic1234"), "0000000") << "other accounts are not locked";
}

// -- Pictures -------------------------------------------------------------------------------

TEST_F(DemoService, ImageResizeDrawsDecodablePicturesOfTheRequestedSize) {
    const std::string t = accessToken(*client_);
    struct Case {
        const char* code;
        int width, height;
        const char* format;
    } cases[] = {
        {"poster/mv0101.png", 208, 312, "png"}, {"poster/mv0107.jpg", 208, 312, "jpeg"},
        {"poster/mv0208.gif", 208, 312, "gif"}, {"logo/ch000018.gif", 130, 130, "gif"},
        {"logo/ch000019.jpg", 130, 130, "jpeg"}, {"logo/ch000005.png", 130, 130, "png"},
        {"banner/sh000101_1.png", 312, 468, "png"}, {"news/ty000003.png", 208, 312, "png"},
        {"poster/ep0101.png", 97, 45, "png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::string code = c.code;
        // The code is a value in the query, so its slash is sent as "%2F": "logo/ch000005.png"
        // goes out as "logo%2Fch000005.png".
        code.replace(code.find('/'), 1, "%2F");
        const Answer a = get(*client_, "/content/image/resize?&access_token=" + t + "&imagecode=" + code +
                                           "&width=" + std::to_string(c.width) + "&height=" + std::to_string(c.height));
        ASSERT_EQ(a.status, 200);
        // decodePicture() is given the body alone, so the format it names comes from the bytes and
        // not from the ending of the code; a .jpg is expected as "jpeg". The size must be exactly
        // the one asked for, also for the 97 by 45 poster, which is wide where the others are
        // tall.
        const Decoded picture = decodePicture(a.body);
        EXPECT_EQ(picture.format, c.format);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
    }
    // Width and height 0 give the picture's own size; unknown codes and huge sizes fail.
    const Decoded natural = decodePicture(get(*client_, "/content/image/resize?&access_token=" + t +
                                                            "&imagecode=logo%2Fch000001.png&width=0&height=0").body);
    EXPECT_EQ(natural.width, 130);
    EXPECT_EQ(get(*client_, "/content/image/resize?&access_token=" + t + "&imagecode=poster%2Fnone.png&width=9&height=9")
                  .status,
              404);
    EXPECT_EQ(get(*client_, "/content/image/resize?&access_token=" + t +
                                "&imagecode=poster%2Fmv0101.png&width=99999&height=9")
                  .status,
              400);
}

TEST_F(DemoService, EachItemHasAColourOfItsOwn) {
    // The top-left pixel is the item's own colour, untouched by the title.
    std::set<std::vector<unsigned char>> colours;
    const std::vector<std::string> codes = {"poster%2Fmv0101.png", "poster%2Fmv0102.png", "poster%2Fmv0103.png",
                                            "poster%2Fmv0201.png", "poster%2Fcc0001.png", "poster%2Fep0101.png",
                                            "poster%2Fep0102.png", "poster%2Ffr0002.png"};
    for (const std::string& code : codes) {
        // No access token is sent: this call has to draw a picture without one.
        const Decoded p = decodePicture(get(*client_, "/content/image/resize?&imagecode=" + code + "&width=40&height=60").body);
        ASSERT_EQ(p.format, "png") << code;
        // The first three bytes of the pixels are red, green and blue of the top-left one. PNG
        // keeps them exactly, so they can be compared; the ASSERT above stops a body that is not a
        // PNG from being read.
        colours.insert(std::vector<unsigned char>(p.rgb.begin(), p.rgb.begin() + 3));
    }
    // Equal colours fall together in the set, so two items that share one make it smaller than the
    // eight codes.
    EXPECT_EQ(colours.size(), codes.size());
}

// -- Streams ----------------------------------------------------------------------------------

TEST_F(DemoService, StreamAnswersAUrlAnIndexAndARatio) {
    const std::string t = accessToken(*client_);
    // Called for its effect: queryurl below sends only the cuid, and the service answers it
    // because this user has been granted an auth token. The token itself is not needed again.
    ASSERT_FALSE(authToken(*client_, t, "cu000102").empty());
    // An empty channel asks for a video: mediatype 01, urltype vod and the file key. With a
    // channel given, mediatype and file key stay empty and urltype is channel.
    auto stream = [&](const std::string& fileKey, const std::string& channel) {
        return json(*client_, "/content/streaming/queryurl?&access_token=" + t +
                                  "&devicecode=mobile&protocol=http&mediatype=" + (channel.empty() ? "01" : "") +
                                  "&filekey=" + fileKey + "&channelcode=" + channel + "&urltype=" +
                                  (channel.empty() ? "vod" : "channel") +
                                  "&bitrate=mobileSmil&cuid=cu000102&csid=101&regdevicecode=x&regdevicename=x");
    };
    const Json::Value vod = stream("mv0101", "");
    EXPECT_EQ(text(vod, "status.code"), "00000");
    EXPECT_EQ(text(vod, "results.0.url").rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_FALSE(text(vod, "results.0.idxurl").empty());
    ASSERT_NE(at(vod, "results.0.ratio"), nullptr);
    // Asks for the stored kind and not for the value, so 1.0 passes and 1 does not. The letter r
    // in hasType() would refuse 1.0 as well.
    EXPECT_EQ(at(vod, "results.0.ratio")->type(), Json::realValue);
    EXPECT_EQ(get(*client_, text(vod, "results.0.url").substr(text(vod, "results.0.url").find('/', 7))).status, 200);

    // The file key is a known one in this and the next call, and the answer is 00002; an unknown
    // key gets 00003. The two cases must stay apart.
    EXPECT_EQ(text(stream("mv0207", ""), "status.code"), "00002") << "withdrawn";
    EXPECT_EQ(text(stream("mv0104", ""), "status.code"), "00002") << "off the shelf";
    EXPECT_EQ(text(stream("nothing", ""), "status.code"), "00003");

    int withoutRatio = 0, withRatio = 0;
    for (const std::string& channel : kLogoTableChannels) {
        const Json::Value live = stream("", channel);
        ASSERT_EQ(text(live, "status.code"), "00000") << channel;
        // A ratio of 0 means the channel names none. Both kinds have to occur among the channels
        // of the logo table, so that the client's handling of each can be tried.
        const double ratio = at(live, "results.0.ratio")->asDouble();
        (ratio > 0 ? withRatio : withoutRatio) += 1;
    }
    EXPECT_GT(withoutRatio, 0);
    EXPECT_GT(withRatio, 0);
}

// -- User lists -------------------------------------------------------------------------------

std::vector<std::string> videoCodes(const Json::Value& answer) {
    // Goes through whatever groups a result has, such as limit and other, and does not name them,
    // so favourites and play records share this function. A video in two groups is listed twice.
    std::vector<std::string> codes;
    for (const Json::Value& result : answer["results"])
        for (const std::string& group : result.getMemberNames())
            for (const Json::Value& v : result[group]["videos"]) codes.push_back(text(v, "videocode"));
    return codes;
}

bool holds(const std::vector<std::string>& codes, const std::string& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

TEST(DemoServiceLists, DeletionsReallyDelete) {
    ServiceProcess service;
    std::string error;
    ASSERT_TRUE(service.start({}, error)) << error;
    auto client = service.client();
    const std::string t = get(*client, "/content/application/getaccesstoken?&grant_type=authorization_code"
                                       "&client_id=vexo-demo&client_secret=demo-secret")
                              .body.substr(13);
    const std::string member = get(*client, "/content/application/getauthtoken?&access_token=" + t + "&usercode=cu000101")
                                   .body.substr(11);
    const std::string trial = get(*client, "/content/application/getauthtoken?&access_token=" + t + "&usercode=cu000102")
                                  .body.substr(11);
    // Asks the service again at each call and keeps nothing, so that before and after are two real
    // answers. The auth token decides whose list it is.
    auto favourites = [&](const std::string& auth) {
        return videoCodes(parse(get(*client, "/content/user/listFavoriteVideo?&access_token=" + t + "&auth_token=" + auth +
                                                 "&usertype=02&devicecode=mobile&start=1&rows=1000")
                                    .body));
    };
    auto records = [&](const std::string& auth) {
        return videoCodes(parse(get(*client, "/content/user/listPlayRecord?&access_token=" + t + "&auth_token=" + auth +
                                                 "&devicecode=mobile&start=1&rows=1000")
                                    .body));
    };

    // Both videos must be there first; otherwise their absence later would prove nothing.
    const std::vector<std::string> before = favourites(member);
    ASSERT_TRUE(holds(before, "mv0201"));
    ASSERT_TRUE(holds(before, "mv0105"));
    const Json::Value deleted = parse(get(*client, "/content/user/delFavoriteVideoList?&access_token=" + t +
                                                       "&auth_token=" + member +
                                                       "&videocode=mv0201&videocode=unknown&videocode=mv0105")
                                          .body);
    EXPECT_EQ(text(deleted, "status.code"), "00000");
    // One call names three videos with an unknown one in the middle. The two known ones are
    // deleted in spite of it, and the results keep the order of the request, so index 1 is the
    // unknown one, marked as not deleted.
    EXPECT_EQ(deleted["numdeleted"].asInt(), 2);
    EXPECT_FALSE(deleted["results"][1]["deleted"].asBool());
    const std::vector<std::string> after = favourites(member);
    EXPECT_FALSE(holds(after, "mv0201"));
    EXPECT_FALSE(holds(after, "mv0105"));
    // Exactly two fewer: nothing else was lost, and neither video was listed a second time.
    EXPECT_EQ(after.size(), before.size() - 2);
    EXPECT_TRUE(holds(favourites(trial), "mv0301")) << "another user's list is untouched";

    ASSERT_TRUE(holds(records(member), "mv0101"));
    get(*client, "/content/user/delPlayRecordList?&access_token=" + t + "&auth_token=" + member + "&videocode=mv0101");
    EXPECT_FALSE(holds(records(member), "mv0101"));
    // Only the named record is gone and the rest stays; a call that cleared the whole list would
    // fail here.
    EXPECT_FALSE(records(member).empty());

    // A user with nothing left gets an empty answer: "rows" 0 and no results.
    const Json::Value none = parse(get(*client, "/content/user/listPlayRecord?&access_token=" + t + "&auth_token=" +
                                                    get(*client, "/content/application/getauthtoken?&access_token=" + t +
                                                                     "&usercode=guest")
                                                        .body.substr(11) +
                                                    "&devicecode=mobile&start=1&rows=1000")
                                       .body);
    EXPECT_EQ(none["rows"].asInt(), 0);
    EXPECT_EQ(none["results"].size(), 0u);
}

// -- Push server ------------------------------------------------------------------------------

TEST_F(DemoService, PushRegistrationChecksTheSignature) {
    const std::string time = "2024-03-15 10:20:30";
    // The signature is the MD5 of signing key, time text and service id, joined in this order with
    // nothing between them. The time has to be the very text that form() sends, or the service
    // would work out another digest.
    const std::string ver = md5("demo-push-signing-key" + time + "vexo-demo");
    auto form = [&](const std::string& csid, const std::string& signature, const std::string& extra) {
        return "channelserviceid=" + csid + "&ver=" + signature + "&time=" + time + extra;
    };
    const Json::Value registered = parse(
        post(*client_, "/push/api/register", form("vexo-demo", ver, "&groupcode=member&opt1=cu000101&format=json&registerid=tok1"))
            .body);
    EXPECT_EQ(text(registered, "status.resultcode"), "000");
    const Json::Value* id = at(registered, "resultlist.0.channeluserid");
    ASSERT_NE(id, nullptr);
    ASSERT_TRUE(id->isIntegral());
    // Kept as text because the later calls send it back as a form field.
    const std::string user = std::to_string(id->asInt64());

    const Json::Value again = parse(post(*client_, "/push/api/register",
                                         form("vexo-demo", ver, "&channeluserid=" + user +
                                                                    "&groupcode=member&format=json&registerid=PUSH_CLOSE"))
                                        .body);
    // This time the id from the first answer was sent along, with another registerid. The service
    // must recognise the device by its channeluserid and give out no second id.
    EXPECT_EQ(text(again, "status.resultcode"), "000");
    EXPECT_EQ(at(again, "resultlist.0.channeluserid")->asInt64(), id->asInt64()) << "a known device keeps its id";

    // Four ways to be refused: signed with another key, a signature one character short (31 of
    // 32), a service id other than the signed one, and a form without a signature at all.
    for (const std::string& bad : {form("vexo-demo", md5("wrong-key" + time + "vexo-demo"), "&registerid=t"),
                                   form("vexo-demo", ver.substr(1), "&registerid=t"),
                                   form("somebody", ver, "&registerid=t"), std::string("registerid=t")}) {
        const Json::Value refused = parse(post(*client_, "/push/api/register", bad).body);
        EXPECT_NE(text(refused, "status.resultcode"), "000") << bad;
        EXPECT_EQ(at(refused, "resultlist.0"), nullptr);
    }

    const Json::Value opened = parse(post(*client_, "/push/api/open",
                                          form("vexo-demo", ver, "&channeluserid=" + user +
                                                                     "&channelpushlogid=p42&format=json"))
                                         .body);
    EXPECT_EQ(text(opened, "status.resultcode"), "000");
    const Json::Value stranger = parse(post(*client_, "/push/api/open",
                                            form("vexo-demo", ver, "&channeluserid=1&channelpushlogid=p42&format=json"))
                                           .body);
    // The signature is good, so the id must be the reason. This relies on the service not giving
    // out 1 as the id of a registered device.
    EXPECT_NE(text(stranger, "status.resultcode"), "000");
    // Registering takes a POST; a GET on the same path is refused by its method.
    EXPECT_EQ(get(*client_, "/push/api/register").status, 405);
}

// -- Request log and faults -------------------------------------------------------------------

TEST(DemoServiceLog, OneLinePerRequestWithTheQueryAsReceived) {
    const std::string log = tempPath("demo-service-requests.log");
    // The name contains the process id, which the system can use again, so a file left by an
    // earlier run is removed before the service starts.
    std::remove(log.c_str());
    ServiceProcess service;
    std::string error;
    ASSERT_TRUE(service.start({"--log", log}, error)) << error;
    auto client = service.client();
    const std::vector<std::string> targets = {
        "/content/application/getaccesstoken?&grant_type=authorization_code&client_id=vexo-demo&client_secret=demo-secret",
        "/account/v1/login/?&servicecode=vexo&useragent=Vexo/2.1.0&account=&password=",
        "/account/v1/login/?&servicecode=vexo&useragent=Vexo/2.1.0&account=member@vexo.tw&password=vexo1234",
        "/content/channel/list?&access_token=abc%2Bdef&devicecode=mobile&sorttype=&start=&rows=100",
        "/content/image/resize?&access_token=x&imagecode=poster%2Fmv0101.png&width=20&height=30",
        "/content/image/resize?&access_token=x&imagecode=poster%2Fnone.png&width=20&height=30",
        "/content/user/delFavoriteVideoList?&access_token=a&auth_token=b&videocode=v1&videocode=v2",
        // Secrets are hidden whole, whatever they hold, also with a raw "&" in them.
        "/account/v1/login/?&servicecode=vexo&useragent=ua&account=me%2B1%40x.tw&password=a%26b%2Bc%2541%F0%9F%98%80",
        "/account/v1/account/create?&servicecode=vexo&useragent=ua&account=raw@x.tw&password=ab&cdef",
        "/account/v1/account/create?&servicecode=vexo&account=raw@x.tw&password=a&b+c%41&useragent=ua",
    };
    // The answers are not looked at, since their statuses appear in the log. Most requests are
    // refused in the body and still count as 200; the unknown picture is the one with 404.
    for (const std::string& t : targets) get(*client, t);
    post(*client, "/push/api/open", "channelserviceid=x");

    // The query must be logged as it came, still percent-encoded, with just tokens, client secret
    // and password replaced by ***. An empty password stays empty. Hiding runs on past a raw "&"
    // up to the next parameter the service knows: "password=a&b+c%41&useragent=ua" becomes
    // "password=***&useragent=ua". For a POST the form is not logged.
    const std::vector<std::string> expected = {
        "GET /content/application/getaccesstoken?&grant_type=authorization_code&client_id=vexo-demo&client_secret=*** 200",
        "GET /account/v1/login/?&servicecode=vexo&useragent=Vexo/2.1.0&account=&password= 200",
        "GET /account/v1/login/?&servicecode=vexo&useragent=Vexo/2.1.0&account=member@vexo.tw&password=*** 200",
        "GET /content/channel/list?&access_token=***&devicecode=mobile&sorttype=&start=&rows=100 200",
        "GET /content/image/resize?&access_token=***&imagecode=poster%2Fmv0101.png&width=20&height=30 200",
        "GET /content/image/resize?&access_token=***&imagecode=poster%2Fnone.png&width=20&height=30 404",
        "GET /content/user/delFavoriteVideoList?&access_token=***&auth_token=***&videocode=v1&videocode=v2 200",
        "GET /account/v1/login/?&servicecode=vexo&useragent=ua&account=me%2B1%40x.tw&password=*** 200",
        "GET /account/v1/account/create?&servicecode=vexo&useragent=ua&account=raw@x.tw&password=*** 200",
        "GET /account/v1/account/create?&servicecode=vexo&account=raw@x.tw&password=***&useragent=ua 200",
        "POST /push/api/open 200",
    };
    // A line is written once its answer has gone out, which can be just after the client
    // has read it: wait a bounded number of rounds for the last one.
    std::vector<std::string> lines;
    // At most 500 rounds of 10 ms, about five seconds. The file is read again in full each round,
    // and the pause is skipped once enough lines are there.
    for (int round = 0; round < 500 && lines.size() < expected.size(); ++round) {
        lines = readLines(log);
        if (lines.size() < expected.size()) usleep(10000);
    }
    // Each request comes on a connection of its own, served by any of the service's
    // threads: one line can overtake the one before it.
    std::vector<std::string> sortedLines = lines, sortedExpected = expected;
    // Sorting gives up the order but keeps duplicates, so a request logged twice still makes the
    // two lists differ.
    std::sort(sortedLines.begin(), sortedLines.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sortedLines, sortedExpected);
    // EXPECT_EQ above does not end the test, so this still tells whether a secret was written when
    // the lines differ.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("demo-secret"), std::string::npos);
        EXPECT_EQ(line.find("vexo1234"), std::string::npos);
    }
    std::remove(log.c_str());
}

TEST(DemoServiceFaults, FaultSwitchesBreakAnswersOnARunningService) {
    const std::string log = tempPath("demo-service-faults.log");
    std::remove(log.c_str());
    ServiceProcess service;
    std::string error;
    // The value of http500 is a part of the path: shelfCategory hits the list of shelf categories
    // and leaves the channel list alone.
    ASSERT_TRUE(service.start({"--log", log, "--fault", "http500=shelfCategory"}, error)) << error;
    auto client = service.client();
    const std::string t = get(*client, "/content/application/getaccesstoken?&grant_type=authorization_code"
                                       "&client_id=vexo-demo&client_secret=demo-secret")
                              .body.substr(13);
    const std::string shelves = "/content/shelfCategory/list?&access_token=" + t;
    const std::string channels = "/content/channel/list?&access_token=" + t + "&devicecode=mobile&sorttype=&start=&rows=100";
    const std::string poster = "/content/image/resize?&imagecode=poster%2Fmv0101.png&width=20&height=30";
    const std::string token = "/content/application/getaccesstoken?&grant_type=authorization_code&client_id=vexo-demo"
                              "&client_secret=demo-secret";

    EXPECT_EQ(get(*client, shelves).status, 500);
    EXPECT_EQ(get(*client, channels).status, 200);

    // One call can set several switches. An empty value clears http500 while malformed starts to
    // hit another path.
    ASSERT_EQ(post(*client, "/admin/fault?http500=&malformed=channel/list", "").status, 200);
    EXPECT_EQ(get(*client, shelves).status, 200);
    const Answer broken = get(*client, channels);
    EXPECT_EQ(broken.status, 200);
    // Starts as true, so that the false expected below can only come from the parser.
    bool ok = true;
    parse(broken.body, &ok);
    EXPECT_FALSE(ok) << "a malformed JSON answer does not parse";

    ASSERT_EQ(post(*client, "/admin/fault?malformed=all", "").status, 200);
    const Answer page = get(*client, poster);
    EXPECT_EQ(page.status, 200);
    // An empty format is how decodePicture() reports a body that is not a picture. The status was
    // still 200, so the status alone does not show this fault.
    EXPECT_EQ(decodePicture(page.body).format, "") << "a malformed picture is a text page";
    EXPECT_EQ(get(*client, token).body.find("access_token="), std::string::npos);

    // With a rate of 1 the next answer is certain to break off, so the test does not depend on
    // chance; get() reports that as status -1. The next switch call must still be answered 200, so
    // the faults must leave the admin calls alone.
    ASSERT_EQ(post(*client, "/admin/fault?malformed=&failure-rate=1", "").status, 200);
    EXPECT_EQ(get(*client, channels).status, -1) << "the transfer breaks off";
    ASSERT_EQ(post(*client, "/admin/fault?failure-rate=0&latency=5", "").status, 200);
    EXPECT_EQ(get(*client, channels).status, 200);

    const Json::Value switches = parse(get(*client, "/admin/fault").body);
    EXPECT_EQ(switches["latency"].asInt(), 5);
    EXPECT_EQ(switches["failure-rate"].asDouble(), 0.0);
    // An unknown switch and a rate above 1 are both refused, with 400.
    EXPECT_EQ(post(*client, "/admin/fault?speed=3", "").status, 400);
    EXPECT_EQ(post(*client, "/admin/fault?failure-rate=2", "").status, 400);

    std::vector<std::string> lines;
    // The refused call with failure-rate=2 is the last request and serves as the end mark in the
    // log: once its line is last, the earlier ones are expected to be there. A request added after
    // it would make this loop run through all its rounds, at least one second in all.
    for (int round = 0; round < 500 && (lines.empty() || lines.back().find("failure-rate=2") == std::string::npos); ++round) {
        lines = readLines(log);
        usleep(2000);
    }
    bool dropLogged = false;
    // The status is the last field of a line, so the last four characters are compared with "
    // 000". The length is tested first to keep the start of substr() from wrapping below zero.
    for (const std::string& line : lines) dropLogged = dropLogged || (line.find("channel/list") != std::string::npos &&
                                                                      line.size() > 4 && line.substr(line.size() - 4) == " 000");
    EXPECT_TRUE(dropLogged) << "an answer that broke off is logged with status 000";
    std::remove(log.c_str());
}

TEST(DemoServiceFaults, AnHttp500OnATokenCallGrantsNothingAndUsesNothingUp) {
    ServiceProcess service;
    std::string error;
    ASSERT_TRUE(service.start({"--fault", "token-expiry=2"}, error)) << error;
    auto client = service.client();
    const std::string t = get(*client, "/content/application/getaccesstoken?&grant_type=authorization_code"
                                       "&client_id=vexo-demo&client_secret=demo-secret")
                              .body.substr(13);
    const std::string stream = "/content/streaming/queryurl?&access_token=" + t +
                               "&devicecode=mobile&protocol=http&mediatype=&filekey=&channelcode=ch000001"
                               "&urltype=channel&bitrate=mobileSmil&cuid=cu000105&csid=105"
                               "&regdevicecode=x&regdevicename=x";

    ASSERT_EQ(post(*client, "/admin/fault?http500=getauthtoken", "").status, 200);
    // Three refusals, one more than the limit of 2. If they counted as uses, the access token
    // would be finished after this loop.
    for (int i = 0; i < 3; ++i) {
        const Answer refused = get(*client, "/content/application/getauthtoken?&access_token=" + t + "&usercode=cu000105");
        EXPECT_EQ(refused.status, 500);
        EXPECT_EQ(refused.body.find("auth_token="), std::string::npos);
    }
    ASSERT_EQ(post(*client, "/admin/fault?http500=", "").status, 200);
    // Three refused calls left the access token's two uses, and no session for the user.
    EXPECT_EQ(text(parse(get(*client, stream).body), "status.code"), "EA002") << "no auth token was granted";
    // The stream call above is the access token's first use at most, and this is the second, so it
    // still fits the limit of 2.
    const Answer granted = get(*client, "/content/application/getauthtoken?&access_token=" + t + "&usercode=cu000105");
    EXPECT_EQ(granted.body.rfind("auth_token=", 0), 0u) << "the access token was not used up by the refusals";
}

TEST(DemoServiceStart, APortAnotherServiceListensOnIsRefused) {
    ServiceProcess first;
    std::string error;
    ASSERT_TRUE(first.start({}, error)) << error;
    // Sharing the port would hand the second one half of the first one's clients.
    const testproc::CommandResult run = testproc::runCommand(
        {ServiceProcess::binary(), "--port", std::to_string(first.port())}, std::chrono::seconds(30));
    // The second service must end by itself: a timeout would mean that it is up and running on the
    // same port. It has to fail with a message naming the port, without having announced that it
    // listens.
    EXPECT_FALSE(run.timedOut) << run.message;
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("cannot listen on 127.0.0.1:" + std::to_string(first.port())), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("listening on"), std::string::npos) << run.output;
    // A new connection to the first service, made after the second has given up, shows that the
    // attempt did not disturb it.
    const Answer alive = get(*first.client(), "/config/type.conf");
    EXPECT_EQ(alive.status, 200);
}

TEST(DemoServiceStart, ABrokenCatalogueStopsStartUpWithAMessageNamingIt) {
    const std::string dir = tempPath("demo-service-broken-catalog");
    // Starts from an empty folder, so that the file written next is the whole catalogue even when
    // an earlier run left something there.
    std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the service starts. Its single category has a code and nothing else.
    std::ofstream(dir + "/categories.json") << "{\"videoCategories\": [{\"code\": \"drama\"}]}";
    // A service that starts all the same is stopped after a bounded wait.
    const testproc::CommandResult run =
        testproc::runCommand({ServiceProcess::binary(), "--port", "0", "--catalog", dir}, std::chrono::seconds(30));
    const std::string& output = run.output;
    EXPECT_FALSE(run.timedOut) << run.message;
    EXPECT_NE(run.status, 0);
    // The name of the file ties the failure to the catalogue; a non-zero exit alone could have
    // another cause.
    EXPECT_NE(output.find("categories.json"), std::string::npos) << output;
    EXPECT_EQ(output.find("listening on"), std::string::npos) << output;
    std::system(("rm -rf " + dir).c_str());
}

}  // namespace
