#pragma once
// Paced, bounded repeats of a list request for the catalogue screens, and the state the
// user sees when they are spent.
//
// A failed list answer, or a successful one that leaves the list empty, is asked for
// again after a pause in app time that doubles each time (1, 2, 4 s); after kMaxRepeats
// repeats the loading box is closed and the view shows a message over its area. A touch
// on the view then starts afresh with one request at once.
//
//     if (!m_retry.onFailure(this, [this] { checkViewData(); }, kEmptyText)) return;  // state shown
//     ...
//     void onTouchesBegan(...) { if (m_retry.onTouch(this, [this] { checkViewData(); })) return; ... }
//     // a list that arrived: m_retry.onSuccess(this);
//
// A service that takes the request and never answers must not keep the loading box up
// through every repeat: watch() after the first request starts a wait of kAnswerWait app
// seconds, which repeats do not restart; when no list has come by then, the loading box
// closes and the message shows. A list that comes later still replaces the message.
//
// The repeat and the wait are scheduled on the view itself, so they die with the view.

#include <functional>
#include <string>

class SceneBase;

class ListRetry {
public:
    static constexpr int kMaxRepeats = 3;
    static constexpr float kFirstPause = 1.f;
    static constexpr float kAnswerWait = 12.f;
    static constexpr int kMessageTag = 77001;
    // The default message: the content cannot be had now; a touch tries again.
    static constexpr const char* kFailureText = "暫時無法取得內容\n請輕觸畫面重試";

    // One more failed or empty answer. True when a repeat is scheduled (run `repeat` on
    // `view` after the next pause); false once the repeats are spent: the loading box is
    // closed and `message` shown in the view.
    bool onFailure(SceneBase* view, const std::function<void()>& repeat, const std::string& message = kFailureText);
    // An answer refused for its access token: `renew` runs at once while repeats are
    // left (a renewal counts as one), else the message shows as for onFailure.
    bool onRefusal(SceneBase* view, const std::function<void()>& renew, const std::string& message = kFailureText);
    // The state without repeats: the loading box closed, `message` shown; a touch runs
    // what onTouch is given.
    void showMessage(SceneBase* view, const std::string& message);
    // A touch on the view while the message is shown: the message goes, the count starts
    // again and `repeat` runs at once. False (and nothing done) when no message is shown.
    bool onTouch(SceneBase* view, const std::function<void()>& repeat);
    // The list arrived: the count starts again and any message goes.
    void onSuccess(SceneBase* view);
    // The list was asked for: the wait for an answer starts unless it runs already.
    void watch(SceneBase* view, const std::string& message = kFailureText);

    // Failures since the last success or touch.
    int failures() const { return m_iFailures; }
    // The pause before the next repeat.
    float nextPause() const;
    bool isShowingMessage(const SceneBase* view) const;

private:
    void hideMessage(SceneBase* view);

    int m_iFailures = 0;
};
