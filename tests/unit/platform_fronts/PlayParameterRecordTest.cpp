// The play-parameter record: members, JSON types and the edge cases of live and
// catalogue records, read back from the styled text the host receives.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Classes/net/FUtils.h"
#include "Classes/platform/PlayParameterRecord.h"

namespace {

using Record = PlayParameterRecord;

// Kinds a JSON value of the record can have here. Number accepts whole and fractional values,
// Integer refuses anything stored as a real, and GuideObject is an object whose members are all
// arrays of texts.
enum class Type { Text, Number, Integer, Boolean, TextArray, GuideObject };

// Every member of each kind with its JSON type.
const std::map<std::string, Type>& commonMembers() {
    // This table is an exact list, not a minimum: expectExactMembers fails for a member that is
    // absent here as well as for one that is absent from the record. A new member of the record
    // therefore has to be entered here with its type.
    static const std::map<std::string, Type> members = {
        {"AccessToken", Type::Text},       {"AuthToken", Type::Text},         {"ApiDeviceCode", Type::Text},
        {"ApiDeviceName", Type::Text},     {"MacAddress", Type::Text},        {"Cuid", Type::Text},
        {"Csid", Type::Text},              {"Protocol", Type::Text},          {"Biterate", Type::Text},
        {"FileType", Type::Text},          {"Url", Type::Text},               {"LinkType", Type::Text},
        {"VideoCode", Type::Text},         {"VideoName", Type::Text},         {"ChannelCode", Type::Text},
        {"Ratio", Type::Number},           {"VideoCount", Type::Integer},     {"ScaleView", Type::Boolean},
        {"OpenVodButton", Type::Boolean},  {"VideoFileCode", Type::TextArray}, {"VideoFileTitle", Type::TextArray},
        {"ChannelNameArray", Type::TextArray}, {"ChannelCodeArray", Type::TextArray},
    };
    return members;
}

// A live record is the common set plus five members, so a copy of the table is extended and the
// catalogue expectations stay unchanged. A live-only member in a catalogue record fails the exact
// comparison.
std::map<std::string, Type> liveMembers() {
    std::map<std::string, Type> members = commonMembers();
    members["ChannelProgram"] = Type::GuideObject;
    members["ChannelProgramStartTime"] = Type::GuideObject;
    members["ChannelProgramEndTime"] = Type::GuideObject;
    members["VideoType"] = Type::Integer;
    members["Service"] = Type::Integer;
    return members;
}

// An empty array passes, so the number of entries has to be checked separately through texts().
bool isTextArray(const Json::Value& v) {
    if (!v.isArray()) return false;
    for (const Json::Value& item : v) {
        if (!item.isString()) return false;
    }
    return true;
}

// JsonCpp answers isInt() for a real with a whole value too, so 3.0 would count as an integer.
// Integer therefore also looks at the stored type, while Number deliberately takes both forms,
// because a ratio may be written either way.
bool hasType(const Json::Value& v, Type type) {
    switch (type) {
        case Type::Text: return v.isString();
        case Type::Number: return v.isDouble() || v.isInt();
        case Type::Integer: return v.isInt() && v.type() != Json::realValue;
        case Type::Boolean: return v.isBool();
        case Type::TextArray: return isTextArray(v);
        case Type::GuideObject: {
            if (!v.isObject()) return false;
            // The keys are not judged here, since they are channel codes and vary with the data.
            // The tests compare them by name.
            for (const std::string& key : v.getMemberNames()) {
                if (!isTextArray(v[key])) return false;
            }
            return true;
        }
    }
    return false;
}

// The record as the host gets it: parsed back from its text.
Json::Value parsed(const Record& record) {
    Json::Value root;
    // EXPECT is used because ASSERT cannot return from a function with a result. A text that does
    // not parse is recorded as a failure and the test goes on with whatever root then holds.
    EXPECT_TRUE(FUtils::JSON::parseText(record.toStyledString(), root));
    return root;
}

// Works in two directions: the loop finds members that are missing or have the wrong type, and the
// comparison of names at the end finds members that should not be there.
void expectExactMembers(const Json::Value& root, const std::map<std::string, Type>& members) {
    // A failed ASSERT leaves only this helper, so the calling test still runs its own checks
    // afterwards.
    ASSERT_TRUE(root.isObject());
    std::vector<std::string> expected;
    for (const auto& [key, type] : members) {
        expected.push_back(key);
        EXPECT_TRUE(root.isMember(key) && hasType(root[key], type)) << key << " in " << root.toStyledString();
    }
    // The vectors can be compared directly because both are in byte order: the map iterates its
    // keys that way and JsonCpp returns member names sorted the same way.
    EXPECT_EQ(root.getMemberNames(), expected);
}

// asString() also turns numbers into text, so this shows content and not type. Call
// expectExactMembers first where the type matters. A null value has no items and gives an empty
// vector.
std::vector<std::string> texts(const Json::Value& array) {
    std::vector<std::string> out;
    for (const Json::Value& item : array) out.push_back(item.asString());
    return out;
}

// Takes the record by value, so the setters change a copy and a caller can chain further setters
// on the result. It leaves video, channel, ratio and lists alone, which lets the tests see what a
// record holds for them when they are not set.
Record filledCommon(Record record) {
    record.setTokens("access-1", "auth-1")
        .setDevice("mobile", "2|Android Phone", "00:11:22:33:44:55")
        .setUser("cu01", "1234")
        .setStream("http", "mobileSmil", "http://127.0.0.1/stream.m3u8");
    return record;
}

}  // namespace

