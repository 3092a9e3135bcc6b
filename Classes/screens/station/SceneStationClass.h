#pragma once
// The category view: the videos of one movie genre, newest first, as rows of three
// poster tiles under a top bar with a back button and the genre's name. The main frame
// shows it for view number 97, after a genre was touched in the station's movie section.
// A poster opens the detail view (section 97); back returns to the movie section.
//
// The genre's list is the data manager's (by type code), loaded the first time and kept.
// A successful answer is never asked for again during the view's life, even when it left
// the list empty (the view then says there is nothing to show); a failed one is asked
// for again a few times at a growing pause, then the view says so and a touch asks again.

#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/SceneBase.h"
#include "Classes/screens/shared/TilePress.h"
#include "Classes/net/ApiState.h"
#include "Classes/screens/shared/ListRetry.h"
#include "Classes/screens/shared/PosterGrid.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"

class CallbackValue;

class SceneStationClass : public SceneBase, public stage::TableViewDataSource, public stage::TableViewDelegate {
public:
    // What the view says for a genre without videos.
    static constexpr const char* kEmptyText = "這個類別目前沒有影片";

    static SceneStationClass* create();
    bool init() override;

    void onEnterTransitionDidFinish() override;
    void checkViewData() override;
    void doApiResultDone() override;
    void doListVideoByType();
    void onGetListVideoByTypeDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void reGetAccessTokenThenListVideoByType(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                             const std::string& tag);
    void onGetImageDone(bool success, CallbackValue& value);

    void setMainLayout();
    stage::Size cellSizeForTable(stage::TableView* table) override;
    int numberOfCellsInTableView(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int idx) override;
    stage::TableViewCell* getCellByMovieSubClass(stage::TableView* table, int idx);
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    // A held tile shows pressed.
    void tableCellHighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellUnhighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    // Back to the station's movie section.
    void topLayerLeftButtonCallback(stage::Ref* sender, stage::ControlEvent event) override;
    // The back key does what the back button does.
    bool onBackKey() override;

    stage::TableView* getTableView() const { return m_pTableView.get(); }
    bool isRequestDone() const { return m_bRequestDone; }
    const ListRetry& retry() const { return m_retry; }

protected:
    SceneStationClass() = default;
    ~SceneStationClass() override = default;

private:
    int itemCount() const;
    bool isCurrent() const;
    void openLoadingBox(bool show);
    void buildOrReload();
    // The list came back empty from a successful answer: no table, the box closed, a word.
    void showEmpty();

    stage::WeakRef<stage::TableView> m_pTableView;
    PosterGrid m_grid;
    ListRetry m_retry;
    int m_iTouchedColumn = -1;
    TilePress m_press;
    bool m_bRequestDone = false;
};
