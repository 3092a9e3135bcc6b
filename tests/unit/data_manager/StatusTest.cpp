// The status rules every handler applies before it files anything: failed calls pass
// through, a refused token or a missing code is a data error, an empty page is not
// cached, and any other code is parsed. One table of every handler, each with a marker
// that a stored answer would overwrite.

#include "DataManagerFixture.h"

#include <functional>
#include <vector>

using namespace data_manager_test;

namespace {

using Handler = API_STATE_TOKEN_DEF (DataManager::*)(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&);

// The value picks which suites a row joins and what they expect. Content, RefusalOnly and Stream
// rows enter ContentHandler, which branches on the last two for their different outcomes. Config
// rows enter ConfigHandler, and None rows get no status tests of their own.
enum class Status {
    None,         // no status check: account service, tokens, channel list
    Content,      // text code required; "EA001" refused; anything else accepted
    RefusalOnly,  // only "EA001" is refused (now playing)
    Stream,       // only "00000" accepted
    Config,       // remote files: any failure is a data error
};

// This text must not turn up in a fixture at a place the predicates look at, or a stored good
// answer would still pass for the marker. The two delete rows also pass it as their tag, so a
// successful delete removes the marked video and the marker goes with it.
constexpr char kMark[] = "MARK";

// One row of the table. Its two functions must agree: `marked` is true straight after `mark`, and
// false once the handler has stored the good answer from `fixture`. A row that breaks either rule
// fails in FilesItsGoodAnswer or in run().
struct HandlerCase {
    const char* name;
    Handler handler;
    // Passed as the handler's third argument. Where a row keeps its marker in a map, the map key
    // in `mark` and `marked` is this same text, so the three change together.
    const char* tag;
    const char* fixture;
    Status status;
    bool paged;  // an answer with "rows" 0 is not cached
    // Called again before each handler call, so it has to overwrite and not append: a second call
    // must leave exactly the same marked state as the first. It may also set up other data the row
    // wants in place.
    std::function<void(DataManager&)> mark;
    // Takes a const DataManager, so looking for the marker cannot change what is being checked.
    std::function<bool(const DataManager&)> marked;
};

// Sets nothing but the code of a single video, which is all isMarked() compares.
ListVideo markedList() {
    ListVideo list;
    list.items.emplace_back();
    list.items.back().videocode = kMark;
    return list;
}

// The size is checked as well as the code because a good answer may leave the marked video in
// place. Favourites are added to the existing list, so the two videos of favourites.json make
// three with the marked one, and the size alone shows that something was stored.
bool isMarked(const ListVideo& list) { return list.items.size() == 1 && list.items[0].videocode == kMark; }

// Looks up without inserting, which the maps' operator[] can't do and which a const map doesn't
// offer. A missing key gives nullptr, so callers test the pointer before reading through it. The
// pointer refers into the map and lasts as long as that entry does.
template <class Map, class Key>
const typename Map::mapped_type* find(const Map& map, const Key& key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

VideoCategory category(const std::string& code) {
    VideoCategory c;
    c.categorycode = code;
    return c;
}

// Builds a fresh table on each call, so a caller may move rows out of its own copy. The lambdas
// capture nothing and receive the DataManager when they run, so a row carries no state from one
// test to another. A new handler needs one row here; the filters further down then place it in the
// right suites.
std::vector<HandlerCase> handlers() {
    return {
        {"LoginVexo", &DataManager::onLoginVexoDone, "", "login_success.json", Status::None, false,
         [](DataManager& d) { d.m_userInfo.strCuId = kMark; },
         [](const DataManager& d) { return d.m_userInfo.strCuId == kMark; }},
        {"GetAccessToken", &DataManager::onGetAccessTokenDone, "", "access_token.json", Status::None, false,
         [](DataManager& d) { d.m_strAccessToken = kMark; },
         [](const DataManager& d) { return d.m_strAccessToken == kMark; }},
        {"GetAuthToken", &DataManager::onGetAuthTokenDone, "", "auth_token.json", Status::None, false,
         [](DataManager& d) { d.m_strAuthToken = kMark; },
         [](const DataManager& d) { return d.m_strAuthToken == kMark; }},
        {"GetChannelList", &DataManager::onGetChannelListDone, "", "channel_list.json", Status::None, false,
         [](DataManager& d) {
             d.m_vecChannelList.assign(1, DataChannelList{kMark, "", "", ""});
         },
         [](const DataManager& d) {
             return d.m_vecChannelList.size() == 1 && d.m_vecChannelList[0].channelcode == kMark;
         }},
        {"GetChannelQuery", &DataManager::onGetChannelQueryDone, "ch001", "channel_query.json", Status::Content, false,
         [](DataManager& d) { d.m_mapDataNowPlaying["ch001"].channelname = kMark; },
         [](const DataManager& d) {
             // A null here means the channel's entry is gone, which counts as the marker being
             // lost, not as an error.
             const DataNowPlaying* p = find(d.m_mapDataNowPlaying, "ch001");
             return p && p->channelname == kMark;
         }},
        {"GetChannelQueryEPG", &DataManager::onGetChannelQueryEPGDone, "ch001", "channel_epg.json", Status::Content,
         false, [](DataManager& d) { d.m_mapEpg["ch001"].epgs[kMark] = {}; },
         [](const DataManager& d) {
             // The marker is an additional key among the channel's programmes, so the good answer
             // has to replace the whole guide. If it were merged into the old one, the key would
             // survive and FilesItsGoodAnswer would fail.
             const EpgList* g = find(d.m_mapEpg, "ch001");
             return g && g->epgs.count(kMark) == 1;
         }},
        {"GetChannelNowPlaying", &DataManager::onGetChannelNowPlayingDone, "ch001", "now_playing.json",
         Status::RefusalOnly, false, [](DataManager& d) { d.m_mapNowPlaying["ch001"].name = kMark; },
         [](const DataManager& d) {
             const NowPlaying* p = find(d.m_mapNowPlaying, "ch001");
             return p && p->name == kMark;
         }},
        {"ListVideoCategory", &DataManager::onListVideoCategoryDone, "", "video_categories.json", Status::Content, true,
         [](DataManager& d) { d.m_vecVideoCategory.assign(1, category(kMark)); },
         [](const DataManager& d) {
             return d.m_vecVideoCategory.size() == 1 && d.m_vecVideoCategory[0].categorycode == kMark;
         }},
        {"ListVideoByCategory", &DataManager::onListVideoByCategoryDone, "vc0001", "videos_by_category.json",
         Status::Content, true,
         [](DataManager& d) {
             // The category gets the same code as the tag and the map key, so the list being
             // marked belongs to a category the DataManager holds.
             d.m_vecVideoCategory.assign(1, category("vc0001"));
             d.m_mapVideoByCategory["vc0001"] = markedList();
         },
         [](const DataManager& d) {
             const ListVideo* l = find(d.m_mapVideoByCategory, "vc0001");
             return l && isMarked(*l);
         }},
        {"ListEpisodeByCategory", &DataManager::onListEpisodeByCategoryDone, "vc0002", "episodes_by_category.json",
         Status::Content, true,
         [](DataManager& d) {
             // operator[] creates the entry on the first run and finds it again on later ones;
             // assign() then brings it back to a single episode whatever the last call stored.
             ListVideoEpisode& l = d.m_mapEpisodeByCategory["vc0002"];
             l.items.assign(1, VideoEpisode());
             l.items.back().episodecode = kMark;
         },
         [](const DataManager& d) {
             const ListVideoEpisode* l = find(d.m_mapEpisodeByCategory, "vc0002");
             return l && l->items.size() == 1 && l->items[0].episodecode == kMark;
         }},
        {"ListShelfByCategory", &DataManager::onListShelfByCategoryDone, "sc0001", "shelves_by_category.json",
         Status::Content, true,
         [](DataManager& d) {
             d.m_vecShelf.assign(1, ShelfItem());
             d.m_vecShelf[0].shelfcode = kMark;
         },
         [](const DataManager& d) { return d.m_vecShelf.size() == 1 && d.m_vecShelf[0].shelfcode == kMark; }},
        {"ListCategoryByShelf", &DataManager::onListCategoryByShelfDone, "", "categories_by_shelf.json",
         Status::Content, false,
         [](DataManager& d) {
             d.m_vecCategoryByShelf.assign(1, DataCategoryList{kMark, ""});
         },
         [](const DataManager& d) {
             return d.m_vecCategoryByShelf.size() == 1 && d.m_vecCategoryByShelf[0].categorycode == kMark;
         }},
        {"ListVideoByShelf", &DataManager::onListVideoByShelfDone, "sh000001", "shelf_videos.json", Status::Content,
         true, [](DataManager& d) { d.m_listShelfVideo = markedList(); },
         [](const DataManager& d) { return isMarked(d.m_listShelfVideo); }},
        {"ListVideoByType", &DataManager::onListVideoByTypeDone, "tp0001", "videos_by_type.json", Status::Content, true,
         [](DataManager& d) {
             // The movie setting is loaded through its own handler, as it would be in use, before
             // the list is marked. The fixture is read when the row runs, not when the table is
             // built.
             d.onGetMovieSettingDone(API_STATE_SUCCESS, fixture("movie_setting.json"), "");
             d.m_mapVideoByType["tp0001"] = markedList();
         },
         [](const DataManager& d) {
             const ListVideo* l = find(d.m_mapVideoByType, "tp0001");
             return l && isMarked(*l);
         }},
        {"ListNewsImage", &DataManager::onListNewsImageDone, "", "news_images.json", Status::Content, true,
         [](DataManager& d) {
             d.m_mapNewsImage = {{kMark, kMark}};
         },
         [](const DataManager& d) { return d.m_mapNewsImage.size() == 1 && d.m_mapNewsImage.count(kMark) == 1; }},
        {"GetVideo", &DataManager::onGetVideoDone, "v000701", "video_query.json", Status::Content, false,
         [](DataManager& d) { d.m_videoClicked.videocode = kMark; },
         [](const DataManager& d) { return d.m_videoClicked.videocode == kMark; }},
        {"ListVideoFavorite", &DataManager::onListVideoFavoriteDone, "", "favourites.json", Status::Content, true,
         [](DataManager& d) { d.m_favorite.video = markedList(); },
         [](const DataManager& d) { return isMarked(d.m_favorite.video); }},
        {"ListPlayRecord", &DataManager::onListPlayRecordDone, "", "play_records.json", Status::Content, true,
         [](DataManager& d) { d.m_playRecord.video = markedList(); },
         [](const DataManager& d) { return isMarked(d.m_playRecord.video); }},
        {"DelVideoFavorite", &DataManager::onDelVideoFavoriteDone, kMark, "status_only.json", Status::Content, false,
         [](DataManager& d) { d.m_favorite.video = markedList(); },
         [](const DataManager& d) { return isMarked(d.m_favorite.video); }},
        {"DelPlayRecord", &DataManager::onDelPlayRecordDone, kMark, "status_only.json", Status::Content, false,
         [](DataManager& d) { d.m_playRecord.video = markedList(); },
         [](const DataManager& d) { return isMarked(d.m_playRecord.video); }},
        {"GetMediaUrl", &DataManager::onGetMediaUrlDone, "", "media_url.json", Status::Stream, false,
         [](DataManager& d) { d.m_videoClicked.mediaUrl = kMark; },
         [](const DataManager& d) { return d.m_videoClicked.mediaUrl == kMark; }},
        {"GetLiveUrl", &DataManager::onGetLiveUrlDone, "ch001", "live_url.json", Status::Stream, false,
         [](DataManager& d) { d.m_channelClicked.liveUrl = kMark; },
         [](const DataManager& d) { return d.m_channelClicked.liveUrl == kMark; }},
        {"GetMovieSetting", &DataManager::onGetMovieSettingDone, "Vexo2Production.properties", "movie_setting.json",
         Status::Config, false, [](DataManager& d) { d.m_jsonMovieSetting = kMark; },
         [](const DataManager& d) { return d.m_jsonMovieSetting == Json::Value(kMark); }},
        {"GetListMovieCategory", &DataManager::onGetListMovieCategoryDone, "type.conf", "type_conf.json",
         Status::Config, false, [](DataManager& d) { d.m_iStartupPollCount = 5; },
         [](const DataManager& d) { return d.m_iStartupPollCount == 5; }},
    };
}

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// failure text would show the raw bytes of the struct, function objects included.
void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.name; }

// `keep` sees a row before it is moved from, so it may read any field. The table's order is
// preserved in the result.
template <class Keep>
std::vector<HandlerCase> handlersWhere(Keep keep) {
    std::vector<HandlerCase> out;
    // The loop keeps the temporary table alive until it ends, and the non-const reference lets the
    // chosen rows be moved out instead of copying their function objects.
    for (HandlerCase& c : handlers())
        if (keep(c)) out.push_back(std::move(c));
    return out;
}

// Accepts Content, RefusalOnly and Stream, the three kinds that turn "EA001" into a data error.
// Config rows are left out because they accept the very same body.
bool hasContentStatus(const HandlerCase& c) { return c.status != Status::None && c.status != Status::Config; }

class EveryHandler : public DataManagerTest, public ::testing::WithParamInterface<HandlerCase> {
protected:
    // Marks, checks the marker, then calls the handler, in that order. Because it marks again on
    // each call, a loop can call it repeatedly and marked() speaks about the latest call alone.
    // The check is an EXPECT because GoogleTest's ASSERT macros can't be used in a function that
    // returns a value.
    API_STATE_TOKEN_DEF run(API_STATE_TOKEN_DEF state, const Json::Value& answer) {
        const HandlerCase& c = GetParam();
        c.mark(*dm);
        // If this failed unnoticed, a test expecting the marker to be gone would pass without the
        // handler having stored anything.
        EXPECT_TRUE(c.marked(*dm)) << "the marker itself is broken";
        // A pointer to member needs the raw pointer on its left, hence get(). The tag becomes a
        // temporary std::string that lives until the call returns.
        return (dm.get()->*c.handler)(state, answer, c.tag);
    }
    bool marked() const { return GetParam().marked(*dm); }

