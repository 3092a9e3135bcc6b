#pragma once
// What one API task needs once its answer is in: the guard scene, the requester's result
// callback, the data manager's parser and where the answer is cached.
//
// Guard scene and target are held weakly. A package is owned by the dispatcher's pending
// list from the moment its task is issued until the answer has been handed over.

#include <json/value.h>

#include <string>

#include "Classes/net/ApiParser.h"
#include "Classes/net/ApiResultCallback.h"
#include "Classes/net/ApiState.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"

class ResponsePackage;

class CallbackPackage {
public:
    // `guardScene` may be null (no guard); `cacheKey` empty means the answer is not stored.
    CallbackPackage(stage::Ref* guardScene, ApiResultCallback callback, ApiParser parser, std::string cacheKey,
                    std::string folder, bool parseJson, unsigned cacheMinutes);
    virtual ~CallbackPackage();

    CallbackPackage(const CallbackPackage&) = delete;
    CallbackPackage& operator=(const CallbackPackage&) = delete;

    // Files the answer: the parser runs first and may change the state; an accepted
    // answer is stored under the cache key; then, unless the guard scene has stopped
    // running, the requester's callback receives the state (API_STATE_SUCCESS_NO_CACHE
    // is reported as API_STATE_SUCCESS). `body` is the raw answer text that is cached;
    // `readAhead` what the parser's reader made of `result`, or null.
    void doCallback(API_STATE_TOKEN_DEF state, const Json::Value& result, const std::string& body,
                    const std::string& tag, ApiReadAhead* readAhead = nullptr);
    // Drops guard scene, target and callback; the parser still runs when the answer comes.
    void clearRequestCallBack();

    // The HTTP callback object of this task's request, owned here so that it lives as
    // long as the task is pending.
    void setResponder(ResponsePackage* responder);
    ResponsePackage* getResponder() const { return m_responder.get(); }
    // The HTTP client's id of the transfer under way; 0 for an answer from the cache.
    void setTransferId(long id) { m_lTransferId = id; }
    long getTransferId() const { return m_lTransferId; }

    const std::string& getCacheKey() const { return m_strCacheKey; }
    void setCacheKey(std::string key) { m_strCacheKey = std::move(key); }
    const std::string& getFolder() const { return m_strFolder; }
    bool isParseJson() const { return m_bParseJson; }
    const ApiParser& getParser() const { return m_parser; }
    unsigned getCacheMinutes() const { return m_uCacheMinutes; }
    bool hasGuardScene() const { return m_bGuarded; }
    const ApiResultCallback& getCallback() const { return m_callback; }
    // The answer's entry file was written off the main thread with its parse: doCallback
    // then only lists it, or takes it back when the answer is not to be kept.
    void setBodyStoredAhead(bool stored) { m_bStoredAhead = stored; }

private:
    // False once a guard scene was given and it is not the director's running scene
    // (or has died).
    bool isGuardRunning() const;

    stage::WeakRef<stage::Ref> m_guardScene;
    bool m_bGuarded = false;
    ApiResultCallback m_callback;
    ApiParser m_parser;
    std::string m_strFolder;
    std::string m_strCacheKey;
    bool m_bParseJson = true;
    unsigned m_uCacheMinutes = 0;
    bool m_bStoredAhead = false;
    stage::RefPtr<ResponsePackage> m_responder;
    long m_lTransferId = 0;
};
