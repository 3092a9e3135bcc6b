#pragma once
// Playing a video of the catalogue in the host's player: one stream request to the media
// service, then one play-parameter record handed to the player. The video detail view,
// the promotion detail and the personal records each hold one flow and describe every
// play in a Request; the flow does the rest:
//
// - sends the stream request (force-refreshed, guarded by the scene that holds the main
//   frame) with the request's file key and bit rate, the loading box open;
// - on success builds the record from the data manager's state and the Request, and
//   hands its styled text to the player;
// - on "EA001" / "EA002" renews the access / auth token and sends the request again with
//   the same description (the video the user chose), at most kMaxRenewals times per play;
// - on any other failure closes the loading box and tells the user once, in an
//   information box, that the video cannot be played now; "00002" (withdrawn) gives the
//   screen's own message instead when the Request names one, and "00004" says the video
//   is not yet released.
// A second play while one is out (request or renewal) is refused: play() returns false.
// A tap on the loading box or the back key gives the play up: the request is stopped, the
// box closes and nothing more comes of it.
//
// How a screen uses it:
//
//     m_playFlow = CataloguePlayFlow::create(this);            // in init; a RefPtr member
//     CataloguePlayFlow::Request r;
//     r.fileKey = video.getVideoFile("01").filekey;            // what the request names
//     r.bitrate = CataloguePlayFlow::Bitrate::Swapped;
//     r.videoName = video.videoname; r.videoCode = video.videocode;
//     r.playlist = {...}; r.channels = CataloguePlayFlow::Channels::All;  // its column
//     m_playFlow->play(std::move(r));
//
// A screen that wants to hear the name and code finally played (after the playlist was
// turned round) implements CataloguePlayFlow::Listener.
//
// Answers reach the flow through weak links; the flow reaches its screen weakly too, so
// nothing is called once the screen has gone.

#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/net/ApiState.h"
#include "Classes/platform/PlayParameterRecord.h"
#include "Classes/screens/shared/PlayFailureBox.h"
#include "engine/base/Ref.h"
#include "engine/base/WeakRef.h"

class DataManager;
class SceneBase;

class CataloguePlayFlow : public stage::Ref {
public:
    // Token renewals one play may make before it gives up as a failure.
    static constexpr int kMaxRenewals = 3;
    // The texts of the information box of a failed play.
    static constexpr const char* kFailureTitle = PlayFailureBox::kTitle;
    static constexpr const char* kFailureText = PlayFailureBox::kContent;
    static constexpr const char* kNotReleasedTitle = PlayFailureBox::kNotReleasedTitle;

    // The bit rate a request sends: Swapped sends "tabletSmil" as "mobileSmil"; Plain
    // sends the setting as it is. The record always carries the setting as it is.
    enum class Bitrate { Swapped, Plain };
    // The channels of the record: every channel of the data manager's list, or one "" pair.
    enum class Channels { All, SingleEmpty };

    struct Request {
        // -- What the stream request names --------------------------------------------
        std::string fileKey;
        Bitrate bitrate = Bitrate::Swapped;
        // Sent after a token renewal in place of fileKey when not empty.
        std::string renewedFileKey;
        // -- The record ---------------------------------------------------------------
        std::string videoName;
        std::string videoCode;
        int videoCount = 0;
        bool scaleView = false;
        bool openVodButton = false;
        // The playlist; none gives the single "" / "" entry.
        std::vector<PlayParameterRecord::Video> playlist;
        Channels channels = Channels::All;
        // The playlist is shown from its end: it is turned round (its empty last entry
        // stays last) and the record names entry `shownIndex` of the turned list.
        bool fromEnd = false;
        int shownIndex = 0;
        // -- Messages -----------------------------------------------------------------
        // "00002" (withdrawn) shows this host message instead of the failure box, when set.
        std::string withdrawnTitle;
        std::string withdrawnText;
    };

    // Told the name and code the record finally named (after turning the playlist).
    class Listener {
    public:
        virtual void cataloguePlayStarted(const std::string& videoName, const std::string& videoCode) = 0;

    protected:
        ~Listener() = default;
    };

    // `screen` is held weakly; it is the view whose parent is the main frame.
    static CataloguePlayFlow* create(SceneBase* screen);

    // Opens the loading box and sends the request. False, sending nothing, while a play
    // is out, when the file key is empty, or when the request could not be sent (then the
    // loading box is closed and the failure box shown).
    bool play(Request request);
    bool isBusy() const { return m_bBusy; }
    // Gives up the play that is out; nothing when none is.
    void cancel();
    // The description of the play out (or of the last one).
    const Request& request() const { return m_request; }
    // The last record handed to the player; null before any.
    const Json::Value& lastRecord() const { return m_lastRecord; }

    // The record the request gives with the data manager's state, and the name and code
    // it names (after turning a playlist shown from its end).
    static PlayParameterRecord buildRecord(const Request& request, const DataManager& data,
                                           std::string* playedName = nullptr, std::string* playedCode = nullptr);
    // The bit rate a request sends for `setting`.
    static std::string sentBitrate(const std::string& setting, Bitrate form);

    // -- Answers --------------------------------------------------------------------------
    void onGetMediaUrlDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onReGetTokenDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);

protected:
    CataloguePlayFlow() = default;
    ~CataloguePlayFlow() override = default;

private:
    bool send(const std::string& fileKey);
    void finish();
    void fail(const std::string& code);
    void openLoadingBox(bool show);
    // The loading box, which a tap or the back key turns into giving the play up.
    void openCancellableBox();
    stage::Ref* guardScene() const;

    stage::WeakRef<SceneBase> m_screen;
    Request m_request;
    bool m_bBusy = false;
    int m_iRenewals = 0;
    // The stream request under way, for giving it up.
    long m_lTransfer = 0;
    Json::Value m_lastRecord;
};
