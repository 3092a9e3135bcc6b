#pragma once
// The first view of a new frame, and the stored push action that may decide it.
//
// The first time the frame asks, the push action stored by the host is read and erased
// before anything is built, so that a push is acted on once even if what it opens fails.
// A theme push opens the promotion detail, a channel push live TV with that channel
// playing, and a video push the video's detail, whose section waits for the video's
// category from the service. Once the action is settled the frame builds the view of the
// current view number. The frame owns this part and receives the video's answer itself,
// weakly, so an answer to a frame that has gone is dropped.

#include <json/value.h>

#include <string>

#include "Classes/net/ApiState.h"

class VexoSceneMain;

class FramePushRoute {
public:
    explicit FramePushRoute(VexoSceneMain& frame) : m_frame(frame) {}

    // Builds the view of the current view number, once the push action has been looked at
    // (LoadPushMessage first otherwise).
    void setFirstView();
    // Consumes the stored push action and builds the first view it names; a video push
    // asks for the video first.
    void LoadPushMessage();
    // The video of a "vod, " push: its category picks the section; the first view follows
    // whatever the answer.
    void onGetVideoDone(API_STATE_TOKEN_DEF state, const Json::Value& json);
    // False until the push action has been looked at.
    bool isDone() const { return m_bDone; }

private:
    void settle();

    // The owner; it outlives this part.
    VexoSceneMain& m_frame;
    bool m_bDone = false;
};