TEST(PlayParameterRecord, CatalogueRecordHasExactlyItsMembersWithTheirValues) {
    Record record = filledCommon(Record::catalogue())
                        .setVideo("v100", "劇集 第1集")
                        .setRatio(1.78)
                        .setVideoCount(3)
                        .setScaleView(true)
                        .setOpenVodButton(true)
                        .setPlaylist({{"v100", "第1集"}, {"v101", "第2集"}, {"v102", "第3集"}})
                        .setChannels({{"ch1", "新聞台", {}}, {"ch2", "電影台", {}}});
    Json::Value root = parsed(record);
    expectExactMembers(root, commonMembers());

    EXPECT_EQ(root["AccessToken"].asString(), "access-1");
    EXPECT_EQ(root["AuthToken"].asString(), "auth-1");
    EXPECT_EQ(root["ApiDeviceCode"].asString(), "mobile");
    // The device name is percent-encoded in the record: "|" becomes %7C and the space becomes %20,
    // not "+".
    EXPECT_EQ(root["ApiDeviceName"].asString(), "2%7CAndroid%20Phone");
    // The address itself must not appear in the record, only its MD5 digest.
    EXPECT_EQ(root["MacAddress"].asString(), FUtils::Codec::md5("00:11:22:33:44:55"));
    EXPECT_EQ(root["Cuid"].asString(), "cu01");
    EXPECT_EQ(root["Csid"].asString(), "1234");
    EXPECT_EQ(root["Protocol"].asString(), "http");
    EXPECT_EQ(root["Biterate"].asString(), "mobileSmil");
    EXPECT_EQ(root["FileType"].asString(), "01");
    EXPECT_EQ(root["Url"].asString(), "http://127.0.0.1/stream.m3u8");
    EXPECT_EQ(root["LinkType"].asString(), "vod");
    EXPECT_EQ(root["VideoCode"].asString(), "v100");
    EXPECT_EQ(root["VideoName"].asString(), "劇集 第1集");
    // No setChannel call was made, yet the member is present with an empty text rather than left
    // out.
    EXPECT_EQ(root["ChannelCode"].asString(), "");
    EXPECT_DOUBLE_EQ(root["Ratio"].asDouble(), 1.78);
    EXPECT_EQ(root["VideoCount"].asInt(), 3);
    EXPECT_TRUE(root["ScaleView"].asBool());
    EXPECT_TRUE(root["OpenVodButton"].asBool());
    // The playlist has three videos but four entries are expected, because the record closes both
    // file lists with an empty one. Codes and titles stay parallel, so index 1 is "v101" in one
    // and "第2集" in the other.
    EXPECT_EQ(texts(root["VideoFileCode"]), (std::vector<std::string>{"v100", "v101", "v102", ""}));
    EXPECT_EQ(texts(root["VideoFileTitle"]), (std::vector<std::string>{"第1集", "第2集", "第3集", ""}));
    // Catalogue records list the channels as given, without an extra entry.
    EXPECT_EQ(texts(root["ChannelNameArray"]), (std::vector<std::string>{"新聞台", "電影台"}));
    EXPECT_EQ(texts(root["ChannelCodeArray"]), (std::vector<std::string>{"ch1", "ch2"}));
}

