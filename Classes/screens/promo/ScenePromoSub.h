#pragma once
// A promotion's detail (view number 99): the shelf's banner, name and description at the
// top, its videos below as rows of three posters, each with a play button. Opened from
// the promotions, and by a "theme, CODE" push (which selects that shelf, or the first when
// no shelf has the code).
//
// A play button plays its own tile's video: the video's record is asked for, the auth
// token renewed, then the catalogue play flow sends the stream request with the shelf's
// videos as the playlist. A second tap while one play is on its way sends nothing.
//
// The shelf list and a shelf's videos are asked for again a few times, paced, when they do
// not come (an empty shelf counts), then the view says so; a touch asks again.

#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/SceneBase.h"
#include "Classes/net/ApiState.h"
#include "Classes/screens/shared/CataloguePlayFlow.h"
#include "Classes/screens/shared/ListRetry.h"
#include "Classes/screens/shared/PosterGrid.h"
#include "Classes/screens/promo/PromotionShelves.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/Control.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"

namespace stage {
class ColorLayer;
class Label;
class Sprite;
class TableView;
class Touch;
}  // namespace stage

class CallbackValue;
struct ListVideo;
struct ShelfItem;

class ScenePromoSub : public SceneBase, public stage::TableViewDataSource, public stage::TableViewDelegate {
public:
    static constexpr float kTopHeight = 328.f;
    static constexpr float kFontSize = 30.f;
    static constexpr int kPlayTagUnit = 5;
    static constexpr const char* kEmptyShelfText = "這個專題目前沒有影片\n請輕觸畫面重試";

    static ScenePromoSub* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;

    // -- Data -------------------------------------------------------------------------------
    void checkViewData() override;
    void doApiResultDone() override;
    void doGetListShelfByCategory() override;
    void onGetListShelfByCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                      const std::string& tag) override;
    void reGetAccessTokenThencheckViewData(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void doListVideoByShelf();
    void onGetListVideoByShelfDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void setLayoutTop();
    void setLayoutBot();

    // -- Table ------------------------------------------------------------------------------
    stage::Size cellSizeForTable(stage::TableView* table) override;
    int numberOfCellsInTableView(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int idx) override;
    void tableCellTouched(stage::TableView*, stage::TableViewCell*) override {}
    void scrollViewDidScroll(stage::ScrollView*) override {}
    void scrollViewDidZoom(stage::ScrollView*) override {}
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void onGetImageDone(bool success, CallbackValue& value);

    // -- Play -------------------------------------------------------------------------------
    // The play button of a tile: that tile's video, whatever cell the table reported.
    void playButtonCallback(stage::Ref* sender, stage::ControlEvent event);
    void ooGetVideoDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onReGetTokenDone2(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    // Back to the promotions.
    void topLayerLeftButtonCallback(stage::Ref* sender, stage::ControlEvent event) override;
    // The back key does what the back button does.
    bool onBackKey() override;

    void keyBackClicked() override {}
    void keyMenuClicked() override {}

    // -- For tests ----------------------------------------------------------------------------
    stage::TableView* getTableView() const { return m_pTableView.get(); }
    stage::Sprite* getBanner() const { return m_pBanner.get(); }
    int touchedIndex() const { return m_iTouchedIndex; }

protected:
    ScenePromoSub() = default;
    ~ScenePromoSub() override = default;

private:
    void backToPromotions();
    const ShelfItem* selectedShelf() const;
    const ListVideo* selectedVideos() const;
    int videoCount() const;
    // Asks for what is missing; once the shelves are held, the top bar and the shelf's head.
    void entry();
    void buildOrReload();
    void openLoadingBox(bool show);
    // The shelf the push names, when there is one waiting, becomes the selected one.
    void takePushedShelf();
    void addPlayButton(stage::Sprite* tile, int column);

    PosterGrid m_grid;
    PromotionShelves m_shelves;
    ListRetry m_videoRetry;
    stage::RefPtr<CataloguePlayFlow> m_playFlow;
    stage::WeakRef<stage::TableView> m_pTableView;
    stage::WeakRef<stage::ColorLayer> m_pTop;
    stage::WeakRef<stage::Sprite> m_pBanner;
    bool m_bEntered = false;
    // A play is on its way (video record, token, stream).
    bool m_bPlaying = false;
    int m_iTouchedIndex = -1;
};
