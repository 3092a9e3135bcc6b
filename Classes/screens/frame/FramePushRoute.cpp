#include "Classes/screens/frame/FramePushRoute.h"

#include <json/writer.h>

#include "Classes/data/DataManager.h"
#include "Classes/data/JsonUtil.h"
#include "Classes/data/SettingsKeys.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/ZADUDAVVideo.h"
#include "Classes/screens/frame/PushAction.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "engine/io/UserDefault.h"

namespace {

using Frame = VexoSceneMain;

// The first of `member`'s records, or null.
const Json::Value* firstOf(const Json::Value& record, const char* member) {
    const Json::Value* list = JsonUtil::array(record, member);
    return list ? JsonUtil::element(*list, 0) : nullptr;
}

std::string codeOfFirst(const Json::Value& video, const char* member, const char* code) {
    std::string text;
    if (const Json::Value* first = firstOf(video, member)) JsonUtil::parse(text, code, *first);
    return text;
}

}  // namespace

void FramePushRoute::setFirstView() {
    if (!m_bDone) {
        LoadPushMessage();
        return;
    }
    m_frame.buildFirstView();
}

void FramePushRoute::settle() {
    m_bDone = true;
    setFirstView();
}

void FramePushRoute::LoadPushMessage() {
    stage::UserDefault& store = stage::UserDefault::getInstance();
    const std::string text = store.getStringForKey(SettingsKeys::kPushAct, "");
    DataManager* dm = DataManager::GetSingleton();
    if (text.empty() || !dm) {
        settle();
        return;
    }
    // A push is acted on once, even if what it opens fails.
    store.setStringForKey(SettingsKeys::kPType, "");
    store.setStringForKey(SettingsKeys::kPushAct, "");
    store.flush();

    const PushAction action = PushAction::parse(text);
    if (action.opensView()) {
        switch (action.kind) {
            case PushAction::Kind::Theme:
                dm->m_iViewIndex = Frame::kViewPromoDetail;
                dm->m_strPushShelfCode = action.payload;
                break;
            case PushAction::Kind::Vod:
                dm->m_iViewIndex = Frame::kViewDetail;
                dm->m_strPushVideoCode = action.payload;
                // Only this push's own answer may name a series: no earlier push's stays.
                dm->m_strEpisodeCode.clear();
                // The first view waits for the video's category. The frame is not in its
                // scene yet, so the answer is guarded by the frame's own life only.
                ZADUDAV::Video::doGetVideo(false, m_frame.getParent(), {&m_frame, &Frame::onGetVideoDone},
                                           dm->m_strAccessToken, dm->getApiDeviceCode(), action.payload);
                return;
            case PushAction::Kind::PlayChannel:
                dm->m_iViewIndex = Frame::kViewLive;
                dm->m_bPushPlay = true;
                dm->m_strPushChannelCode = action.payload;
                break;
            default: break;
        }
    }
    // Pushes that name nothing to open ("play, ", "p2, ", an empty payload) still get the
    // first view of the current view number, as a text without prefix does.
    settle();
}

void FramePushRoute::onGetVideoDone(API_STATE_TOKEN_DEF state, const Json::Value& json) {
    DataManager* dm = DataManager::GetSingleton();
    if (state == API_STATE_SUCCESS && dm) {
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        QVLog("push video: %s", Json::writeString(writer, json).c_str());
        if (const Json::Value* video = firstOf(json, "results")) {
            const std::string category = codeOfFirst(*video, "categories", "categorycode");
            dm->m_strCategoryCode = category;
            static const struct {
                const char* code;
                int section;
            } kSections[] = {{"movie", Frame::kSectionMovieDetail}, {"drama", 11}, {"entertainment", 13},
                             {"concert", 14}, {"anime", 15}, {"life", 16}, {"family", 17}};
            for (const auto& entry : kSections) {
                if (category != entry.code) continue;
                dm->m_iSectionIndex = entry.section;
                if (entry.section == Frame::kSectionMovieDetail) dm->m_strTypeCode = codeOfFirst(*video, "types", "typecode");
                break;
            }
            if (const Json::Value* episode = firstOf(*video, "episodes")) {
                const Json::Value* descriptions = JsonUtil::array(*episode, "despList");
                if (descriptions && !descriptions->empty())
                    JsonUtil::parse(dm->m_strEpisodeCode, "episodecode", *episode);
            }
        }
    }
    settle();
}
