#pragma once
// The video station's catalogue view, shown by the main frame for view number 1 with the
// section (10 to 17) the station menu chose.
//
// Every section but the movies shows its list as rows of three poster tiles: the hot
// shelf (10), the concerts (14) as videos, the other sections as series. The movie
// section (12) shows the fixed three-by-three grid of genres, each tile with its Big5
// caption and the genre's news picture. A poster opens the detail view (view number 98),
// a genre the category view (97); both replace the main frame.
//
// Lists live in the data manager; the view asks for what is missing, draws what is there
// and ignores every answer that arrives once the view number is no longer 1. A failed or
// empty list is asked for again a few times at a growing pause; then the view says so
// and a touch asks again.
//
// The first use shows the station's instruction overlay; the first scroll or touch on a
// row takes it away for good.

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

class SceneStation : public SceneBase, public stage::TableViewDataSource, public stage::TableViewDelegate {
public:
    static constexpr int kSectionHot = 10;
    static constexpr int kSectionMovie = 12;
    // Rows of the genre grid, whatever the properties file lists.
    static constexpr int kGenreRows = 3;

    static SceneStation* create();
    bool init() override;

    // The category code of a station section; "" for a number that is not one.
    static std::string categoryOfSection(int section);
    // The genre grid's caption at (row, column), converted from Big5; "" outside the grid.
    static std::string genreCaption(int row, int column);

    // -- Entry, data check and fetches ----------------------------------------------------
    // Entry: also run again by the main frame when the user picks another section.
    void onEnterTransitionDidFinish() override;
    void checkViewData() override;
    void doApiResultDone() override;
    void doListVideoHot();
    void doListVideoOther();
    void doListEpisodeByCategory();
    void onGetListVideoHotDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onGetListVideoOtherDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onGetListEpisodeByCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onGetListNewsImageDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void reGetAccessTokenThencheckViewData(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void reGetAccessTokenThenListNewsImage(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onGetImageDone(bool success, CallbackValue& value);

    // -- Table ------------------------------------------------------------------------------
    void setMainLayout();
    stage::Size cellSizeForTable(stage::TableView* table) override;
    int numberOfCellsInTableView(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int idx) override;
    stage::TableViewCell* getCellByMovie(stage::TableView* table, int idx);
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    // A held tile shows pressed.
    void tableCellHighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellUnhighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void scrollViewDidScroll(stage::ScrollView* view) override;
    // Records the touched column; a touch on the "try again" message asks again.
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;

    // -- State, for tests -------------------------------------------------------------------
    stage::TableView* getTableView() const { return m_pTableView.get(); }
    int getTouchedColumn() const { return m_iTouchedColumn; }
    const ListRetry& retry() const { return m_retry; }
    const PosterGrid& grid() const { return m_grid; }

protected:
    SceneStation() = default;
    ~SceneStation() override = default;

private:
    // The entries of the current section's list, and what tile i shows.
    int itemCount() const;
    bool posterAt(int index, PosterGrid::Poster& poster) const;
    bool genreAt(int index, PosterGrid::Poster& poster) const;
    bool isMovieSection() const;
    // One list answer: build, or repeat at a pace, or renew the access token.
    void onListDone(API_STATE_TOKEN_DEF state, const Json::Value& json);
    void requestNewsImages();
    // A touch on the "try again" message: the section's failed request once more.
    void askAgain();
    void buildOrReload();
    void openLoadingBox(bool show);
    bool isCurrent() const;
    // The first-use overlay is still to be dismissed; dismisses it for good.
    static bool firstUse();
    void dismissFirstUse();

    stage::WeakRef<stage::TableView> m_pTableView;
    PosterGrid m_grid;
    ListRetry m_retry;
    int m_iTouchedColumn = -1;
    TilePress m_press;
};
