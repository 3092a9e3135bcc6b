/*
 * Takes one play from a Request to the player: play() sends the stream request, onGetMediaUrlDone
 * hands over a record, renews a token or fails, and onReGetTokenDone sends again. m_bBusy marks
 * the play as out until it ends, and a renewal answer that finds it cleared does nothing.
 * m_request has to stay unchanged for that time, since resending, the record and the failure
 * message read it. The record is built from the data manager's state at the moment of the answer,
 * not at the tap.
 */
#include "Classes/screens/shared/CataloguePlayFlow.h"

#include <algorithm>

#include "Classes/SceneBase.h"
#include "Classes/data/DataManager.h"
#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/ZADUDAVMedia.h"
#include "Classes/platform/AlertMgr.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/Player.h"
#include "Classes/MainFrame.h"
#include "Classes/screens/shared/PlayFailureBox.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"

namespace {

constexpr const char* kAccessTokenRefused = "EA001";
constexpr const char* kAuthTokenRefused = "EA002";
constexpr const char* kWithdrawn = "00002";
constexpr const char* kNotReleased = "00004";
constexpr const char* kMediaTypeVideo = "01";
constexpr const char* kUrlTypeVod = "vod";
constexpr const char* kTabletBitrate = "tabletSmil";
constexpr const char* kMobileBitrate = "mobileSmil";

}  // namespace

CataloguePlayFlow* CataloguePlayFlow::create(SceneBase* screen) {
    auto* flow = new CataloguePlayFlow();
    flow->m_screen = screen;
    // The caller gets no ownership: a screen that does not keep the flow in a RefPtr loses it when
    // the pool is drained.
    flow->autorelease();
    return flow;
}

std::string CataloguePlayFlow::sentBitrate(const std::string& setting, Bitrate form) {
    return form == Bitrate::Swapped && setting == kTabletBitrate ? kMobileBitrate : setting;
}

PlayParameterRecord CataloguePlayFlow::buildRecord(const Request& request, const DataManager& dm,
                                                   std::string* playedName, std::string* playedCode) {
    // A copy, as the list may be turned round and the Request must stay as the screen gave it.
    std::vector<PlayParameterRecord::Video> playlist = request.playlist;
    std::string name = request.videoName;
    std::string code = request.videoCode;
    if (request.fromEnd && !playlist.empty()) {
        // The screen shows the list from its end; the player gets it in that order and
        // the record names the video at the position that was played.
        std::reverse(playlist.begin(), playlist.end());
        const int at = request.shownIndex;
        // The sign is tested before the cast, since -1 would become a huge size. A position
        // outside the list gives an empty name and code.
        const bool inside = at >= 0 && static_cast<std::size_t>(at) < playlist.size();
        name = inside ? playlist[static_cast<std::size_t>(at)].title : std::string();
        code = inside ? playlist[static_cast<std::size_t>(at)].code : std::string();
    }

    std::vector<PlayParameterRecord::Channel> channels;
    if (request.channels == Channels::All) {
        for (const DataChannelList& channel : dm.m_vecChannelList)
            channels.push_back({channel.channelcode, channel.channelname, {}});
    } else {
        channels.push_back({});
    }

    if (playedName) *playedName = name;
    if (playedCode) *playedCode = code;
    // The tokens, bit rate and media URL are read from the data manager now, so this belongs after
    // a successful stream answer.
    return PlayParameterRecord::catalogue()
        .setTokens(dm.m_strAccessToken, dm.m_strAuthToken)
        .setDevice(dm.getApiDeviceCode(), dm.getApiDeviceName(), FDeviceInfo::GetMacAddress())
        .setUser(dm.m_userInfo.strCuId, dm.m_userInfo.csid)
        .setStream(dm.m_strProtocol, dm.m_strBitrate, dm.m_videoClicked.mediaUrl)
        .setRatio(dm.m_fMediaRatio)
        .setVideo(code, name)
        .setVideoCount(request.videoCount)
        .setScaleView(request.scaleView)
        .setOpenVodButton(request.openVodButton)
        .setPlaylist(std::move(playlist))
        .setChannels(std::move(channels));
}

// -- Sending --------------------------------------------------------------------------------

bool CataloguePlayFlow::play(Request request) {
    if (m_bBusy) return false;
    // Tested before m_request and m_bBusy are touched, so the flow stays free. The box closed here
    // may have been opened by the screen for its own earlier requests.
    if (request.fileKey.empty()) {
        // Nothing the service could play: the user hears it instead of waiting.
        QVLog("catalogue play: no file to play");
        openLoadingBox(false);
        fail(std::string());
        return false;
    }
    m_request = std::move(request);
    // The count starts anew for each play; token renewals of an earlier one do not use up this
    // one's.
    m_iRenewals = 0;
    m_bBusy = true;
    openCancellableBox();
    if (send(m_request.fileKey)) return true;
    finish();
    fail(std::string());
    return false;
}

