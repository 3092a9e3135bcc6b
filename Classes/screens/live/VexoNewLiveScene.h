#pragma once
// The live TV view, shown by the main frame for view number 2.
//
// Upper part: the channel carousel, one ball per channel on an ellipse with the current
// channel at the front (bottom centre) and smaller balls receding to the back. With more
// than nine channels the surplus waits, stacked, in the back slot; one bare ball stands
// there for them. A horizontal drag turns the carousel one channel per 40 points.
// Lower part: today's guide of the current channel, scrolled so that the programme on air
// is the third row and drawn highlighted.
//
// Tapping the front ball asks the service for the channel's stream and hands the play
// parameters to the host's player; an expired access or auth token is renewed and the
// request repeated. A push to play makes the view start a channel as soon as it enters.
//
// The channel list and the guides are the data manager's, loaded before the view is
// built. Every answer (stream, token, logo) reaches the view through a weak link, so one
// that arrives after the view is gone is dropped.

#include <json/value.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/SceneBase.h"
#include "Classes/net/ApiState.h"
#include "Classes/platform/PlayParameterRecord.h"
#include "engine/base/Geometry.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"

namespace stage {
class ColorLayer;
class Label;
class Scene;
class Sprite;
class Touch;
}  // namespace stage

class CallbackValue;
struct EpgShow;

class VexoNewLiveScene : public SceneBase, public stage::TableViewDataSource, public stage::TableViewDelegate {
public:
    // A channel's ball turns every this many points of horizontal drag.
    static constexpr float kDragStep = 40.f;
    // The half axes of the carousel's ellipse.
    static constexpr float kEllipseRadiusX = 240.f;
    static constexpr float kEllipseRadiusY = 130.f;
    // Angle between two neighbouring balls, in degrees.
    static constexpr float kBallStep = 36.f;
    // Balls shown with logo and label; the rest wait in the back slot.
    static constexpr int kShownBalls = 9;
    // Seconds a ball takes to reach its new place.
    static constexpr float kTurnDuration = 0.1f;
    // The two children of a ball.
    static constexpr int kLogoTag = 0;
    static constexpr int kLabelTag = 1;
    // Over every ball: the front slot's focus target.
    static constexpr int kFrontTargetZOrder = 100;
    // The size logos are downloaded at.
    static constexpr int kLogoSize = 130;
    // The three parts of a guide row.
    static constexpr int kRowLayerTag = 0;
    static constexpr int kRowTimeTag = 1;
    static constexpr int kRowNameTag = 2;
    static constexpr float kRowHeight = 44.8f;
    // Names longer than this many bytes get a row of twice the height.
    static constexpr std::size_t kLongNameBytes = 31;

    static stage::Scene* scene();
    static VexoNewLiveScene* create();
    bool init() override;

    // -- Carousel -------------------------------------------------------------------------
    // Lays the balls out around the current channel; `forward` tells the direction of the
    // last turn, `animate` moves and scales them in kTurnDuration instead of at once.
    void setChannelBall(bool forward, bool animate);
    // The next channel index forward or backward, wrapping at both ends.
    int calNextChannelIdx(int index, bool forward) const;
    // Asks for the logo of channel `index`, shown in `sprite` at width x height.
    void downloadLogoImage(int index, stage::Sprite* sprite, int width, int height);
    void onGetImageDone(bool success, CallbackValue& value);

    // -- Guide ----------------------------------------------------------------------------
    // Scrolls the guide so that the programme on air is the third row from the top where
    // the day has earlier programmes, and the guide fills its area while rows are hidden.
    void updateCurrentEpgPos();
    // The guide's table, filling the list layer.
    void setListTableView();

    // -- Playing --------------------------------------------------------------------------
    // The front ball was tapped: on first use only the instruction overlay goes; otherwise
    // the current channel's stream is requested.
    void ballButtonCallback();
    void onGetMediaUrlDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    // Plays the channel a push named, when it is in the list.
    void doPushActionPlay();
    // The first-use instruction overlay; once dismissed it never shows again.
    void setOpenInstroLive(bool show);
    // The play-parameter record of the current channel, as handed to the player.
    Json::Value buildPlayRecord() const;

    // Token renewals one tap may make before a refusal ends it in the play-failure box.
    static constexpr int kMaxRenewalsPerTap = 3;

    // -- State, for the frame and for tests -----------------------------------------------
    int getCurrentChannelIndex() const { return m_iCurChannelIdx; }
    int getChannelCount() const { return m_iChannelCount; }
    bool isBusy() const { return m_bBusy; }
    // Null until built (or once removed by other means).
    stage::ColorLayer* getBallLayer() const { return m_pBallLayer.get(); }
    stage::ColorLayer* getListLayer() const { return m_pListLayer.get(); }
    stage::TableView* getTableView() const { return m_pTableView.get(); }
    // The current channel's name over the front ball.
    stage::Label* getChannelNameLabel() const { return m_pChannelName.get(); }
    // The ball of channel `index`, or null.
    stage::Sprite* getBall(int index) const;

