// Every scalar field of every record is read from its own key with strict typing: a value
// of the field's type is taken, any other gives the field's empty value, and no other
// field moves.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/data/Category.h"
#include "Classes/data/DataCategoryList.h"
#include "Classes/data/DataChannelList.h"
#include "Classes/data/DataNowPlaying.h"
#include "Classes/data/EpgShow.h"
#include "Classes/data/Image.h"
#include "Classes/data/NowPlaying.h"
#include "Classes/data/ShelfItem.h"
#include "Classes/data/SingleChannel.h"
#include "Classes/data/UserInfo.h"
#include "Classes/data/VideoCategory.h"
#include "Classes/data/VideoEpisode.h"
#include "Classes/data/VideoFile.h"
#include "Classes/data/VideoItem.h"
#include "Classes/data/VideoTag.h"
#include "RecordTestSupport.h"

using records_test::json;

namespace {

// Drives table-based checks of how records read JSON. A table lists a record's fields as a path, a
// kind and a getter; checkFields crosses it with kSamples, builds an object holding just one
// sample at one path, reads it into a new record and compares the getters' texts with the expected
// ones. Values are compared as text through the str overloads, so fields of different C++ types
// fit in one table. The tests at the end supply the tables; derived members and rules that depend
// on several list elements or on an earlier read are not covered by them.
enum class Kind { Text, Int, Float, Bool };

template <class R>
struct Field {
    const char* path;  // "/"-separated; a segment "0" is the first array element
    Kind kind;
    // Returns the member as text, which lets one vector hold getters for strings, ints, floats and
    // bools of the same record.
    std::function<std::string(const R&)> get;
};

std::string str(const std::string& s) { return s; }
std::string str(int i) { return std::to_string(i); }
// Streaming drops trailing zeros, so 4.0 gives "4" as kSamples expects; std::to_string would give
// "4.000000".
std::string str(float f) {
    std::ostringstream out;
    out << f;
    return out.str();
}
// The member's exact type picks the overload. A char pointer would land here too, because pointer
// to bool beats the conversion to std::string.
std::string str(bool b) { return b ? "true" : "false"; }

struct Sample {
    const char* json;
    std::optional<Kind> takenBy;  // the one field kind that accepts it
    const char* read;             // what that field then holds
};

// Numbers, booleans and look-alike texts are separate samples: "12" in quotes belongs to Text,
// bare 12 to Int alone, and 4.0 to Float alone although it is whole. So a Float field given 12
// must stay empty, and so must an Int field given 4.0.
const Sample kSamples[] = {
    {R"("abc")", Kind::Text, "abc"},
    {R"("12")", Kind::Text, "12"},
    {R"("true")", Kind::Text, "true"},
    {R"("4.5")", Kind::Text, "4.5"},
    {"12", Kind::Int, "12"},
    {"-3", Kind::Int, "-3"},
    {"4.0", Kind::Float, "4"},
    {"4.5", Kind::Float, "4.5"},
    {"true", Kind::Bool, "true"},
    {"null", std::nullopt, ""},
    {"{}", std::nullopt, ""},
    {R"({"a":"b"})", std::nullopt, ""},
    {"[]", std::nullopt, ""},
    {R"(["abc"])", std::nullopt, ""},
};

// Builds the nesting that a path describes: "images/0/imagecode" becomes
// {"images":[{"imagecode":value}]}. Members made on the way start as null and turn into an array
// or object at the next step.
Json::Value objectWith(const std::string& path, const Json::Value& value) {
    Json::Value root(Json::objectValue);
    Json::Value* at = &root;
    std::stringstream segments(path);
    std::string segment;
    while (std::getline(segments, segment, '/')) {
        // Only the exact segment "0" selects an array element; any other segment, even "1",
        // becomes an object key.
        if (segment == "0")
            at = &(*at)[0];
        else
            at = &(*at)[segment];
    }
    *at = value;
    return root;
}

template <class R>
void checkFields(const char* record, const std::vector<Field<R>>& fields) {
    // The expected empty values come from a default-constructed record, so a member whose default
    // is not zero needs no special case.
    const R empty;
    for (const Field<R>& field : fields) {
        for (const Sample& sample : kSamples) {
            SCOPED_TRACE(std::string(record) + "." + field.path + " = " + sample.json);
            // A new record for each sample keeps values from an earlier sample out of the
            // comparison.
            R r;
            r.setData(objectWith(field.path, json(sample.json)));
            // An empty optional equals no kind, so null, objects and arrays are expected to be
            // refused by every field.
            const bool taken = sample.takenBy == field.kind;
            EXPECT_EQ(field.get(r), taken ? std::string(sample.read) : field.get(empty));
            for (const Field<R>& other : fields) {
                // Rows are told apart by address, not by path. Only members listed in the table
                // are watched for unwanted changes.
                if (&other != &field) {
                    EXPECT_EQ(other.get(r), other.get(empty)) << other.path;
                }
            }
        }
    }
}

// The member name is also the JSON key, so this form suits only top-level keys spelled like the
// member. Use AT for nested or differently spelled keys.
#define TEXT(R, f) Field<R>{#f, Kind::Text, [](const R& r) { return str(r.f); }}
#define INT(R, f) Field<R>{#f, Kind::Int, [](const R& r) { return str(r.f); }}
#define AT(R, path, kind, f) Field<R>{path, Kind::kind, [](const R& r) { return str(r.f); }}

}  // namespace