    // The handler's good answer with its status changed by `edit`.
    Json::Value answerWith(const std::function<void(Json::Value&)>& edit) const {
        Json::Value answer = fixture(GetParam().fixture);
        // JsonCpp doesn't accept a text key on an array, so an answer that isn't an object comes
        // back unedited.
        if (answer.isObject()) edit(answer);
        return answer;
    }
    // Static and given the row explicitly, so it depends on nothing in the running test. Taking a
    // Json::Value lets callers pass plain text, which converts on the way in.
    static Json::Value withCode(const HandlerCase& c, Json::Value code) {
        Json::Value answer = fixture(c.fixture);
        if (answer.isObject()) answer["status"]["code"] = std::move(code);
        return answer;
    }
};

// The counterpart of all the tests below that expect the marker to survive: it proves that the
// marker sits where the handler really writes. Without it, a marker in the wrong field would make
// those tests pass for nothing.
TEST_P(EveryHandler, FilesItsGoodAnswer) {
    EXPECT_EQ(run(API_STATE_SUCCESS, fixture(GetParam().fixture)), API_STATE_SUCCESS);
    EXPECT_FALSE(marked());
}

TEST_P(EveryHandler, FailedCallsPassThroughAndStoreNothing) {
    const HandlerCase& c = GetParam();
    for (API_STATE_TOKEN_DEF failure :
         {API_STATE_REQUEST_FAIL, API_STATE_HTTP_FAIL, API_STATE_JSON_FAIL, API_STATE_WRONG_RESPONSE}) {
        // The body follows the state: an object with a message for the request and HTTP failures,
        // the unparsed text added for a JSON failure, and a null value for a wrong response. A
        // handler must cope with all three shapes.
        Json::Value result(Json::objectValue);
        result["msg"] = "Couldn't connect to server";
        if (failure == API_STATE_JSON_FAIL) result["response"] = "<html>busy</html>";
        if (failure == API_STATE_WRONG_RESPONSE) result = Json::Value();
        // Config handlers fold the four failures into one data error; the others hand back the
        // state they were given.
        const API_STATE_TOKEN_DEF expected = c.status == Status::Config ? API_STATE_DATA_FAIL : failure;
        EXPECT_EQ(run(failure, result), expected) << "state " << failure;
        EXPECT_TRUE(marked()) << "state " << failure;
        // A failure after a good answer keeps what the good answer stored.
        if (c.status == Status::Config) continue;
        // Now the body is one the handler would gladly store, so the failed state by itself must
        // stop it.
        EXPECT_EQ(run(failure, fixture(c.fixture)), failure);
        EXPECT_TRUE(marked());
    }
}

// GoogleTest ties TEST_P tests to the class they name. These empty classes inherit run() and
// marked() but give each group of rows its own tests, and the tests of EveryHandler aren't
// repeated for them.
class ContentHandler : public EveryHandler {};
class PagedHandler : public EveryHandler {};
class ConfigHandler : public EveryHandler {};

TEST_P(ContentHandler, ARefusedAccessTokenStoresNothing) {
    const HandlerCase& c = GetParam();
    EXPECT_EQ(run(API_STATE_SUCCESS, withCode(c, "EA001")), API_STATE_DATA_FAIL);
    EXPECT_TRUE(marked());
}

TEST_P(ContentHandler, AnAnswerWithoutATextCode) {
    const HandlerCase& c = GetParam();
    // In turn: no status at all, a status that is text and not an object, a code that is a number,
    // a code that is an array, and a status object without its code. Each edit is applied to a new
    // copy of the fixture, so they don't add up.
    const std::vector<std::function<void(Json::Value&)>> edits = {
        [](Json::Value& a) { a.removeMember("status"); },
        [](Json::Value& a) { a["status"] = "00000"; },
        [](Json::Value& a) { a["status"]["code"] = 0; },
        [](Json::Value& a) { a["status"]["code"] = Json::Value(Json::arrayValue); },
        [](Json::Value& a) { a["status"].removeMember("code"); },
    };
    // The index goes into the failure messages, since a lambda can't be printed; "edit 2" is the
    // numeric code.
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const API_STATE_TOKEN_DEF state = run(API_STATE_SUCCESS, answerWith(edits[i]));
        if (c.status == Status::RefusalOnly) {
            // Only a refusal stops the programme on air from being shown.
            EXPECT_EQ(state, API_STATE_SUCCESS) << "edit " << i;
            EXPECT_FALSE(marked()) << "edit " << i;
        } else {
            EXPECT_EQ(state, API_STATE_DATA_FAIL) << "edit " << i;
            EXPECT_TRUE(marked()) << "edit " << i;
        }
    }
}

