#pragma once
// The answer FHttpClient delivers: the engine's response plus the transfer statistics,
// and what the answer worker prepared from the body when the requester asked for that.

#include <future>
#include <memory>

#include "Classes/net/FHttpResponseInfo.h"
#include "Classes/net/FPreparedAnswer.h"
#include "engine/net/HttpResponse.h"

class FHttpResponse : public stage::HttpResponse {
public:
    // A response for `request`, which it retains until it is released. Autoreleased.
    static FHttpResponse* create(stage::HttpRequest* request);

    FHttpResponseInfo& getResponseInfo() { return info_; }
    const FHttpResponseInfo& getResponseInfo() const { return info_; }

    // -- Preparation off the main thread ------------------------------------------------
    // The worker's result to come; the body has gone with the job meanwhile.
    void setPreparation(std::shared_future<std::shared_ptr<FPreparedAnswer>> preparation);
    // No preparation is under way, or it has ended.
    bool isPreparationReady() const;
    // Waits for the preparation (if any is under way) and puts the body back; the client
    // calls it just before the callback.
    void finishPreparation();
    // What was prepared, once finished; null when nothing was asked for.
    FPreparedAnswer* getPrepared() const { return prepared_.get(); }

protected:
    explicit FHttpResponse(stage::HttpRequest* request) : stage::HttpResponse(request) {}
    ~FHttpResponse() override = default;

private:
    FHttpResponseInfo info_;
    std::shared_future<std::shared_ptr<FPreparedAnswer>> preparation_;
    std::shared_ptr<FPreparedAnswer> prepared_;
};
