#pragma once
// The free zone: the videos of the free shelf as rows of three poster tiles, shown by the
// main frame for view number 3. A poster opens the detail view (section -1), whose back
// button returns here without asking for the shelf again.
//
// The shelf is the data manager's free-zone list, loaded the first time and kept. A
// failed answer is asked for again a few times at a growing pause; then the view says
// so and a touch asks again.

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

class SceneFree : public SceneBase, public stage::TableViewDataSource, public stage::TableViewDelegate {
public:
    static SceneFree* create();
    bool init() override;

    void onEnterTransitionDidFinish() override;
    void onListVideoByShelfDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void reGetAccessTokenThenListVideoByShelf(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                              const std::string& tag);
    void onGetImageDone(bool success, CallbackValue& value);

    void setMainLayout();
    stage::Size cellSizeForTable(stage::TableView* table) override;
    int numberOfCellsInTableView(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int idx) override;
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    // A held tile shows pressed.
    void tableCellHighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellUnhighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;

    stage::TableView* getTableView() const { return m_pTableView.get(); }
    const ListRetry& retry() const { return m_retry; }

protected:
    SceneFree() = default;
    ~SceneFree() override = default;

private:
    void requestShelf();
    void openLoadingBox(bool show);
    bool isCurrent() const;

    stage::WeakRef<stage::TableView> m_pTableView;
    PosterGrid m_grid;
    ListRetry m_retry;
    int m_iTouchedColumn = -1;
    TilePress m_press;
};
