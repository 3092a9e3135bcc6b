#pragma once
// The application's one store of service data and navigation state. Every content answer
// passes through one of its result handlers before the requesting screen sees it: the
// handler checks the answer's status, files the records in their list or map and returns
// the state that decides caching and what the screen is told. Screens read and write the
// members directly.
//
// Handlers take any JSON value at all: wrong types, missing members and absurd counts
// read as the records' defaults, never as an exception or a crash.

#include <json/value.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/data/ChannelItemClicked.h"
#include "Classes/data/DataBaseManager.h"
#include "Classes/data/DataCategoryList.h"
#include "Classes/data/DataChannelList.h"
#include "Classes/data/DataNowPlaying.h"
#include "Classes/data/EpgList.h"
#include "Classes/data/ListVideo.h"
#include "Classes/data/ListVideoEpisode.h"
#include "Classes/data/MyVideoFavorite.h"
#include "Classes/data/MyVideoPlayRecord.h"
#include "Classes/data/NowPlaying.h"
#include "Classes/data/ShelfItem.h"
#include "Classes/data/UserInfo.h"
#include "Classes/data/VideoCategory.h"
#include "Classes/data/VideoItemClicked.h"
#include "Classes/data/VideoPage.h"
#include "Classes/net/ApiState.h"
#include "Classes/toolkit/TSingleton.h"

class DataManager : public DataBaseManager, public TSingleton<DataManager> {
public:
    DataManager() = default;
    ~DataManager() override;

    // -- Life cycle -------------------------------------------------------------------
    // Finalize(), then the streaming defaults. Returns true.
    bool Initialize();
    // Resets the navigation state, the tokens, the guide date, the properties file and the
    // channel details; the catalogue lists are left to the handlers.
    void Finalize();

    // -- Device -----------------------------------------------------------------------
    // "tablet" or "mobile".
    std::string getApiDeviceCode() const;
    // "1|" (tablet) or "2|" (phone), the device's kind name, "|", the host's device name.
    std::string getApiDeviceName() const;

    // -- State ------------------------------------------------------------------------
    // The opened video becomes the one `json` describes.
    void updateVideoItemClicked(const Json::Value& json);
    // The day-change check run at start: true on a new day (the operator subscriber id is
    // cleared); on the same day, with `countRelogin` and a network of type 2, the
    // re-login counter advances.
    bool checkTomorrow(bool countRelogin);