// "EA002" differs from the refused "EA001" in its last digit, which shows that the whole code is
// compared and not just its "EA" beginning. RefusalOnly rows share the accepting branch with
// Content rows here.
TEST_P(ContentHandler, AnUnknownCodeIsParsedExceptForStreams) {
    const HandlerCase& c = GetParam();
    for (const char* code : {"12345", "EA002", ""}) {
        const API_STATE_TOKEN_DEF state = run(API_STATE_SUCCESS, withCode(c, code));
        if (c.status == Status::Stream) {
            EXPECT_EQ(state, API_STATE_DATA_FAIL) << code;
            EXPECT_TRUE(marked()) << code;
        } else {
            EXPECT_EQ(state, API_STATE_SUCCESS) << code;
            EXPECT_FALSE(marked()) << code;
        }
    }
}

// The fixture's results stay in the answer throughout, so "rows" decides on its own and the
// results aren't counted. Zero, a negative number, text, null and a real number are all treated as
// an empty page.
TEST_P(PagedHandler, AnEmptyPageIsNotCachedAndStoresNothing) {
    const HandlerCase& c = GetParam();
    for (const char* rows : {"0", "-3", "\"5\"", "null", "2.0"}) {
        Json::Value answer = fixture(c.fixture);
        // Parsing the text keeps the JSON type: "2.0" becomes a real value in JsonCpp, although it
        // is a whole number, and "\"5\"" stays text.
        answer["rows"] = json(rows);
        EXPECT_EQ(run(API_STATE_SUCCESS, answer), API_STATE_SUCCESS_NO_CACHE) << "rows " << rows;
        EXPECT_TRUE(marked()) << "rows " << rows;
    }
    // An absent key gives the same state as an unusable value.
    Json::Value missing = fixture(c.fixture);
    missing.removeMember("rows");
    EXPECT_EQ(run(API_STATE_SUCCESS, missing), API_STATE_SUCCESS_NO_CACHE);
}