// With no playlist only the closing empty entry is left in the file lists. The single empty
// channel entry comes from the one default channel passed in.
TEST(PlayParameterRecord, SingleCatalogueVideoWithoutPlaylistHasOneEmptyEntry) {
    Json::Value root = parsed(filledCommon(Record::catalogue()).setVideo("v1", "電影").setChannels({{}}));
    expectExactMembers(root, commonMembers());
    EXPECT_EQ(texts(root["VideoFileCode"]), std::vector<std::string>{""});
    EXPECT_EQ(texts(root["VideoFileTitle"]), std::vector<std::string>{""});
    EXPECT_EQ(texts(root["ChannelNameArray"]), std::vector<std::string>{""});
    EXPECT_EQ(texts(root["ChannelCodeArray"]), std::vector<std::string>{""});
    EXPECT_EQ(root["VideoCount"].asInt(), 0);
    EXPECT_FALSE(root["ScaleView"].asBool());
    EXPECT_FALSE(root["OpenVodButton"].asBool());
}

// The second channel has no programmes on purpose, so one record shows both a filled and an empty
// guide.
TEST(PlayParameterRecord, LiveRecordCarriesTheChannelsAndTheirGuide) {
    Record record = filledCommon(Record::live())
                        .setChannel("ch2", "電影台")
                        .setRatio(1.5)
                        .setPlaylist({{"f1", "片段"}})
                        .setChannels({{"ch1", "新聞台", {{"06:00:00", "07:30:00", "早安新聞"}, {"07:30:00", "08:00:00", "氣象"}}},
                                      {"ch2", "電影台", {}}});
    Json::Value root = parsed(record);
    expectExactMembers(root, liveMembers());

    EXPECT_EQ(root["LinkType"].asString(), "channel");
    EXPECT_EQ(root["VideoCode"].asString(), "");
    // In a live record the channel's name serves as the video name, while VideoCode stays empty.
    EXPECT_EQ(root["VideoName"].asString(), "電影台");
    EXPECT_EQ(root["ChannelCode"].asString(), "ch2");
    EXPECT_DOUBLE_EQ(root["Ratio"].asDouble(), 1.5);
    EXPECT_EQ(root["VideoCount"].asInt(), 0);
    EXPECT_FALSE(root["ScaleView"].asBool());
    EXPECT_FALSE(root["OpenVodButton"].asBool());
    // Nothing in this test sets these two, so -1 and 0 are what a live record starts with.
    EXPECT_EQ(root["VideoType"].asInt(), -1);
    EXPECT_EQ(root["Service"].asInt(), 0);
    EXPECT_EQ(texts(root["VideoFileCode"]), (std::vector<std::string>{"f1", ""}));
    EXPECT_EQ(texts(root["ChannelNameArray"]), (std::vector<std::string>{"新聞台", "電影台"}));
    EXPECT_EQ(texts(root["ChannelCodeArray"]), (std::vector<std::string>{"ch1", "ch2"}));

    EXPECT_EQ(root["ChannelProgram"].getMemberNames(), (std::vector<std::string>{"ch1", "ch2"}));
    // The shown text joins the start time without its seconds and the title: "06:00:00" and "早安新聞"
    // give "06:00 早安新聞". The start and end lists keep the full times, and one index means the same
    // programme in all three.
    EXPECT_EQ(texts(root["ChannelProgram"]["ch1"]), (std::vector<std::string>{"06:00 早安新聞", "07:30 氣象"}));
    EXPECT_EQ(texts(root["ChannelProgramStartTime"]["ch1"]), (std::vector<std::string>{"06:00:00", "07:30:00"}));
    EXPECT_EQ(texts(root["ChannelProgramEndTime"]["ch1"]), (std::vector<std::string>{"07:30:00", "08:00:00"}));
    // A channel without programmes gets one empty entry in each guide object.
    for (const char* guide : {"ChannelProgram", "ChannelProgramStartTime", "ChannelProgramEndTime"}) {
        EXPECT_EQ(texts(root[guide]["ch2"]), std::vector<std::string>{""}) << guide;
    }
}

