/*
 * Tests an HTTP client end to end against a loopback server, driving simulated frames instead of a
 * running application. A typical test sends requests whose callback goes to a recording receiver,
 * runs the frame loop until the expected number of deliveries has been recorded, then checks the
 * records. Transfers move on frames, but callbacks come on ticks, kFramesPerTick frames apart, so
 * the recorded frame numbers let tests check timing exactly. Most tests share one fixture that
 * holds scheduler, loop, server, client and receiver. Held answers stay back until a test opens
 * the server's gate. The closing tests cover the process-wide client, answers prepared on another
 * thread and posted work.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "Classes/net/FHttpClient.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "engine/director/Director.h"
#include "unit/net_http/LoopbackServer.h"
#include "unit/net_http/NetTestSupport.h"

using namespace nettest;
using stage::HttpRequest;
using stage::RefPtr;

namespace {

// Records each delivery while the callback runs, so tests can check it after the response is gone.
// Index i in got, infos and clients means the same delivery, unless a test clears got alone.
class Receiver : public stage::Ref {
public:
    explicit Receiver(const FrameLoop& loop) : loop_(loop) {}

    void onResponse(FHttpClient* client, FHttpResponse* response) {
        clients.push_back(client);
        got.push_back(describe(response, loop_.frame()));
        infos.push_back(response->getResponseInfo());
        // Runs after the records are pushed, so a hook already finds its own delivery counted in
        // got.size().
        if (then) then(client, response);
    }

    std::vector<Delivery> got;
    std::vector<FHttpResponseInfo> infos;
    std::vector<FHttpClient*> clients;
    std::function<void(FHttpClient*, FHttpResponse*)> then;

private:
    // Held by reference, so the loop must outlive the receiver; the fixture declares the loop
    // first for that reason.
    const FrameLoop& loop_;
};

// Counts calls in a place that outlives it, to prove a dead one is never called.
class Mortal : public stage::Ref {
public:
    explicit Mortal(int& calls) : calls_(calls) {}
    void onResponse(FHttpClient*, FHttpResponse*) { ++calls_; }

private:
    int& calls_;
};

class FHttpClientTest : public ::testing::Test {
protected:
    FHttpClientTest() {
        // Members are already constructed when this body runs, and the lambda looks up client at
        // each call, so capturing this is enough.
        loop.setWait([this] { client->waitForActivity(3); });
        stage::AutoreleasePool::getInstance().drain();
    }
    // This drain runs before the members are destroyed, so autoreleased objects go away while the
    // client and the scheduler still exist.
    ~FHttpClientTest() override { stage::AutoreleasePool::getInstance().drain(); }

    // Each request made here reports to the fixture's receiver. Tests that need another target, or
    // none, build their request by hand.
    RefPtr<HttpRequest> makeRequest(const std::string& url, HttpRequest::Type type = HttpRequest::Type::Get,
                                    const std::string& body = "", const std::string& tag = "") {
        RefPtr<HttpRequest> request(HttpRequest::create());
        request->setUrl(url);
        request->setRequestType(type);
        request->setRequestData(body);
        request->setTag(tag);
        request->setResponseCallback(receiver.get(), &Receiver::onResponse);
        return request;
    }
    // Returns the id from send, which cancel takes. The temporary RefPtr lives until the full
    // expression ends, so the raw pointer holds for the whole send call.
    long get(const std::string& path, const std::string& tag = "") {
        return client->send(makeRequest(server.url(path), HttpRequest::Type::Get, "", tag).get());
    }
    // Counts all deliveries held in got, not just new ones: after two deliveries, waiting for one
    // more means passing 3. A false result means the loop gave up first.
    bool runUntilDelivered(std::size_t count) {
        return loop.runUntil([&] { return receiver->got.size() >= count; });
    }
    // A complete response for the cache path, queued without any transfer.
    RefPtr<FHttpResponse> readyResponse(const std::string& tag, Receiver* target) {
        // No URL is set because this request is never sent; it only supplies the tag and the
        // callback target.
        RefPtr<HttpRequest> request(HttpRequest::create());
        request->setTag(tag);
        request->setResponseCallback(target, &Receiver::onResponse);
        RefPtr<FHttpResponse> response(FHttpResponse::create(request.get()));
        response->setSucceed(true);
        response->setResponseCode(200);
        response->setResponseData({'o', 'k'});
        return response;
    }

    // Order matters here. The loop refers to the scheduler and the client is created with a
    // pointer to it, so both must be destroyed before it; members die in reverse order of
    // declaration.
    stage::Scheduler scheduler;
    FrameLoop loop{scheduler};
    LoopbackServer server;
    RefPtr<FHttpClient> client{FHttpClient::create(&scheduler)};
    RefPtr<Receiver> receiver{adopt(new Receiver(loop))};
};

TEST_F(FHttpClientTest, StartsWithItsTickPausedAndNeverCallsBackInsideSend) {
    EXPECT_TRUE(client->isDispatcherPaused());
    // Three ticks' worth of frames with nothing to do must not wake the client.
    loop.run(3 * kFramesPerTick);
    EXPECT_TRUE(client->isDispatcherPaused());

    long id = get("/hello", "greeting");
    EXPECT_GT(id, 0);
    // No frame has run since send, so a delivery here could only come from inside send itself.
    EXPECT_TRUE(receiver->got.empty());
    EXPECT_FALSE(client->isDispatcherPaused());
    EXPECT_TRUE(client->hasTransfersInFlight());

    ASSERT_TRUE(runUntilDelivered(1));
    const Delivery& d = receiver->got[0];
    EXPECT_TRUE(d.succeeded);
    EXPECT_EQ(d.status, 200);
    EXPECT_EQ(d.body, "hello");
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(d.tag, "greeting");
    EXPECT_EQ(receiver->clients[0], client.get());
    // Deliveries happen only on ticks.
    EXPECT_EQ(d.frame % kFramesPerTick, 0);
}

TEST_F(FHttpClientTest, PausesWhenIdleAndResumesOnSend) {
    get("/hello");
    ASSERT_TRUE(runUntilDelivered(1));
    // The pause follows the last delivery with some delay, so the test allows up to three ticks
    // for it instead of expecting it at once.
    ASSERT_TRUE(loop.runUntil([&] { return client->isDispatcherPaused(); }, 3 * kFramesPerTick));
    EXPECT_FALSE(client->hasTransfersInFlight());
    EXPECT_FALSE(client->hasResponsesWaiting());

    // Idle frames must leave the tick asleep; only the next send below may wake it.
    loop.run(5 * kFramesPerTick);
    EXPECT_TRUE(client->isDispatcherPaused());

    get("/hello");
    EXPECT_FALSE(client->isDispatcherPaused());
    ASSERT_TRUE(runUntilDelivered(2));
    EXPECT_TRUE(receiver->got[1].succeeded);
}

TEST_F(FHttpClientTest, QueuedResponsesComeOnePerTickInOrderWithoutAnyTransfer) {
    ASSERT_TRUE(client->isDispatcherPaused());
    std::vector<RefPtr<FHttpResponse>> responses;
    for (const char* tag : {"first", "second", "third"}) {
        responses.push_back(readyResponse(tag, receiver.get()));
        client->prepareResponseCallBack(responses.back().get());
    }
    // Queueing a finished response has to wake the tick just as send does, or nothing would ever
    // deliver it.
    EXPECT_FALSE(client->isDispatcherPaused());
    EXPECT_EQ(client->getWaitingCount(), 3u);
    EXPECT_EQ(client->getRunningCount(), 0u);
    responses.clear();  // the client keeps them until delivered

    ASSERT_TRUE(runUntilDelivered(3));
    ASSERT_EQ(receiver->got.size(), 3u);
    const char* order[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(receiver->got[i].tag, order[i]);
        // No frame ran before the responses were queued, so counting starts at 0: "first" is due
        // at 1 * kFramesPerTick and "third" at 3 * kFramesPerTick. Running frames before queueing
        // would shift these numbers.
        EXPECT_EQ(receiver->got[i].frame, (i + 1) * kFramesPerTick) << "one response per tick, from the next tick";
        EXPECT_EQ(receiver->got[i].body, "ok");
    }
    ASSERT_TRUE(loop.runUntil([&] { return client->isDispatcherPaused(); }, 2 * kFramesPerTick));
}

TEST_F(FHttpClientTest, TwoAnswersReadyInOneTickArriveOnConsecutiveTicks) {
    get("/held", "a");
    get("/held", "b");
    // Both requests reach the server and wait there; then both answers are written while
    // no frame runs, so the next tick collects them together.
    ASSERT_TRUE(loop.runUntil([&] { return server.arrived() >= 2; }));
    // Opening the gate before both requests have arrived could let one answer be collected a tick
    // ahead of the other, and the waiting count might then never reach 2.
    server.openGate();
    ASSERT_TRUE(server.waitWritten(2));

    std::size_t mostWaiting = 0;
    ASSERT_TRUE(loop.runUntil([&] {
        // Sampled whenever the loop checks its condition, because the queue is empty again by the
        // time both answers are delivered.
        mostWaiting = std::max(mostWaiting, client->getWaitingCount());
        return receiver->got.size() >= 2;
    }));
    EXPECT_EQ(mostWaiting, 2u);
    EXPECT_EQ(receiver->got[1].frame - receiver->got[0].frame, kFramesPerTick);
    // Sorted because either of the two transfers may finish first; only the spacing of the
    // deliveries is fixed.
    std::vector<std::string> tags = {receiver->got[0].tag, receiver->got[1].tag};
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"a", "b"}));
}

TEST_F(FHttpClientTest, ALoopbackRoundTripCostsOneTick) {
    // Transfers move on every frame, so each answer of a chain, where every request is
    // sent from the previous answer's callback, is there for the very next tick.
    loop.setWait([this] { client->waitForActivity(50); });
    constexpr int kChain = 5;
    receiver->then = [&](FHttpClient*, FHttpResponse*) {
        // The current answer is already counted here: after answer "0" the size is 1, so the next
        // request is tagged "1". At size 5 nothing more is sent and the chain ends.
        if (receiver->got.size() < kChain) get("/hello", std::to_string(receiver->got.size()));
    };
    get("/hello", "0");
    ASSERT_TRUE(runUntilDelivered(kChain));
    for (int i = 0; i < kChain; ++i) {
        EXPECT_TRUE(receiver->got[i].succeeded);
        EXPECT_EQ(receiver->got[i].tag, std::to_string(i));
        EXPECT_EQ(receiver->got[i].frame, (i + 1) * kFramesPerTick) << "answer " << i;
    }
}

TEST_F(FHttpClientTest, OutcomesOfStatusAndTransfer) {
    // Success needs both a clean transfer and a good status. The 404 case therefore fails but
    // keeps its status and body, while a transfer that gets no HTTP answer reports status 0 and an
    // empty body.
    struct Case {
        const char* name;
        std::function<std::string()> url;
        bool succeeded;
        long status;
        // Taken from curl_easy_strerror for the failures, so the expected wording follows the
        // libcurl in use. The successful cases expect it empty.
        std::string error;
        std::string body;
    };
    // With nothing listening on this port, the connection is refused before any HTTP is exchanged.
    const int closedPort = closedLoopbackPort();
    ASSERT_GT(closedPort, 0);
    const Case cases[] = {
        {"plain", [&] { return server.url("/hello"); }, true, 200, "", "hello"},
        {"redirect followed", [&] { return server.url("/redirect"); }, true, 200, "", "hello"},
        // A clean transfer with another status: libcurl's text for "no error".
        {"not found", [&] { return server.url("/missing"); }, false, 404, curl_easy_strerror(CURLE_OK), "nope"},
        {"refused", [&] { return "http://127.0.0.1:" + std::to_string(closedPort) + "/hello"; }, false, 0,
         curl_easy_strerror(CURLE_COULDNT_CONNECT), ""},
        {"local file", [] { return std::string("file:///etc/hostname"); }, false, 0,
         curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deliveries pile up across the cases, so each one waits for one more than were there
        // before it.
        std::size_t before = receiver->got.size();
        ASSERT_GT(client->send(makeRequest(c.url()).get()), 0);
        ASSERT_TRUE(runUntilDelivered(before + 1));
        const Delivery& d = receiver->got.back();
        EXPECT_EQ(d.succeeded, c.succeeded);
        EXPECT_EQ(d.status, c.status);
        EXPECT_EQ(d.error, c.error);
        EXPECT_EQ(d.body, c.body);
    }
}

TEST_F(FHttpClientTest, MethodFollowsTypeAndBody) {
    using T = HttpRequest::Type;
    // In these cases Post goes out as POST with or without a body, while Put and Unknown become
    // POST only when they have one. Without a body, Put, Delete and Unknown go out as GET.
    struct Case {
        T type;
        std::string body;
        std::string sentAs;
    };
    const Case cases[] = {
        {T::Get, "", "GET"},       {T::Post, "", "POST"},  // an empty POST stays a POST
        {T::Post, "a=1&b=2", "POST"}, {T::Put, "", "GET"},   {T::Put, "x=1", "POST"},
        {T::Delete, "", "GET"},    {T::Unknown, "k=v", "POST"}, {T::Unknown, "", "GET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentAs + " for body '" + c.body + "'");
        std::size_t before = receiver->got.size();
        ASSERT_GT(client->send(makeRequest(server.url("/echo"), c.type, c.body).get()), 0);
        ASSERT_TRUE(runUntilDelivered(before + 1));
        const Delivery& d = receiver->got.back();
        EXPECT_EQ(d.status, 200);
        // The echo path answers with method, content type and body joined by bars. Put with "x=1"
        // gives "POST|application/x-www-form-urlencoded|x=1", and Delete without a body gives
        // "GET||".
        std::string expected = c.sentAs + "|" + (c.sentAs == "POST" ? "application/x-www-form-urlencoded" : "") +
                               "|" + c.body;
        EXPECT_EQ(d.body, expected);
        if (c.sentAs == "POST") {
            // For the empty POST this asks for a known length of 0; libcurl would report an
            // unknown length as -1.
            EXPECT_EQ(receiver->infos.back().uploadContentLength, double(c.body.size()));
        }
    }
}

TEST_F(FHttpClientTest, HeaderLinesAreSentInOrder) {
    RefPtr<HttpRequest> request = makeRequest(server.url("/headers"));
    request->setHeaders({"X-One: 1", "X-Two: two words"});
    ASSERT_GT(client->send(request.get()), 0);
    ASSERT_TRUE(runUntilDelivered(1));
    // The server answers with one line for each of the two headers and then the user agent.
    // Cutting at the last newline drops the agent, which this test does not control.
    EXPECT_EQ(receiver->got[0].body.substr(0, receiver->got[0].body.rfind('\n')), "1\ntwo words");
}

TEST_F(FHttpClientTest, AnnouncesTheHostsUserAgent) {
    InProcessHostBridge& host = InProcessHostBridge::installNew();
    host.setHandler(HostMethods::kDeviceUserAgent, [](const HostBridge::Args&) { return HostValue("VexoTest/2.1 (phone)"); });
    // The reset comes after the handler is set, so the agent is asked from this host and not taken
    // from an earlier lookup. The one further down does the same once the host is removed.
    FDeviceInfo::ResetForTests();
    get("/headers");
    ASSERT_TRUE(runUntilDelivered(1));
    HostBridge::install(nullptr);
    FDeviceInfo::ResetForTests();
    // The two leading newlines are the empty lines for X-One and X-Two, which this request does
    // not send.
    EXPECT_EQ(receiver->got[0].body, "\n\nVexoTest/2.1 (phone)");
}

TEST_F(FHttpClientTest, ShortTimeoutEndsAHeldTransfer) {
    // The gate stays closed in this test, so only the timeout can end the transfer. No header ever
    // arrives, hence status 0.
    client->setTimeout(1);
    get("/held");
    ASSERT_TRUE(runUntilDelivered(1));
    const Delivery& d = receiver->got[0];
    EXPECT_FALSE(d.succeeded);
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(d.error, curl_easy_strerror(CURLE_OPERATION_TIMEDOUT));
}

TEST_F(FHttpClientTest, ATransferWithoutProgressEndsLongBeforeTheTotalBound) {
    // Nothing at all, and headers with no body after them.
    client->setNoProgressTimeout(1);
    get("/held", "nothing");
    get("/held-body", "headers only");
    ASSERT_TRUE(runUntilDelivered(2));
    // Status is left unchecked: the transfer that got its headers may already have one, the other
    // cannot.
    for (const Delivery& d : receiver->got) {
        SCOPED_TRACE(d.tag);
        EXPECT_FALSE(d.succeeded);
        EXPECT_EQ(d.error, curl_easy_strerror(CURLE_OPERATION_TIMEDOUT));
        EXPECT_TRUE(d.body.empty());
    }
}

TEST_F(FHttpClientTest, AnAnswerBeyondTheBoundOfItsKindIsAFailureWithNothingKept) {
    struct Case {
        FHttpClient::AnswerKind kind;
        std::size_t size;
        // A chunked answer does not announce its length, so the bound has to be applied while the
        // bytes arrive. The plain form can be refused from its announced length.
        bool chunked;
        bool succeeds;
    };
    const std::size_t picture = FHttpClient::largestAnswer(FHttpClient::AnswerKind::Picture);
    // Without this gap the last case would prove nothing: its size must be too large for a picture
    // and still fit a call.
    ASSERT_LT(picture + 1, FHttpClient::largestAnswer(FHttpClient::AnswerKind::Call));
    const Case cases[] = {
        {FHttpClient::AnswerKind::Picture, picture, false, true},
        {FHttpClient::AnswerKind::Picture, picture, true, true},
        {FHttpClient::AnswerKind::Picture, picture + 1, false, false},
        {FHttpClient::AnswerKind::Picture, picture + 1, true, false},
        {FHttpClient::AnswerKind::Call, picture + 1, true, true},
    };
    for (const Case& c : cases) {
        const std::string path = "/bytes?n=" + std::to_string(c.size) + (c.chunked ? "&chunked=1" : "");
        SCOPED_TRACE(path + (c.kind == FHttpClient::AnswerKind::Picture ? " picture" : " call"));
        // Starting from empty lets each case wait for exactly one delivery. Only got is cleared,
        // so infos and clients no longer line up with it.
        receiver->got.clear();
        ASSERT_NE(client->send(makeRequest(server.url(path)).get(), {}, c.kind), 0);
        ASSERT_TRUE(runUntilDelivered(1));
        const Delivery& d = receiver->got[0];
        EXPECT_EQ(d.succeeded, c.succeeds) << d.error;
        // The bound is inclusive: an answer of exactly that size arrives whole, and one byte more
        // leaves an empty body, not a cut one.
        EXPECT_EQ(d.body.size(), c.succeeds ? c.size : 0u);
        if (!c.succeeds) {
            EXPECT_NE(d.error.find("larger than"), std::string::npos) << d.error;
        }
    }
}

TEST_F(FHttpClientTest, CancelStopsOnlyTheRunningTransferItNames) {
    long held = get("/held", "held");
    // Waits until the server has the request, so that cancel meets a transfer truly under way.
    ASSERT_TRUE(loop.runUntil([&] { return server.arrived() >= 1; }));
    client->cancel(held);
    // Checked without running a frame: the transfer must be gone when cancel returns.
    EXPECT_FALSE(client->hasTransfersInFlight());

    long quick = get("/hello", "quick");
    ASSERT_TRUE(runUntilDelivered(1));
    // Ids are never reused: cancelling the finished one must not touch a newer transfer.
    long later = get("/held", "later");
    EXPECT_NE(later, quick);
    client->cancel(quick);
    // An id this test never received must be ignored in the same way as a finished one.
    client->cancel(987654321);
    EXPECT_EQ(client->getRunningCount(), 1u);

    server.openGate();
    ASSERT_TRUE(runUntilDelivered(2));
    // The open gate would also release the cancelled request, so these extra ticks give a stray
    // "held" answer time to show up.
    loop.run(5 * kFramesPerTick);
    ASSERT_EQ(receiver->got.size(), 2u);
    EXPECT_EQ(receiver->got[0].tag, "quick");
    EXPECT_EQ(receiver->got[1].tag, "later");
}

TEST_F(FHttpClientTest, StatisticsDescribeTheTransferWhenEnabled) {
    get("/redirect");
    ASSERT_TRUE(runUntilDelivered(1));
    const FHttpResponseInfo& info = receiver->infos[0];
    EXPECT_EQ(info.redirectCount, 1);
    EXPECT_EQ(info.primaryIp, "127.0.0.1");
    EXPECT_EQ(info.primaryPort, server.port());
    EXPECT_EQ(info.localIp, "127.0.0.1");
    EXPECT_GT(info.localPort, 0);
    // Five bytes is the length of "hello", the body at the end of the redirect.
    EXPECT_EQ(info.bytesDownloaded, 5.0);
    EXPECT_EQ(info.downloadContentLength, 5.0);
    EXPECT_EQ(info.bytesUploaded, 0.0);
    EXPECT_GT(info.headerSize, 0);
    EXPECT_GT(info.requestSize, 0);
    EXPECT_GT(info.totalTime, 0.0);
    EXPECT_GE(info.totalTime, info.startTransferTime);
    EXPECT_GE(info.redirectTime, 0.0);

    // The same path is fetched again, so the redirect and its traffic still happen; only the
    // figures must stay at their zero values.
    client->setStatisticsEnabled(false);
    get("/redirect");
    ASSERT_TRUE(runUntilDelivered(2));
    const FHttpResponseInfo& off = receiver->infos[1];
    EXPECT_EQ(off.redirectCount, 0);
    EXPECT_EQ(off.primaryIp, "");
    EXPECT_EQ(off.totalTime, 0.0);
    EXPECT_EQ(off.bytesDownloaded, 0.0);
}

TEST(FHttpResponseInfo, ClearZeroesEverythingAndCopiesAreIndependent) {
    FHttpResponseInfo info;
    info.totalTime = 1.5;
    info.redirectCount = 2;
    info.bytesDownloaded = 10;
    info.headerSize = 7;
    info.primaryIp = "10.0.0.1";
    info.localIp = "10.0.0.2";
    info.localPort = 5000;
    // libcurl uses -1 for an unknown length, so clear must bring this to 0 and not back to -1.
    info.downloadContentLength = -1;
    FHttpResponseInfo copy(info);
    info.clear();
    EXPECT_EQ(info.totalTime, 0.0);
    EXPECT_EQ(info.redirectCount, 0);
    EXPECT_EQ(info.bytesDownloaded, 0.0);
    EXPECT_EQ(info.headerSize, 0);
    EXPECT_EQ(info.primaryIp, "");
    EXPECT_EQ(info.localIp, "");
    EXPECT_EQ(info.localPort, 0);
    EXPECT_EQ(info.downloadContentLength, 0.0);
    EXPECT_EQ(copy.primaryIp, "10.0.0.1");
    EXPECT_EQ(copy.redirectCount, 2);
}

TEST_F(FHttpClientTest, DeadTargetsAreNeverCalled) {
    int calls = 0;
    {
        // The request does not keep its target alive, so leaving the block destroys doomed while
        // the transfer is still running.
        RefPtr<Mortal> doomed = adopt(new Mortal(calls));
        RefPtr<HttpRequest> request(HttpRequest::create());
        request->setUrl(server.url("/hello"));
        request->setRequestType(HttpRequest::Type::Get);
        request->setResponseCallback(doomed.get(), &Mortal::onResponse);
        ASSERT_GT(client->send(request.get()), 0);
    }
    // Dies while its response waits in the queue.
    {
        RefPtr<Mortal> doomed = adopt(new Mortal(calls));
        RefPtr<HttpRequest> request(HttpRequest::create());
        request->setResponseCallback(doomed.get(), &Mortal::onResponse);
        RefPtr<FHttpResponse> response(FHttpResponse::create(request.get()));
        client->prepareResponseCallBack(response.get());
        // Shows that the response was accepted while its target lived, so the later silence comes
        // from the check at delivery.
        EXPECT_EQ(client->getWaitingCount(), 1u);
    }
    // No delivery will ever come to wait for, so the paused tick serves as the sign that both
    // responses have been dealt with.
    ASSERT_TRUE(loop.runUntil([&] { return client->isDispatcherPaused(); }));
    loop.run(3 * kFramesPerTick);
    EXPECT_EQ(calls, 0);

    // Already dead when queued: not even queued.
    RefPtr<HttpRequest> request(HttpRequest::create());
    {
        RefPtr<Mortal> doomed = adopt(new Mortal(calls));
        request->setResponseCallback(doomed.get(), &Mortal::onResponse);
    }
    RefPtr<FHttpResponse> response(FHttpResponse::create(request.get()));
    client->prepareResponseCallBack(response.get());
    // A response whose target is gone must neither take a place in the queue nor wake the tick.
    EXPECT_EQ(client->getWaitingCount(), 0u);
    EXPECT_TRUE(client->isDispatcherPaused());
}

TEST_F(FHttpClientTest, RequestsWithoutCallbackRunButAreNeverDelivered) {
    RefPtr<HttpRequest> request(HttpRequest::create());
    request->setUrl(server.url("/hello"));
    request->setRequestType(HttpRequest::Type::Get);
    ASSERT_GT(client->send(request.get()), 0);
    // Both conditions are needed: a transfer that failed early would also leave nothing in flight,
    // but it would never reach the server.
    ASSERT_TRUE(loop.runUntil([&] { return server.arrived() >= 1 && !client->hasTransfersInFlight(); }));
    ASSERT_TRUE(loop.runUntil([&] { return client->isDispatcherPaused(); }));
    EXPECT_FALSE(client->hasTransfersInFlight());
    EXPECT_FALSE(client->hasResponsesWaiting());
}

// Zero stands for "not started", which is why other tests demand an id above 0. The long address
// has over 9437184 characters, so setup fails before any transfer begins.
TEST_F(FHttpClientTest, RequestsThatCannotBeSetUpReturnZeroAndNeverCallBack) {
    EXPECT_EQ(client->send(nullptr), 0);
    // libcurl refuses option texts this long.
    EXPECT_EQ(client->send(makeRequest(server.url("/") + std::string(9 * 1024 * 1024, 'a')).get()), 0);
    // A failed setup must undo itself completely and leave the tick asleep.
    EXPECT_TRUE(client->isDispatcherPaused());
    EXPECT_FALSE(client->hasTransfersInFlight());
    loop.run(3 * kFramesPerTick);
    EXPECT_TRUE(receiver->got.empty());
}

TEST_F(FHttpClientTest, CallbacksMaySendTheNextRequest) {
    receiver->then = [this](FHttpClient* c, FHttpResponse* response) {
        // The hook also runs for the second answer; without the tag check each answer would send
        // another request without end.
        if (response->getHttpRequest()->getTag() == "first") {
            c->send(makeRequest(server.url("/echo"), HttpRequest::Type::Post, "n=2", "second").get());
        }
    };
    get("/hello", "first");
    ASSERT_TRUE(runUntilDelivered(2));
    EXPECT_EQ(receiver->got[1].tag, "second");
    EXPECT_EQ(receiver->got[1].body, "POST|application/x-www-form-urlencoded|n=2");
}

TEST_F(FHttpClientTest, SurvivesASchedulerThatDroppedEveryTimer) {
    // What a director reset does to the process-wide client's tick.
    scheduler.unscheduleAll();
    // The timer is gone, not merely paused, so the send below has to schedule it anew; resuming
    // would find nothing.
    EXPECT_TRUE(client->isDispatcherPaused());
    get("/hello");
    ASSERT_TRUE(runUntilDelivered(1));
    EXPECT_TRUE(receiver->got[0].succeeded);
}

TEST_F(FHttpClientTest, HttpsVerifiesCertificates) {
    std::unique_ptr<httplib::Server> tls = makeSelfSignedTlsServer();
    ASSERT_TRUE(tls);
    // Ownership of the TLS server moves here, so the null check has to come first.
    LoopbackServer tlsServer(std::move(tls));
    ASSERT_GT(tlsServer.port(), 0);
    ASSERT_GT(client->send(makeRequest(tlsServer.url("/hello", "https")).get()), 0);
    ASSERT_TRUE(runUntilDelivered(1));
    const Delivery& d = receiver->got[0];
    EXPECT_FALSE(d.succeeded);
    // The handshake fails before HTTP starts, so there is no status to report.
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(d.error, curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION));
    EXPECT_EQ(tlsServer.arrived(), 0) << "no request may reach an unverified server";
}

TEST(FHttpClientInstance, OneClientOnTheDirectorsSchedulerStartingPaused) {
    // Holds only if nothing earlier in the process called getInstance; clients made with create,
    // as in the fixture, do not count as the instance.
    EXPECT_EQ(FHttpClient::getExistingInstance(), nullptr);
    FHttpClient* client = FHttpClient::getInstance();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(FHttpClient::getExistingInstance(), client);
    EXPECT_EQ(FHttpClient::getInstance(), client);
    EXPECT_TRUE(client->isDispatcherPaused());

    LoopbackServer server;
    // Only satisfies the receiver's constructor. The director drives the frames in this test, so
    // the frame numbers recorded here mean nothing.
    FrameLoop unused(*stage::Director::getInstance()->getScheduler());
    RefPtr<Receiver> receiver = adopt(new Receiver(unused));
    RefPtr<HttpRequest> request(HttpRequest::create());
    request->setUrl(server.url("/hello"));
    request->setRequestType(HttpRequest::Type::Get);
    request->setResponseCallback(receiver.get(), &Receiver::onResponse);
    ASSERT_GT(client->send(request.get()), 0);
    EXPECT_FALSE(client->isDispatcherPaused());

    stage::Director* director = stage::Director::getInstance();
    // Bounded, so a lost answer ends in the failed size check below and not in an endless loop.
    for (int i = 0; i < kMaxFrames && receiver->got.empty(); ++i) {
        director->mainLoop(kFrame);
        client->waitForActivity(3);
    }
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0].body, "hello");
    EXPECT_EQ(receiver->clients[0], client);
}

}  // namespace

namespace {

// What the preparer of the tests below made: the thread it ran on and the body it saw.
struct Marked : FPreparedAnswer {
    std::thread::id thread;
    std::string seen;
};

FAnswerPreparer marking() {
    return [](std::vector<char> body) -> std::shared_ptr<FPreparedAnswer> {
        auto marked = std::make_shared<Marked>();
        marked->thread = std::this_thread::get_id();
        marked->seen.assign(body.begin(), body.end());
        // Handing the body back lets the response show it again in the callback. The copy into
        // seen must come before this move, which gives the contents away.
        marked->body = std::move(body);
        return marked;
    };
}

}  // namespace

TEST_F(FHttpClientTest, PreparedAnswersAreWorkedOffTheMainThreadAndDeliveredOnTheSameTicksInOrder) {
    std::vector<const Marked*> prepared;
    // The pointers in prepared belong to their responses, so these references keep them valid
    // until the checks at the end.
    std::vector<RefPtr<FHttpResponse>> kept;
    receiver->then = [&](FHttpClient*, FHttpResponse* response) {
        kept.emplace_back(response);
        // Gives null for an answer sent without a preparer, which the "plain" case relies on.
        prepared.push_back(dynamic_cast<const Marked*>(response->getPrepared()));
    };
    // A network answer with a preparer, one without, and a queued one with a preparer.
    client->send(makeRequest(server.url("/hello"), HttpRequest::Type::Get, "", "network").get(), marking());
    get("/hello", "plain");
    RefPtr<FHttpResponse> queued = readyResponse("queued", receiver.get());
    client->prepareResponseCallBack(queued.get(), marking());

    ASSERT_TRUE(runUntilDelivered(3));
    ASSERT_EQ(prepared.size(), 3u);
    std::vector<std::string> tags;
    for (const Delivery& d : receiver->got) tags.push_back(d.tag);
    // The queued one was ready first; deliveries stay one per tick.
    EXPECT_EQ(tags[0], "queued");
    // The two network answers may come in either order, so each expectation is picked by tag. Only
    // the frames are fixed: one, two and three ticks from the start.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(receiver->got[i].frame, int(i + 1) * kFramesPerTick) << tags[i];
        // The body is whole again when the callback reads it.
        EXPECT_EQ(receiver->got[i].body, tags[i] == "queued" ? "ok" : "hello") << tags[i];
        if (tags[i] == "plain") {
            EXPECT_EQ(prepared[i], nullptr);
            continue;
        }
        ASSERT_NE(prepared[i], nullptr) << tags[i];
        EXPECT_NE(prepared[i]->thread, std::this_thread::get_id()) << tags[i];
        EXPECT_EQ(prepared[i]->seen, receiver->got[i].body) << tags[i];
    }
}

TEST_F(FHttpClientTest, WorkRepliesComeInOrderOnTheSecondTickAfterPosting) {
    std::vector<std::pair<int, int>> replies;  // (value, frame)
    std::vector<std::thread::id> threads;
    // Protects threads, which the work appends to off the main thread. The replies run from the
    // frame loop, so that list needs no lock.
    std::mutex guard;
    for (int i = 0; i < 3; ++i)
        client->postWork<int>(
            [i, &threads, &guard] {
                std::lock_guard<std::mutex> lock(guard);
                threads.push_back(std::this_thread::get_id());
                return i * 10;
            },
            [&](int value) { replies.emplace_back(value, loop.frame()); });
    EXPECT_FALSE(client->isDispatcherPaused());
    ASSERT_TRUE(loop.runUntil([&] { return replies.size() >= 3; }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(replies[i].first, i * 10);
        // Unlike responses, which come one per tick, all three replies are due in the same tick,
        // at frame 2 * kFramesPerTick.
        EXPECT_EQ(replies[i].second, 2 * kFramesPerTick) << "a tick to end, then the next tick";
        EXPECT_NE(threads[i], std::this_thread::get_id());
    }
    ASSERT_TRUE(loop.runUntil([&] { return client->isDispatcherPaused(); }, 2 * kFramesPerTick));
    EXPECT_EQ(client->getWorkOutstanding(), 0u);

    // Draining runs replies at once, also those that post more work.
    replies.clear();
    client->postWork<int>([] { return 1; }, [&](int v) {
        // No frames run while draining, so -1 takes the place of a frame number.
        replies.emplace_back(v, -1);
        client->postWork<int>([] { return 2; }, [&](int w) { replies.emplace_back(w, -1); });
    });
    // Must go on until work posted by a reply is answered too: the first reply records 1 and posts
    // the work that records 2, both before this call returns.
    client->drainWork();
    EXPECT_EQ(replies, (std::vector<std::pair<int, int>>{{1, -1}, {2, -1}}));
}
