#pragma once
// The promotion shelves, loaded once per run, as both promotion views ask for them: the
// request, and what its answer leads to (the list kept, a token renewal, or a paced
// repeat that ends in a message the user can touch to try again).

#include <json/value.h>

#include <functional>
#include <string>

#include "Classes/net/ApiResultCallback.h"
#include "Classes/net/ApiState.h"
#include "Classes/screens/shared/ListRetry.h"

class SceneBase;

class PromotionShelves {
public:
    // The shelf list has been loaded in this run.
    static bool loaded();
    // Opens the loading box and asks for the shelves of the promotion category, the answer
    // guarded by the scene that holds `view`'s frame.
    static void request(SceneBase* view, ApiResultCallback callback);
    // An answer: true when the list is now held (load state 1). Otherwise a refused token
    // runs `renew`, any other failure runs `repeat` after a pause, both a bounded number of
    // times; then `view` shows the retry message.
    bool onAnswer(SceneBase* view, API_STATE_TOKEN_DEF state, const Json::Value& json,
                  const std::function<void()>& renew, const std::function<void()>& repeat);
    // A touch on `view`: true when it was taken to try again (the message goes, `repeat` runs).
    bool onTouch(SceneBase* view, const std::function<void()>& repeat) { return m_retry.onTouch(view, repeat); }
    ListRetry& retry() { return m_retry; }

private:
    ListRetry m_retry;
};