TEST(PlayParameterRecord, LiveRecordWithoutChannelsHasEmptyEntriesAndTheEmptyKey) {
    Json::Value root = parsed(filledCommon(Record::live()).setChannel("", ""));
    expectExactMembers(root, liveMembers());
    EXPECT_EQ(texts(root["ChannelNameArray"]), std::vector<std::string>{""});
    EXPECT_EQ(texts(root["ChannelCodeArray"]), std::vector<std::string>{""});
    EXPECT_EQ(texts(root["VideoFileCode"]), std::vector<std::string>{""});
    for (const char* guide : {"ChannelProgram", "ChannelProgramStartTime", "ChannelProgramEndTime"}) {
        // The names are read before the lookup below, because operator[] on a non-const
        // Json::Value adds a missing key and would make this check pass by itself.
        EXPECT_EQ(root[guide].getMemberNames(), std::vector<std::string>{""}) << guide;
        EXPECT_EQ(texts(root[guide][""]), std::vector<std::string>{""}) << guide;
    }
}

// Only live records replace the ratio. Zero, negative and NaN all become 1.33 there, whereas a
// catalogue record keeps -1.0 as given and reads back 0.0 for NaN, which JSON has no number for.
TEST(PlayParameterRecord, LiveRatioThatIsNotAboveZeroBecomesTheDefault) {
    struct Case {
        double given;
        double live;
        double catalogue;
    };
    const Case cases[] = {
        {0.0, 1.33, 0.0},
        {-1.0, 1.33, -1.0},
        {std::nan(""), 1.33, 0.0},
        {1.78, 1.78, 1.78},
    };
    for (const Case& c : cases) {
        Json::Value live = parsed(filledCommon(Record::live()).setRatio(c.given));
        Json::Value vod = parsed(filledCommon(Record::catalogue()).setRatio(c.given));
        // Asserted first because asDouble() fails hard on a value that is not convertible, such as
        // a text.
        ASSERT_TRUE(live["Ratio"].isDouble() || live["Ratio"].isInt());
        EXPECT_DOUBLE_EQ(live["Ratio"].asDouble(), c.live) << c.given;
        EXPECT_DOUBLE_EQ(vod["Ratio"].asDouble(), c.catalogue) << c.given;
    }
}

TEST(PlayParameterRecord, TextIsStyledUtf8WithMembersInByteOrder) {
    Record record = filledCommon(Record::catalogue()).setVideo("v1", "電影");
    std::string text = record.toStyledString();
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.find("\"VideoName\" : \"電影\""), std::string::npos) << "titles stay UTF-8";
    // Equality in JsonCpp includes the value type, so the text must bring back integers as
    // integers and reals as reals.
    EXPECT_EQ(parsed(record), record.toJson());
    // Fixes the layout itself: a tab for indentation, " : " between name and value, one member per
    // line.
    EXPECT_NE(text.find("\n\t\"AccessToken\" : \"access-1\",\n"), std::string::npos) << text;
    // Byte order: "ApiDeviceCode" before "AuthToken", "VideoCount" before "VideoFileCode".
    EXPECT_LT(text.find("\"ApiDeviceCode\""), text.find("\"AuthToken\""));
    EXPECT_LT(text.find("\"VideoCount\""), text.find("\"VideoFileCode\""));
}
