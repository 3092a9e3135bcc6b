#pragma once
// The promotions (view number 0): the promotion shelves as large posters, two a row.
// Touching one opens its detail (view number 99) in a new main frame.
//
// The shelf list is loaded once per run. A list that does not come is asked for again a
// few times, paced; then the view says so, and a touch asks again. An answer refused for
// its access token renews the token first.

#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/SceneBase.h"
#include "Classes/screens/shared/TilePress.h"
#include "Classes/net/ApiState.h"
#include "Classes/screens/promo/PromotionShelves.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"

namespace stage {
class TableView;
class Touch;
}  // namespace stage

class CallbackValue;

class ScenePromo : public SceneBase, public stage::TableViewDataSource, public stage::TableViewDelegate {
public:
    static constexpr float kTileWidth = 312.f;
    static constexpr float kTileHeight = 468.f;
    static constexpr float kCaptionHeight = 60.f;
    static constexpr float kCaptionFontSize = 24.f;
    static constexpr float kTableDrop = 6.f;
    static constexpr const char* kPlaceholder = "watermark_big.png";

    static ScenePromo* create();
    bool init() override;

    // -- Data -------------------------------------------------------------------------------
    void checkViewData() override;
    void doApiResultDone() override;
    void doGetListShelfByCategory() override;
    void onGetListShelfByCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                      const std::string& tag) override;
    void reGetAccessTokenThencheckViewData(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void setMainLayout();

    // -- Table ------------------------------------------------------------------------------
    // Rows for n shelves two a row, plus one.
    static int rowCount(int shelves);
    // The column of a touch: -1 on the bottom bar, 1 right of the middle, else 0.
    static int columnAt(const stage::Point& inView);
    stage::Size cellSizeForTable(stage::TableView* table) override;
    int numberOfCellsInTableView(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int idx) override;
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    // A held tile shows pressed.
    void tableCellHighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellUnhighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void scrollViewDidScroll(stage::ScrollView*) override {}
    void scrollViewDidZoom(stage::ScrollView*) override {}
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void onGetImageDone(bool success, CallbackValue& value);

    void keyBackClicked() override {}
    void keyMenuClicked() override {}

    stage::TableView* getTableView() const { return m_pTableView.get(); }
    int touchedColumn() const { return m_iTouchedColumn; }

protected:
    ScenePromo() = default;
    ~ScenePromo() override = default;

private:
    void openLoadingBox(bool show);
    stage::TableViewCell* buildCell() const;

    stage::WeakRef<stage::TableView> m_pTableView;
    stage::Size m_cellSize;
    int m_iGap = 0;
    int m_iTouchedColumn = -1;
    TilePress m_press;
    PromotionShelves m_shelves;
};