// The body that content handlers refuse is accepted here because nobody reads its status. The
// state is judged strictly instead: API_STATE_SUCCESS_NO_CACHE counts as a failure even though the
// body is the good fixture.
TEST_P(ConfigHandler, TakesAnyJsonButNoFailure) {
    const HandlerCase& c = GetParam();
    EXPECT_EQ(run(API_STATE_SUCCESS, json(R"({"status": {"code": "EA001"}})")), API_STATE_SUCCESS);
    EXPECT_EQ(run(API_STATE_SUCCESS_NO_CACHE, fixture(c.fixture)), API_STATE_DATA_FAIL);
    EXPECT_TRUE(marked());
}

// GoogleTest wants these suffixes unique within a suite and made of letters, digits and
// underscores, so the names in the table must keep to that.
std::string nameOf(const ::testing::TestParamInfo<HandlerCase>& info) { return info.param.name; }

// Test names come out as, for example, Table/EveryHandler.FilesItsGoodAnswer/LoginVexo, which lets
// a filter pick one handler across the suites.
INSTANTIATE_TEST_SUITE_P(Table, EveryHandler, ::testing::ValuesIn(handlers()), nameOf);
INSTANTIATE_TEST_SUITE_P(Table, ContentHandler, ::testing::ValuesIn(handlersWhere(hasContentStatus)), nameOf);
INSTANTIATE_TEST_SUITE_P(Table, PagedHandler,
                         ::testing::ValuesIn(handlersWhere([](const HandlerCase& c) { return c.paged; })), nameOf);