TEST(RecordFields, SmallRecords) {
    checkFields<Image>("Image", {TEXT(Image, imagecode), TEXT(Image, imagename), TEXT(Image, imagetype)});
    checkFields<VideoTag>("VideoTag", {TEXT(VideoTag, tagcode), TEXT(VideoTag, tagname)});
    checkFields<VideoCategory>("VideoCategory",
                               {TEXT(VideoCategory, categorycode), TEXT(VideoCategory, categoryname)});
    checkFields<Category>("Category", {TEXT(Category, categorycode), TEXT(Category, categoryname)});
    checkFields<DataCategoryList>(
        "DataCategoryList", {TEXT(DataCategoryList, categorycode), TEXT(DataCategoryList, categoryname)});
    checkFields<VideoFile>("VideoFile",
                           {TEXT(VideoFile, filekey), TEXT(VideoFile, filename), TEXT(VideoFile, filetype),
                            INT(VideoFile, filesize), INT(VideoFile, filelength), TEXT(VideoFile, videocode)});
}

TEST(RecordFields, VideoItem) {
    checkFields<VideoItem>(
        "VideoItem",
        {INT(VideoItem, ordernum), TEXT(VideoItem, videocode), TEXT(VideoItem, videoname),
         TEXT(VideoItem, subtitle), TEXT(VideoItem, originalname), TEXT(VideoItem, language),
         TEXT(VideoItem, publishdate), TEXT(VideoItem, onshelftime), TEXT(VideoItem, offshelftime),
         TEXT(VideoItem, buildtime), TEXT(VideoItem, updatetime), TEXT(VideoItem, playrecord),
         TEXT(VideoItem, publisher), TEXT(VideoItem, classification),
         AT(VideoItem, "averageRank", Float, averageRank), AT(VideoItem, "freecontent", Bool, freecontent)});
}

TEST(RecordFields, EpisodeShelfAndChannel) {
    checkFields<VideoEpisode>("VideoEpisode",
                              {TEXT(VideoEpisode, episodecode), TEXT(VideoEpisode, episodename),
                               TEXT(VideoEpisode, groupname), INT(VideoEpisode, videocount)});
    checkFields<ShelfItem>("ShelfItem", {TEXT(ShelfItem, shelfcode), TEXT(ShelfItem, shelfname),
                                         TEXT(ShelfItem, onshelftime), TEXT(ShelfItem, offshelftime)});
    checkFields<SingleChannel>(
        "SingleChannel",
        {INT(SingleChannel, ordernum), TEXT(SingleChannel, channelcode), TEXT(SingleChannel, channelname),
         TEXT(SingleChannel, channeltype), TEXT(SingleChannel, offshelftime),
         TEXT(SingleChannel, onshelftime), TEXT(SingleChannel, signalcode)});
    // The imagecode member sits directly in the record but is read from the first element of
    // images, hence the explicit path.
    checkFields<DataChannelList>("DataChannelList",
                                 {TEXT(DataChannelList, channelcode), TEXT(DataChannelList, channelname),
                                  TEXT(DataChannelList, channeltype),
                                  AT(DataChannelList, "images/0/imagecode", Text, imagecode)});
    checkFields<DataNowPlaying>("DataNowPlaying", {TEXT(DataNowPlaying, channelname)});
}

TEST(RecordFields, GuideRecords) {
    checkFields<EpgShow>("EpgShow", {TEXT(EpgShow, name), TEXT(EpgShow, intro), TEXT(EpgShow, starttime),
                                     TEXT(EpgShow, endtime), TEXT(EpgShow, fileKey)});
    checkFields<NowPlaying>("NowPlaying",
                            {TEXT(NowPlaying, epgtime), AT(NowPlaying, "epgs/0/name", Text, name),
                             AT(NowPlaying, "epgs/0/intro", Text, intro),
                             AT(NowPlaying, "epgs/0/starttime", Text, starttime),
                             AT(NowPlaying, "epgs/0/endtime", Text, endtime)});
}

TEST(RecordFields, UserInfo) {
    // The member iCsId is read from the key csid. Members derived from these keys, such as
    // iUserPrivilege, are not in the table; RecordParse checks them.
    checkFields<UserInfo>("UserInfo", {AT(UserInfo, "service/csid", Int, iCsId),
                                       AT(UserInfo, "service/userprivilege", Text, userprivilege),
                                       AT(UserInfo, "user/accounttype", Text, accounttype),
                                       AT(UserInfo, "user/email", Text, email),
                                       AT(UserInfo, "device/devicecode", Text, devicecode),
                                       AT(UserInfo, "device/deviceid", Int, deviceid),
                                       AT(UserInfo, "service/validtime", Text, validtime)});
}
