#pragma once
// The member's favourites (section 41) or play records (any other section) as rows of
// three posters, shown by the main frame for the personal area.
//
// Browse mode: each tile has a play button that plays its video (the catalogue play flow,
// with the shown list as the playlist). Edit mode, switched by the main frame's top bar:
// each tile has a selection toggle; the frame's delete box then deletes the whole
// selection in one request and the list is loaded again.
//
// A button takes its list index from its own cell, whatever cell the table reported last,
// and a button under a finger that scrolled the list does nothing. Token refusals renew
// the matching token and ask again, a bounded number of times; an empty list is told in a
// message box; a list that does not come is asked for again a few times, paced, then the
// view says so and a touch tries again; a deletion that fails closes the loading box.
//
// Answers reach the view through weak links, so one arriving after it is gone is dropped.

#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/SceneBase.h"
#include "Classes/net/ApiState.h"
#include "Classes/screens/shared/CataloguePlayFlow.h"
#include "Classes/screens/shared/ListRetry.h"
#include "Classes/screens/personal/PersonalRecordView.h"
#include "Classes/screens/shared/PosterGrid.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/Control.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"

namespace stage {
class ControlButton;
class TableView;
class Touch;
}  // namespace stage

class CallbackValue;
struct ListVideo;

class ScenePersonalRecord : public SceneBase,
                            public PersonalRecordView,
                            public stage::TableViewDataSource,
                            public stage::TableViewDelegate {
public:
    static constexpr int kSectionRecords = 40;
    static constexpr int kSectionFavourites = 41;
    // Tags of tile k's parts: 10 (k + 1) + 1 play, + 2 toggle, + 3 caption.
    static constexpr int kPlayTagUnit = 1;
    static constexpr int kToggleTagUnit = 2;
    static constexpr int kCaptionTagUnit = 3;
    // Token renewals one load or deletion may make before it gives up.
    static constexpr int kMaxRenewals = 3;
    static constexpr const char* kFavouritesTitle = "我的影片收藏";
    static constexpr const char* kFavouritesEmpty = "目前尚無任何影片收藏";
    static constexpr const char* kRecordsTitle = "我的播放記錄";
    static constexpr const char* kRecordsEmpty = "目前尚無任何播放記錄";
    static constexpr const char* kWithdrawnTitle = "影片已下架";
    static constexpr const char* kWithdrawnText = "請編輯刪除此影片";

    static ScenePersonalRecord* create();
    bool init() override;
    // Layout and the first load.
    void onEnterTransitionDidFinish() override;

    // -- Loading ----------------------------------------------------------------------------
    void doGetAuthToken();
    void onGetAuthTokenDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag) override;
    void doGetFavorData();
    void doGetRecordData();
    void onListVideoFavoriteDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onListPlayRecordDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void reGetAuthTokenThenListVideoFavorite(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                             const std::string& tag);
    void reGetAccessTokenThenListVideoFavorite(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                               const std::string& tag);
    void reGetAuthTokenThenListPlayRecord(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void reGetAccessTokenThenListPlayRecord(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                            const std::string& tag);

    // -- Deleting (PersonalRecordView) ------------------------------------------------------
    void doDeleteFavor() override;
    void doDeleteRecord() override;
    void onDelPlayFavorDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onDelPlayRecordDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void reGetAuthTokenThenDelPlayFavor(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void reGetAccessTokenThenDelPlayFavor(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void reGetAuthTokenThenDelPlayRecord(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void reGetAccessTokenThenDelPlayRecord(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                           const std::string& tag);

    // -- Modes (PersonalRecordView) ---------------------------------------------------------
    void setEditMode(bool on) override { m_bEdit = on; }
    bool isEditMode() const override { return m_bEdit; }
    bool hasSelection() const override { return !m_vecSelectedCodes.empty(); }
    bool hasRecords() const override { return shownCount() > 0; }
    void refreshTableView() override;

    // -- Table ------------------------------------------------------------------------------
    stage::Size cellSizeForTable(stage::TableView* table) override;
    int numberOfCellsInTableView(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int idx) override;
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    void scrollViewDidScroll(stage::ScrollView*) override {}
    void scrollViewDidZoom(stage::ScrollView*) override {}
    void onGetImageDoneInFavor(bool success, CallbackValue& value);
    void onGetImageDoneInRecord(bool success, CallbackValue& value);

    // -- Buttons ----------------------------------------------------------------------------
    void buttonCallback(stage::Ref* sender, stage::ControlEvent event);
    void toggleButtonCallback(stage::Ref* sender, stage::ControlEvent event);

    // A touch on the view tries again once a list failed for good.
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void keyBackClicked() override {}
    void keyMenuClicked() override {}

    // -- For tests ----------------------------------------------------------------------------
    stage::TableView* getTableView() const { return m_pTable.get(); }
    const std::vector<std::string>& selectedCodes() const { return m_vecSelectedCodes; }
    const std::vector<int>& selectedIndexes() const { return m_vecSelectedIndexes; }
    int selectedIndex() const { return m_iSelectedIndex; }
    bool isFavourites() const;

protected:
    ScenePersonalRecord();
    ~ScenePersonalRecord() override = default;

private:
    const ListVideo* shownList() const;
    int shownCount() const;
    // A list answer is in: the frame's edit button follows it.
    void listArrived();
    void loadList();
    void sendFavouritesRequest();
    void sendRecordsRequest();
    void sendDeletion();
    void clearSelection();
    void openLoadingBox(bool show);
    stage::Ref* frameScene() const;
    // The finger that pressed a button scrolled the list meanwhile.
    bool touchScrolled() const;
    // True while renewals are left for the current load or deletion (and counts one).
    bool renewalLeft();
    // A list answer that failed (its token renewals spent included): a paced repeat, or
    // once they are spent the retry message with the loading box closed.
    void listFailed();
    // The list request again, without emptying the list.
    void resendList();
    void decorateTile(stage::Sprite* tile, int column);
    void showMode(stage::TableViewCell* cell, int row);

    PosterGrid m_grid;
    stage::WeakRef<stage::TableView> m_pTable;
    stage::RefPtr<CataloguePlayFlow> m_playFlow;
    bool m_bEdit = false;
    bool m_bEntered = false;
    int m_iTouchedRow = -1;
    int m_iSelectedIndex = -1;
    std::vector<std::string> m_vecSelectedCodes;
    std::vector<int> m_vecSelectedIndexes;
    // A deletion is out: a second confirm sends nothing.
    bool m_bDeleting = false;
    std::vector<std::string> m_vecDeletingCodes;
    int m_iRenewals = 0;
    ListRetry m_retry;
};