INSTANTIATE_TEST_SUITE_P(Table, ConfigHandler, ::testing::ValuesIn(handlersWhere([](const HandlerCase& c) {
                             return c.status == Status::Config;
                         })),
                         nameOf);

// The episode's video list is emptied before the answer is looked at, so that the detail
// view never shows the previous episode's videos.
TEST_F(DataManagerTest, TheEpisodeVideoListIsEmptiedWhateverTheAnswer) {
    for (API_STATE_TOKEN_DEF failure : {API_STATE_REQUEST_FAIL, API_STATE_HTTP_FAIL}) {
        // Filled again in each round, so an empty list afterwards is the handler's doing and not
        // left over from the round before.
        dm->m_listEpisodeVideo = markedList();
        EXPECT_EQ(dm->onListVideoByEpisodeDone(failure, Json::Value(), "ep0001"), failure);
        EXPECT_TRUE(dm->m_listEpisodeVideo.items.empty());
        // An emptied list has a total of 0. This differs from the -1 that the type configuration
        // gives to a genre's list.
        EXPECT_EQ(dm->m_listEpisodeVideo.total, 0);
    }
    Json::Value refused = fixture("videos_by_episode.json");
    refused["status"]["code"] = "EA001";
    dm->m_listEpisodeVideo = markedList();
    // The refusal is reported as a data error, as for other content handlers, yet the old videos
    // are gone. That is why this handler can't be a row of the table, where a refusal must leave
    // the marker standing.
    EXPECT_EQ(dm->onListVideoByEpisodeDone(API_STATE_SUCCESS, refused, "ep0001"), API_STATE_DATA_FAIL);
    EXPECT_TRUE(dm->m_listEpisodeVideo.items.empty());
    EXPECT_EQ(dm->m_listEpisodeVideo.total, 0);
}

}  // namespace
