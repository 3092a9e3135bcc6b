#pragma once
// The first scene: the splash picture and the version label, shown while the device signs
// in and the first data loads.
//
// Once its entry has finished it polls every 0.1 s. Every 2 s, and on the tick after any
// load succeeded (the result operations set the data manager's poll counter to 999), it
// checks in a fixed order what is still missing: auth token renewal, sign-in (the
// remembered member, else a guest), access token, channel list, then guide, shelf
// categories, video categories and the type configuration. A request still out is not
// sent again; a failed one is sent again by a later check, without limit, while the
// splash stays. After a round in which something failed, or whose requests have waited
// kAnswerWait without an answer, the repeats slow down (2, 4, 8, 16, then every 30 s)
// until an answer is accepted, and the splash says that the service cannot be reached
// and when it tries again; a touch tries at once. One second after everything is in it sets up push
// notifications and fades down to the main frame.

#include <string>
#include <vector>

#include "Classes/SceneBase.h"
#include "Classes/screens/open/StartupRetry.h"
#include "engine/base/WeakRef.h"

namespace stage {
class Label;
class Node;
class Scene;
class Touch;
}  // namespace stage

class SceneOpen : public SceneBase {
public:
    // The poll period, and the number of polls between two regular checks.
    static constexpr float kPollInterval = 0.1f;
    static constexpr int kPollsPerCheck = 19;
    // App seconds the splash waits for the requests of a round before it says that the
    // service cannot be reached (the HTTP client's own bounds are real time).
    static constexpr double kAnswerWait = 8.0;
    // From the last load to the hand-over, and the fade to the main frame.
    static constexpr float kHandOverDelay = 1.0f;
    static constexpr float kFadeDuration = 1.0f;
    // The tag of the delayed hand-over action.
    static constexpr int kHandOverActionTag = 0x4f50454e;

    // A new scene holding one SceneOpen layer.
    static stage::Scene* scene();
    static SceneOpen* create();
    bool init() override;

    // The small label in the lower-left corner: version name, build and server letters.
    void setShowVer();

    // -- The checks -----------------------------------------------------------------------
    // Sends the first missing request of the fixed order (or all of the last four that are
    // missing); nothing once the start has handed over the view number.
    void checkViewData() override;
    // Everything is in and somebody is signed in: the hand-over, one second later.
    void doApiResultDone() override;
    // The 0.1 s poll: a regular check every 2 s, an immediate one after a success.
    void delaySchedule(float dt);
    // Push set-up, then the fade to the main frame; this layer leaves its scene.
    void callBackChangeScene(stage::Node* node);
    // The design resolution back to the size saved at start, stretched to the frame.
    void onResetDesignResolutionSize();

    // Starts the polling and runs the first check.
    void onEnterTransitionDidFinish() override;

    // -- Failures -------------------------------------------------------------------------
    // Notes the sign-in's outcome, which has no load state of its own.
    void onLoginDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag) override;
    // The renewal is answered: the next check may renew again.
    void onGetAuthTokenDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag) override;
    // A touch while the splash waits to try again tries at once.
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;
    const StartupRetry& getRetry() const { return m_retry; }
    // The retry notice on the splash; null before init. Hidden while nothing failed.
    stage::Node* getRetryNotice() const;
    // The notice's text, "" while it is hidden.
    std::string getRetryText() const;

protected:
    SceneOpen() = default;

private:
    // Sees from the load states what succeeded and what failed since the last poll.
    void observeLoads();
    // The notice brought in line with the pacing.
    void updateRetryNotice();
    void buildRetryNotice();
    static double appTime();

    StartupRetry m_retry;
    // Loads held at the last poll, counting each channel's guide: a rise is an accepted
    // answer.
    int m_iProgress = 0;
    // The last sign-in's outcome: 0 not asked, 11 under way, 1 accepted, else failed.
    int m_iLoginState = 0;
    bool m_bAuthTokenOut = false;
    // Since when something of the start has been out without an answer; -1 when nothing is.
    double m_dOutSince = -1;
    stage::WeakRef<stage::Node> m_pRetryNotice;
    stage::WeakRef<stage::Label> m_pRetryLabel;

    // The design resolution at start, restored after the splash is placed and again at
    // the hand-over.
    float m_fDesignWidth = 0;
    float m_fDesignHeight = 0;
};
