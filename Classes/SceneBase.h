#pragma once
// The base of the opening scene, the main frame and every content view.
//
// It adds to the layout scene base:
// - a kit for the screen chrome built by hand: a full-window background, a top bar with a
//   left and a right button and a centred title, and factories that turn picture files
//   into buttons, toggles and stretchable sprites;
// - the fetches several screens share (tokens, sign-in, channels, guide, now playing,
//   category lists, the type configuration), each skipped while the data manager's load
//   state says the data is held (1), each answer written back into that load state;
// - the two hooks every screen overrides: checkViewData (ask for what is missing) and
//   doApiResultDone (everything has arrived: build the view).
//
// Fetches are guarded by the view's parent: a view standing directly in its scene (the
// opening scene, the main frame) hears its answers; for a view inside the main frame only
// the data manager files them. Answers reach the view through a weak link, so one that
// arrives after the view died is dropped.

#include <json/value.h>

#include <ctime>
#include <set>
#include <string>

#include "Classes/net/ApiResultCallback.h"
#include "Classes/net/ApiState.h"
#include "Classes/toolkit/FBaseScene.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Control.h"

namespace stage {
class Label;
class Menu;
class MenuItemToggle;
class Scale9Sprite;
}  // namespace stage

class DataManager;
class MainFrame;

// Colour types of the screens: 1 (and any value not listed) the blue of the bars, 2 dark
// grey, 3 white, 4 black.
stage::Color3B getCCC3ByType(int type);
// The same, opaque.
stage::Color4B getCCC4ByType(int type);

class SceneBase : public FBaseScene {
public:
    // Height of the top bar.
    static constexpr float kTopLayerHeight = 88.f;
    // The share of its colour, in 255ths, a held button of one picture keeps.
    static constexpr unsigned char kHeldShade = 150;
    // Load state written by the opening scene once it has sent a request.
    static constexpr int kStateRequested = 11;
    // Poll counter value that makes the opening scene's next tick check at once.
    static constexpr int kPollNow = 999;

    // -- Chrome ---------------------------------------------------------------------------
    // An opaque white layer of the window's size with "TV logo.png" (or `file`) centred.
    void setBackground();
    void setBackground(const std::string& file);
    // A bar of colour type 1 across the top of the window, 88 high; replaces an earlier one.
    void setTopLayer();
    // Removes the bar and everything on it; nothing without one.
    void removeTopLayer();
    // A button at the left (right) end of the bar, whose touch-up-inside reaches
    // topLayerLeftButtonCallback (topLayerRightButtonCallback); replaces the earlier one.
    // Null without a bar.
    stage::ControlButton* setTopLayerButtonLeft(const std::string& normal, const std::string& pressed);
    stage::ControlButton* setTopLayerButtonRight(const std::string& normal, const std::string& pressed);
    // A black title centred in the bar, clear of the two buttons. Null without a bar.
    stage::Label* setTopTitleCenter(const std::string& text);
    // Null when absent (or taken off the view by other means).
    stage::ColorLayer* getTopLayer() const;
    stage::ControlButton* getTopLayerButtonLeft() const;
    stage::ControlButton* getTopLayerButtonRight() const;

    // -- Factories ------------------------------------------------------------------------
    // A button whose backgrounds are stretchable sprites of the pictures (a 1-point border
    // kept unstretched), without zoom on touch, as large as the normal picture. A missing
    // picture leaves that state without a background.
    static stage::ControlButton* getButtonByFile(const std::string& normal);
    static stage::ControlButton* getButtonByFile(const std::string& normal, const std::string& highlighted);
    static stage::ControlButton* getButtonByFile(const std::string& normal, const std::string& highlighted,
                                                 const std::string& disabled);
    // The picture as the background of `button` in `state`.
    static void setButtonSpriteByFile(stage::ControlButton* button, const std::string& file,
                                      stage::ControlState state);
    // A stretchable sprite of the picture with a 1-point border; null when it is missing.
    static stage::Scale9Sprite* getCCScale9SpriteByFile(const std::string& file);
    // A two-state toggle of the pictures reporting to toggleCallback, in a menu of its own;
    // returns the menu. Null when a picture is missing.
    stage::Menu* getToggleByFile(const std::string& first, const std::string& second);
    // A five-state toggle reporting to toggleCallback; returns the item itself.
    stage::MenuItemToggle* getToggleByFile(const std::string& p1, const std::string& p2, const std::string& p3,
                                           const std::string& p4, const std::string& p5);
    // The picture's size in points; zero when it is missing.
    static stage::Size getSizeByFile(const std::string& file);
    static stage::Size getWinSize();
    // Places `node` at half its own size.
    static void setNodeCenter(stage::Node* node);
    // Replaces every `from` in `text` by `to`, searching on behind each replacement, so a
    // replacement holding `from` is not replaced again. An empty `from` changes nothing.
    static void StringReplace(std::string& text, const std::string& from, const std::string& to);