    // -- Result handlers: (state, answer, tag) -> state ---------------------------------
    // Account service and tokens.
    API_STATE_TOKEN_DEF onLoginVexoDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    API_STATE_TOKEN_DEF onGetAccessTokenDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                             const std::string& tag);
    API_STATE_TOKEN_DEF onGetAuthTokenDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    // Channels; the tag is the channel code except for the list.
    API_STATE_TOKEN_DEF onGetChannelListDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                             const std::string& tag);
    API_STATE_TOKEN_DEF onGetChannelQueryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                              const std::string& tag);
    API_STATE_TOKEN_DEF onGetChannelQueryEPGDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                 const std::string& tag);
    API_STATE_TOKEN_DEF onGetChannelNowPlayingDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                   const std::string& tag);
    // Catalogue.
    API_STATE_TOKEN_DEF onListVideoCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                const std::string& tag);
    API_STATE_TOKEN_DEF onListVideoByCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                  const std::string& tag);
    API_STATE_TOKEN_DEF onListEpisodeByCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                    const std::string& tag);
    API_STATE_TOKEN_DEF onListVideoByEpisodeDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                 const std::string& tag);
    API_STATE_TOKEN_DEF onListShelfByCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                  const std::string& tag);
    API_STATE_TOKEN_DEF onListCategoryByShelfDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                  const std::string& tag);
    API_STATE_TOKEN_DEF onListVideoByShelfDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                               const std::string& tag);
    // The same with the page's videos already read from `json` (VideoPage::read, off the
    // main thread); `page` is left holding the records the list had before.
    API_STATE_TOKEN_DEF onListVideoByShelfRead(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                               const std::string& tag, VideoPage& page);
    API_STATE_TOKEN_DEF onListVideoByTypeDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                              const std::string& tag);
    API_STATE_TOKEN_DEF onListNewsImageDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    API_STATE_TOKEN_DEF onGetVideoDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    // The user's favourites and play records.
    API_STATE_TOKEN_DEF onListVideoFavoriteDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                const std::string& tag);
    API_STATE_TOKEN_DEF onListPlayRecordDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                             const std::string& tag);
    API_STATE_TOKEN_DEF onDelVideoFavoriteDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                               const std::string& tag);
    API_STATE_TOKEN_DEF onDelPlayRecordDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    // Stream addresses: on demand into m_videoClicked, live into m_channelClicked.
    API_STATE_TOKEN_DEF onGetMediaUrlDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    API_STATE_TOKEN_DEF onGetLiveUrlDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    // The remote properties file and the type configuration file.
    API_STATE_TOKEN_DEF onGetMovieSettingDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                              const std::string& tag);
    API_STATE_TOKEN_DEF onGetListMovieCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                   const std::string& tag);

    // -- Members, read and written by the screens ---------------------------------------
    // Navigation.
    int m_iViewIndex = -1;     // view number of the main frame
    int m_iSectionIndex = 0;   // station 10-17, personal 40-42, 97 movie detail, -1 none
    bool m_bPushPlay = false;  // a push asked to play a channel
    std::string m_strPushShelfCode;
    std::string m_strPushChannelCode;
    std::string m_strPushVideoCode;
    std::string m_strEpisodeCode;   // the episode the detail view selects
    std::string m_strCategoryCode;  // current category (or shelf) code of the station
    int m_iSelectedIndex = 0;
    int m_iTouchedIndex = 0;
    // How far down each list was when the user left it for a detail (ListPlace).
    std::map<std::string, float> m_mapListPlace;
    std::string m_strGuideDate;    // the day whose programme guide is asked for
    int m_iStartupPollCount = -1;  // 999 once the type configuration has arrived
    // Service tokens.
    std::string m_strAccessToken;
    std::string m_strAuthToken;
    bool m_bSubMenuOpen = true;
    // Load states of the shared fetches: 1 loaded, 11 asked for, else the last state.
    int m_iAccessTokenState = 0;
    int m_iChannelListState = 0;
    int m_iGuideState = 0;
    int m_iNowPlayingState = 0;
    int m_iCategoryByShelfState = 0;
    int m_iShelfByCategoryState = 0;
    int m_iVideoCategoryState = 0;
    int m_iMovieCategoryState = 0;
    // Channels and shelves.
    std::vector<DataChannelList> m_vecChannelList;
    std::vector<DataCategoryList> m_vecCategoryByShelf;
    std::map<std::string, std::string> m_mapNewsImage;          // type code -> news-image code
    std::map<std::string, DataNowPlaying> m_mapDataNowPlaying;  // by channel code
    bool m_bStationMenuRequest = false;
    UserInfo m_userInfo;
    std::string m_strTypeCode;  // current type code of the station
    // Streaming.
    std::string m_strProtocol = "http";
    std::string m_strBitrate = "mobileSmil";
    ChannelItemClicked m_channelClicked;  // the channel being played
    float m_fLiveRatio = 0.f;
    std::map<std::string, EpgList> m_mapEpg;            // by channel code
    std::map<std::string, NowPlaying> m_mapNowPlaying;  // by channel code
    // The user's lists.
    MyVideoFavorite m_favorite;
    MyVideoPlayRecord m_playRecord;
    // Promotions.
    std::vector<ShelfItem> m_vecShelf;
    std::vector<ListVideo> m_vecShelfVideo;  // parallel to m_vecShelf
    ListVideo m_listShelfVideo;              // shelf "sh000001", the free zone
    ListVideo m_listEpisodeVideo;            // the videos of one episode
    int m_iShelfIndex = 0;
    // The video being shown or played.
    VideoItemClicked m_videoClicked;
    float m_fMediaRatio = 0.f;
    // Catalogue.
    std::vector<VideoCategory> m_vecVideoCategory;
    std::map<std::string, ListVideo> m_mapVideoByCategory;  // "HOT" holds the hot shelf
    std::map<std::string, ListVideo> m_mapVideoByType;      // movie genres
    std::map<std::string, ListVideoEpisode> m_mapEpisodeByCategory;
    Json::Value m_jsonMovieSetting;  // the properties file; "vexo2"[0]."movie" lists the genres
    bool m_bMovieSettingLoaded = false;

private:
    // Files a shelf's videos: read from `json` here when `readAhead` is null.
    API_STATE_TOKEN_DEF fileVideosOfShelf(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag,
                                          VideoPage* readAhead);
};