    // -- Touches (cancelled behaves as ended) -----------------------------------------------
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<stage::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<stage::Touch*>& touches) override;

    // -- Guide table ----------------------------------------------------------------------
    stage::Size cellSizeForTable(stage::TableView* table) override;
    stage::Size tableCellSizeForIndex(stage::TableView* table, int idx) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int idx) override;
    int numberOfCellsInTableView(stage::TableView* table) override;

    // -- Life -----------------------------------------------------------------------------
    // Shows the overlay, serves a push to play, lays the carousel and the guide out and
    // starts taking touches.
    void onEnterTransitionDidFinish() override;

protected:
    VexoNewLiveScene() = default;
    // Gives back the pictures and sprite frames the view registered.
    ~VexoNewLiveScene() override;

private:
    // Asks for the current channel's stream; the loading box is already open.
    void requestStream();
    // The loading box for the stream and its renewals, which the user may give up.
    void openStreamBox();
    // The user gave up waiting for the stream (a tap on the loading box, the back key):
    // the request is stopped and the box closes.
    void cancelStream();
    // A renewed access or auth token has come back: the stream is asked for again.
    void onRenewAccessTokenDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onRenewAuthTokenDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    // The tap's request has failed for good: the user is told, once.
    void showPlayFailure();
    // Asks again for the downloaded logos of the balls that still show none.
    void askForMissingLogos();
    PlayParameterRecord playRecord() const;
    // The ball of channel `index`, made with its logo and label when missing.
    stage::Sprite* ballFor(int index);
    void addFrontTarget(stage::ColorLayer* ballLayer);
    // Once the ball's downloaded logo has its picture: sized as a built-in logo (or inside
    // the rim when it is an opaque square), in place of the channel's name.
    static void showDownloadedLogo(stage::Sprite* ball);
    // Shows `frameName` ("on.png" / "off.png") on the ball of channel `index`.
    void showBallFrame(int index, const char* frameName);
    bool isAnyBallTurning() const;
    // The current channel's name over the front ball.
    void showChannelName();
    // The touch lies in the ball layer's box / in the front ball's box.
    bool isInBallLayer(const stage::Touch* touch) const;
    bool isInFrontBall(const stage::Touch* touch) const;
    // Turns the carousel one channel and brings the guide along.
    void turn(bool forward);
    // The guide's first row in view: the one on air third where there are earlier
    // programmes, but never with an empty band under the day's last while rows are hidden.
    int firstGuideRow(int onAir);
    // The height of the guide's rows above `row`.
    float heightAbove(int row);
    // The current channel's programmes of the guide date; null when it has none. Reading
    // never files empty days into the guide.
    const std::vector<EpgShow>* currentProgrammes() const;
    // The scene the main frame stands in: the guard of the view's requests.
    stage::Ref* frameScene() const;
    void openLoadingBox(bool show);

    stage::Size m_winSize;
    // The view's nodes, held weakly: the frame may clear the view's children wholesale.
    stage::WeakRef<stage::Sprite> m_pBackground;
    // One ball per channel, each tagged with its channel's index.
    stage::WeakRef<stage::ColorLayer> m_pBallLayer;
    // The focus target in the front slot.
    stage::WeakRef<stage::Node> m_pFrontTarget;
    // The current drag has turned the carousel at least once.
    bool m_bMoved = false;
    // The current touch began inside the ball layer.
    bool m_bDragging = false;
    // In the background's coordinates.
    stage::Point m_dragStart;
    stage::WeakRef<stage::Label> m_pChannelName;
    stage::WeakRef<stage::ColorLayer> m_pListLayer;
    stage::WeakRef<stage::TableView> m_pTableView;
    stage::Size m_rowSize;
    int m_iCurChannelIdx = 0;
    // The front ball shows its pressed picture.
    bool m_bPressed = false;
    // Sprite frames (and textures) added for downloaded logos, by file path.
    std::set<std::string> m_setDownloadedLogo;
    // Channels whose logo download is under way.
    std::set<int> m_setLogoLoading;
    // A stream request is in flight: touches are ignored.
    bool m_bBusy = false;
    // Token renewals made for the current tap.
    int m_iRenewals = 0;
    // The stream request under way, for giving it up.
    long m_lStreamTransfer = 0;
    // The size of the channel list when the view was built.
    int m_iChannelCount = 0;
};