    // -- Shared requests --------------------------------------------------------------------
    // A new access token, whatever the load state: the views' renewal after "EA001".
    void requestAccessToken(stage::Ref* guardScene, ApiResultCallback callback);
    // A new auth token for the signed-in user: the renewal after "EA002".
    void requestAuthToken(stage::Ref* guardScene, ApiResultCallback callback);
    // The answer's "status"."code", "" when it has none.
    static std::string statusCode(const Json::Value& answer);
    // The main frame this view stands in, or null.
    MainFrame* getMainFrame() const;

    // -- Hooks and fetches, in this order ---------------------------------------------------
    // The top bar's buttons; nothing here.
    virtual void topLayerLeftButtonCallback(stage::Ref* sender, stage::ControlEvent event);
    virtual void topLayerRightButtonCallback(stage::Ref* sender, stage::ControlEvent event);
    // A toggle made by getToggleByFile was activated; nothing here.
    virtual void toggleCallback(stage::Ref* sender);
    // Decide what is still missing and ask for it; nothing here.
    virtual void checkViewData();
    // Sign in as a guest, or as the member whose account and password the data manager holds.
    virtual void doLoginVexoGuest();
    virtual void doLoginVexo();
    virtual void onLoginDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    // Everything the view needs has arrived; nothing here.
    virtual void doApiResultDone();
    virtual void doAuthToken();
    // Nothing here: the data manager keeps the token.
    virtual void onGetAuthTokenDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    virtual void doAccessToken();
    virtual void onGetAccessTokenDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    virtual void doGetChannelList();
    virtual void onGetChannelListDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    // Today's guide of every channel of the list.
    virtual void doGetQueryEPG();
    virtual void onGetQueryEPGDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    // The programme on air of every channel not yet loaded.
    virtual void doGetNowPlaying();
    virtual void onGetNowPlayingDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    virtual void doGetListCategoryByShelf();
    virtual void onGetListCategoryByShelfDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                              const std::string& tag);
    // Nothing here: the promotion views ask for their own shelves.
    virtual void doGetListShelfByCategory();
    virtual void onGetListShelfByCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                              const std::string& tag);
    virtual void doGetListVideoCategory();
    virtual void onGetListVideoCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                            const std::string& tag);
    // The type configuration file; only the data manager hears the answer.
    virtual void doGetListMovieCategory();
    // The host's back key, offered by the main frame to the view it shows once no box is
    // open: a view with a back button of its own does what that button does and returns
    // true; false (here) leaves the frame to ask whether to leave the application.
    virtual bool onBackKey();

    // -- Life -----------------------------------------------------------------------------
    // Runs checkViewData.
    void onEnterTransitionDidFinish() override;
    // Stops actions and timers and lets the texture cache drop what nothing shows.
    void onExit() override;

    // The guide date text of `day`: four-digit year, two-digit month and day.
    static std::string guideDate(const std::tm& day);

protected:
    SceneBase() = default;
    ~SceneBase() override = default;

    // The data manager; null only in a process without one.
    static DataManager* data();
    // The guard of the shared fetches: the parent.
    stage::Ref* guardScene() const;

private:
    // A load state from an answer: an answer whose token was refused counts as failed,
    // whatever the transfer said, and sends for a new access token.
    int loadStateOf(API_STATE_TOKEN_DEF state, const Json::Value& json);
    // Makes the opening scene's poll check again at once.
    static void pollNow();

    // The top bar, a child of the view, and its buttons, children of the bar. Weak, since
    // a screen may clear its children wholesale.
    stage::WeakRef<stage::ColorLayer> m_pTopLayer;
    stage::WeakRef<stage::ControlButton> m_pTopLayerButtonLeft;
    stage::WeakRef<stage::ControlButton> m_pTopLayerButtonRight;
    // Guide answers still expected from the round sent last, and the last failed state
    // seen; the channels whose guide of the guide date has not been accepted yet.
    int m_iGuidePending = 0;
    int m_iGuideFailState = API_STATE_SUCCESS;
    bool m_bGuideRound = false;
    std::set<std::string> m_setGuideMissing;
    // Answers of the round accepted, and refused for the token; the most channels the
    // next round asks for (0: all that are missing).
    int m_iGuideAccepted = 0;
    int m_iGuideRefused = 0;
    int m_iGuideBatch = 0;
};
