/*
 * Carries one API answer from the parser through the cache to the requester. The state the parser
 * leaves decides both whether the body stays cached and what the requester is told. Losing the
 * requester or its guard scene silences only the last step; filing and caching still happen.
 */
#include "Classes/net/CallbackPackage.h"

#include "Classes/data/DataBaseManager.h"
#include "Classes/net/ResponsePackage.h"
#include "Classes/net/TaskDataCache.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

CallbackPackage::CallbackPackage(stage::Ref* guardScene, ApiResultCallback callback, ApiParser parser,
                                 std::string cacheKey, std::string folder, bool parseJson, unsigned cacheMinutes)
    : m_guardScene(guardScene),
      m_bGuarded(guardScene != nullptr),
      m_callback(std::move(callback)),
      m_parser(std::move(parser)),
      m_strFolder(std::move(folder)),
      m_strCacheKey(std::move(cacheKey)),
      m_bParseJson(parseJson),
      m_uCacheMinutes(cacheMinutes) {}

CallbackPackage::~CallbackPackage() = default;

void CallbackPackage::setResponder(ResponsePackage* responder) { m_responder = responder; }

void CallbackPackage::clearRequestCallBack() {
    m_guardScene.reset();
    m_bGuarded = false;
    m_callback.reset();
}

bool CallbackPackage::isGuardRunning() const {
    // The flag tells a guard scene that has died, which blocks the callback, from one never given,
    // which does not.
    if (!m_bGuarded) return true;
    stage::Ref* guard = m_guardScene.get();
    if (!guard) return false;
    stage::Ref* running = stage::Director::getInstance()->getRunningScene();
    return guard == running;
}

void CallbackPackage::doCallback(API_STATE_TOKEN_DEF state, const Json::Value& result, const std::string& body,
                                 const std::string& tag, ApiReadAhead* readAhead) {
    // The data manager files the answer even when nobody is left to see it, so that the
    // next screen finds the data in place.
    m_parser.invoke(DataBaseManager::s_DataBaseManager, state, result, tag, readAhead);
    // Tested after the parser, which may have changed the state. A null, {} or [] result is not
    // kept either.
    const bool keep = state == API_STATE_SUCCESS && !m_strCacheKey.empty() && !result.empty();
    if (m_bStoredAhead) {
        // An empty text is written but never listed, as StoreResponse does.
        if (!keep) TaskDataCache::RemoveCacheFile(m_strFolder, m_strCacheKey);
        else if (!body.empty()) TaskDataCache::ListStoredResponse(m_strFolder, m_strCacheKey, m_uCacheMinutes);
    } else if (keep) {
        TaskDataCache::StoreResponse(m_strFolder, m_strCacheKey, body, m_uCacheMinutes);
    }
    // Must follow the test for keeping: turned from 10 into 1 any earlier, the answer would be
    // cached.
    if (state == API_STATE_SUCCESS_NO_CACHE) state = API_STATE_SUCCESS;

    if (!isGuardRunning()) return;
    // Reaches nobody once the target has died or clearRequestCallBack has run.
    m_callback.invoke(state, result, tag);
}