bool CataloguePlayFlow::send(const std::string& fileKey) {
    DataManager* dm = DataManager::GetSingletonPtr();
    if (!dm) return false;
    // Tokens and device data are read anew at each call, so sending again after a renewal uses the
    // current token.
    const long transfer = ZADUDAV::Media::doGetMediaUrl(
        true, guardScene(), {this, &CataloguePlayFlow::onGetMediaUrlDone}, dm->m_strAccessToken,
        dm->getApiDeviceCode(), dm->m_strProtocol, kMediaTypeVideo, fileKey, "", kUrlTypeVod,
        sentBitrate(dm->m_strBitrate, m_request.bitrate), dm->m_userInfo.strCuId,
        FUtils::Codec::md5(FDeviceInfo::GetMacAddress()), FUtils::Codec::URLEncoded(dm->getApiDeviceName()));
    if (transfer == 0) QVLog("catalogue play: the stream request could not be sent");
    m_lTransfer = transfer;
    return transfer != 0;
}

void CataloguePlayFlow::cancel() {
    if (!m_bBusy) return;
    QVLog("catalogue play: given up");
    // While a token renewal is out m_lTransfer is 0 and there is no stream request to stop;
    // clearing m_bBusy is what makes onReGetTokenDone ignore the answer.
    ApiBaseTaskHelper::CancelTask(m_lTransfer);
    m_lTransfer = 0;
    finish();
    openLoadingBox(false);
}

// -- Answers --------------------------------------------------------------------------------

void CataloguePlayFlow::onGetMediaUrlDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string&) {
    m_lTransfer = 0;
    // The screen may have gone with its main frame while the answer was on its way.
    stage::RefPtr<SceneBase> screen(m_screen.get());
    // The strong reference keeps the screen alive through the listener and renewal calls below.
    if (!screen) {
        m_bBusy = false;
        return;
    }
    openLoadingBox(false);
    DataManager* dm = DataManager::GetSingletonPtr();
    if (state == API_STATE_SUCCESS && dm) {
        // The play is ended before the listener hears of it, so a play() started from there is not
        // refused; the record is already a local copy by then.
        finish();
        std::string name, code;
        const PlayParameterRecord record = buildRecord(m_request, *dm, &name, &code);
        m_lastRecord = record.toJson();
        if (auto* listener = dynamic_cast<Listener*>(screen.get())) listener->cataloguePlayStarted(name, code);
        if (Player* player = Player::GetSingleton()) player->doPlay(record.toStyledString());
        return;
    }
    const std::string code = SceneBase::statusCode(json);
    const bool refused = code == kAccessTokenRefused || code == kAuthTokenRefused;
    // Both kinds of refusal share one count. With kMaxRenewals at 3, refusals one to three each
    // renew and resend, and the fourth stream answer, if refused too, goes to fail().
    if (refused && m_iRenewals < kMaxRenewals) {
        // A token that keeps running out is renewed a few times, then counts as a failure.
        // The renewal can be given up like the request: its answer then finds the play over.
        ++m_iRenewals;
        openCancellableBox();
        if (code == kAccessTokenRefused) {
            screen->requestAccessToken(guardScene(), {this, &CataloguePlayFlow::onReGetTokenDone});
        } else {
            screen->requestAuthToken(guardScene(), {this, &CataloguePlayFlow::onReGetTokenDone});
        }
        return;
    }
    finish();
    fail(code);
}

void CataloguePlayFlow::onReGetTokenDone(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {
    // Sent again whatever the renewal's state: a refused renewal meets its refusal in the
    // stream answer, which the renewal count bounds. Not once the play was given up.
    if (!m_bBusy) return;
    if (!m_screen) {
        m_bBusy = false;
        return;
    }
    // A reference into m_request, which stays unchanged while m_bBusy is set and play() refuses.
    const std::string& key = m_request.renewedFileKey.empty() ? m_request.fileKey : m_request.renewedFileKey;
    if (send(key)) return;
    openLoadingBox(false);
    finish();
    fail(std::string());
}

// Drops just the flag; the loading box and m_lTransfer are left to the callers.
void CataloguePlayFlow::finish() { m_bBusy = false; }

void CataloguePlayFlow::fail(const std::string& code) {
    SceneBase* screen = m_screen.get();
    if (!screen) return;
    // The withdrawn code without a title of the screen's own falls through to the general box.
    if (code == kWithdrawn && !m_request.withdrawnTitle.empty()) {
        AlertMgr::shared()->showAlert(m_request.withdrawnTitle, m_request.withdrawnText, std::string(), {});
        return;
    }
    // The service said why: the user is told that, not that something went wrong.
    if (code == kNotReleased) {
        PlayFailureBox::show(screen->getParent(), PlayFailureBox::kNotReleasedTitle, PlayFailureBox::kNotReleasedContent);
        return;
    }
    PlayFailureBox::show(screen->getParent());
}

void CataloguePlayFlow::openLoadingBox(bool show) {
    SceneBase* screen = m_screen.get();
    if (MainFrame* frame = screen ? screen->getMainFrame() : nullptr) frame->OpenLoadingBox(show);
}

void CataloguePlayFlow::openCancellableBox() {
    SceneBase* screen = m_screen.get();
    MainFrame* frame = screen ? screen->getMainFrame() : nullptr;
    if (!frame) return;
    // The box belongs to the main frame and may outlast the flow, so its callback holds the flow
    // weakly.
    stage::WeakRef<CataloguePlayFlow> weak(this);
    frame->OpenCancellableLoadingBox([weak] {
        if (CataloguePlayFlow* flow = weak.get()) flow->cancel();
    });
}

stage::Ref* CataloguePlayFlow::guardScene() const {
    SceneBase* screen = m_screen.get();
    return screen ? screen->getScene() : nullptr;
}
