#pragma once
// The video detail view: plays a video of the catalogue as soon as it has entered, and
// shows, under the top bar (back, title, share), the player's area, a tab bar and the
// video's introduction or, for a series, its videos. The main frame shows it for view
// number 98; the section number tells where it was opened from:
//
//   -1 free zone, 10 hot list, 12 / 14 movie / concert videos, 97 a genre: one video
//   (display mode 3, the introduction only);
//   11 drama: a grid of numbered tiles (mode 1); 13, 15, 16, 17: a list of titles (mode 2).
//
// Drama, anime and family series are shown and played from the end of their list (the
// service gives the newest first), so their first position is the oldest video.
//
// Opened from a push, the view looks the pushed video or series up by its code in the list
// it belongs to, loading that list first when it is not held, and forgets the push once
// used. A video it cannot find, a video without a file or a series without videos closes
// the loading box and tells the user. Playing goes through the catalogue play flow.

#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/SceneBase.h"
#include "Classes/net/ApiState.h"
#include "Classes/screens/shared/CataloguePlayFlow.h"
#include "Classes/screens/shared/ListRetry.h"
#include "Classes/screens/shared/TilePress.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"

namespace stage {
class ColorLayer;
class Label;
class ScrollView;
}  // namespace stage

struct VideoEpisode;
class VideoItem;

class SceneStationSub : public SceneBase,
                        public stage::TableViewDataSource,
                        public stage::TableViewDelegate,
                        public CataloguePlayFlow::Listener {
public:
    enum DisplayMode { kModeNone = 0, kModeGrid = 1, kModeList = 2, kModeSingle = 3 };
    static constexpr int kListColumn = 999;
    static constexpr int kGridColumns = 6;
    static constexpr float kTabBarHeight = 90.f;
    static constexpr float kRowHeight = 106.f;
    static constexpr float kTileSide = 102.f;
    static constexpr int kTitleLimit = 16;
    // The tab texts: the series and the introduction.
    static constexpr const char* kSeriesTab = "選集";
    static constexpr const char* kIntroTab = "簡介";
    // What the user is told when a pushed video or series cannot be found.
    static constexpr const char* kNotFoundTitle = "找不到影片";
    static constexpr const char* kNotFoundText = "這部影片目前無法觀看，可能已經下架。";

    static SceneStationSub* create();
    bool init() override;

    // The player area's height for a window `height` points high.
    static int playerAreaHeight(float height);
    // Blanks and line feeds removed; more than `limit` characters kept to `limit` and "...".
    static std::string reduceString(const std::string& text, int limit);
    // The grid's tile text: "01" to "09", then "10" and up.
    static std::string tileNumber(int n);
    // Sections whose series are shown and played from the end of their list.
    static bool isReversedSection(int section);

    // -- Entry ------------------------------------------------------------------------------
    void onEnterTransitionDidFinish() override;
    bool checkStationData();
    void doListVideoHot();
    void doListVideoOther();
    void doListVideoByType();
    void doListEpisodeByCategory();
    void onGetListVideoHotDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onGetListVideoOtherDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onGetListVideoByTypeDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onGetListEpisodeByCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onGetVideoDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onReGetTokenDone2(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onReGetTokenDone3(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onListVideoByEpisodeDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void reGetAccessTokenThenListVideoByEpisode(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                const std::string& tag);
    void cataloguePlayStarted(const std::string& videoName, const std::string& videoCode) override;

    // -- Layout and table -------------------------------------------------------------------
    void setMainLayout(int tileCount);
    stage::Size cellSizeForTable(stage::TableView* table) override;
    int numberOfCellsInTableView(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int idx) override;
    stage::TableViewCell* getCellType1(stage::TableView* table, int idx);
    stage::TableViewCell* getCellType2(stage::TableView* table, int idx);
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    // A held episode tile or row shows pressed.
    void tableCellHighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellUnhighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;

    // -- Bar, tabs, share -------------------------------------------------------------------
    void topLayerLeftButtonCallback(stage::Ref* sender, stage::ControlEvent event) override;
    // The back key does what the back button does.
    bool onBackKey() override;
    void topLayerRightButtonCallback(stage::Ref* sender, stage::ControlEvent event) override;
    void midLayerButtonCallback(stage::Ref* sender, stage::ControlEvent event);
    void setPostParamsForAndroid();

    // -- State, for tests -------------------------------------------------------------------
    int getDisplayMode() const { return m_iDisplayMode; }
    int getTileCount() const { return m_iTileCount; }
    const std::string& getVideoName() const { return m_strVideoName; }
    const std::string& getVideoCode() const { return m_strVideoCode; }
    stage::TableView* getTableView() const { return m_pTableView.get(); }
    stage::ScrollView* getDescriptionArea() const { return m_pDescription.get(); }
    stage::Label* getIntroLabel() const { return m_pIntroLabel.get(); }
    CataloguePlayFlow* getPlayFlow() const { return m_playFlow.get(); }

protected:
    SceneStationSub() = default;
    ~SceneStationSub() override = default;

private:
    // The item of a single-video origin, null when the selected index lies outside it.
    const VideoItem* originVideo() const;
    const VideoEpisode* selectedEpisode() const;
    std::string introText() const;
    int sectionNumber() const;
    void enterSingleVideo();
    void enterSeries();
    void requestEpisodeVideos();
    // The series' videos in screen order: position p is list index p, or count - 1 - p.
    int listIndexOfPosition(int position) const;
    // Whether the episode tile or row at `position` is the one playing.
    bool isPlaying(int position) const;
    // Plays the episode's video at list index `index` (episode form).
    void playEpisodeVideo(int index);
    CataloguePlayFlow::Request episodeRequest(int index) const;
    // True when a held list can be entered: no push is pending, or the list holds the
    // pushed video, which becomes the selected one.
    bool heldListServes(const std::vector<VideoItem>& items);
    bool selectPushedVideo(const std::vector<VideoItem>& items);
    // A push is acted on once: its video and episode codes are dropped.
    void forgetPush();
    // A pushed video's list has arrived: the entry runs again when it holds the video.
    void findPushedVideo(const std::vector<VideoItem>& items);
    // The pushed series is looked up by its episode code and its videos requested.
    void openPushedEpisode();
    // The loading box goes and the user is told.
    void tellNotFound();
    void selectTab(bool series);
    void openLoadingBox(bool show);

    stage::WeakRef<stage::ScrollView> m_pDescription;
    stage::WeakRef<stage::TableView> m_pTableView;
    stage::WeakRef<stage::Label> m_pIntroLabel;
    stage::WeakRef<stage::ColorLayer> m_pTabLeft;
    stage::WeakRef<stage::ColorLayer> m_pTabRight;
    stage::WeakRef<stage::Label> m_pTabLeftLabel;
    stage::WeakRef<stage::Label> m_pTabRightLabel;
    stage::WeakRef<stage::ControlButton> m_pTabLeftButton;
    stage::WeakRef<stage::ControlButton> m_pTabRightButton;
    stage::RefPtr<CataloguePlayFlow> m_playFlow;
    ListRetry m_retry;
    stage::Size m_cellSize;
    int m_iTileGap = 0;
    int m_iTileCount = 0;
    int m_iTouchedColumn = -1;
    // The list index of the episode video last asked to play, -1 for none.
    int m_iPlayingIndex = -1;
    TilePress m_press;
    int m_iDisplayMode = kModeNone;
    std::string m_strVideoName;
    std::string m_strVideoCode;
};
