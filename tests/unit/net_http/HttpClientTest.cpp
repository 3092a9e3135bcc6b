/*
 * Tests stage::HttpClient against a local server. A request passes through send() to a worker
 * thread, which runs the transfer, and the answer comes back through the scheduler to a Receiver
 * on the thread that runs the frames. The fixture gives each test its own scheduler, server and
 * client, and its loop alternates frames with waiting for the client. One test destroys the client
 * in the middle of a transfer, and the last one uses the process-wide client on the director's
 * loop, destroys it and creates another.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "unit/net_http/LoopbackServer.h"
#include "unit/net_http/NetTestSupport.h"

using namespace nettest;
using stage::HttpClient;
using stage::HttpRequest;
using stage::HttpResponse;
using stage::RefPtr;

namespace {

// One index names the same answer in all three vectors. The target only records; the tests do
// their checks after the loop has returned.
class Receiver : public stage::Ref {
public:
    explicit Receiver(const FrameLoop& loop) : loop_(loop) {}

    void onResponse(HttpClient* client, HttpResponse* response) {
        clients.push_back(client);
        got.push_back(describe(response, loop_.frame()));
        // Tells a callback made from within a scheduler update from one made at some other point
        // of the loop.
        duringUpdate.push_back(loop_.isUpdating());
    }

    std::vector<Delivery> got;
    std::vector<HttpClient*> clients;
    std::vector<bool> duringUpdate;

private:
    const FrameLoop& loop_;
};

// Counts through a reference to an int owned by the test, so the total can still be read once the
// target is gone.
class Mortal : public stage::Ref {
public:
    explicit Mortal(int& calls) : calls_(calls) {}
    void onResponse(HttpClient*, HttpResponse*) { ++calls_; }

private:
    int& calls_;
};

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        loop.setWait([this] { client->waitForActivity(3); });
        stage::AutoreleasePool::getInstance().drain();
    }
    // Runs before the members are destroyed, so pooled objects are released while the client and
    // server still exist.
    ~HttpClientTest() override { stage::AutoreleasePool::getInstance().drain(); }

    // Takes a path on the fixture's server. Tests that need another address overwrite the URL
    // afterwards.
    RefPtr<HttpRequest> makeRequest(const std::string& path, HttpRequest::Type type = HttpRequest::Type::Get,
                                    const std::string& body = "") {
        RefPtr<HttpRequest> request(HttpRequest::create());
        request->setUrl(server.url(path));
        request->setRequestType(type);
        request->setRequestData(body);
        request->setResponseCallback(receiver.get(), &Receiver::onResponse);
        return request;
    }
    bool runUntil(const std::function<bool()>& done) { return loop.runUntil(done); }

    // Destruction runs from the bottom up: the client goes before the server it may still be
    // talking to and before the scheduler it was given.
    stage::Scheduler scheduler;
    FrameLoop loop{scheduler};
    LoopbackServer server;
    RefPtr<HttpClient> client{HttpClient::create(&scheduler)};
    RefPtr<Receiver> receiver{adopt(new Receiver(loop))};
};

TEST_F(HttpClientTest, FormPostIsAnsweredOnTheMainThreadInsideAnUpdate) {
    ASSERT_TRUE(client->send(makeRequest("/echo", HttpRequest::Type::Post, "uid=42&group=nonmember&format=json").get()));
    EXPECT_TRUE(client->hasTransfersInFlight());
    // The worker may already have the answer, but it must not be handed over until a frame runs.
    EXPECT_TRUE(receiver->got.empty());

    ASSERT_TRUE(runUntil([&] { return !receiver->got.empty(); }));
    const Delivery& d = receiver->got[0];
    // The thread id was taken inside the callback, so this fails if the worker calls the target
    // directly.
    EXPECT_EQ(d.thread, std::this_thread::get_id());
    EXPECT_TRUE(receiver->duringUpdate[0]);
    EXPECT_EQ(receiver->clients[0], client.get());
    EXPECT_TRUE(d.succeeded);
    EXPECT_EQ(d.status, 200);
    EXPECT_EQ(d.body, "POST|application/x-www-form-urlencoded|uid=42&group=nonmember&format=json");
    ASSERT_FALSE(d.headers.empty());
    // rfind with position 0 can match only at the start, so this is a prefix test: the first
    // header entry is the status line.
    EXPECT_EQ(d.headers[0].rfind("HTTP/1.1 200", 0), 0u) << d.headers[0];
    EXPECT_FALSE(client->hasTransfersInFlight());
}

TEST_F(HttpClientTest, MethodsAndOutcomes) {
    using T = HttpRequest::Type;
    struct Case {
        const char* path;
        T type;
        std::string body;
        bool succeeded;
        long status;
        std::string bodyStart;
    };
    // Put and Delete keep their own method here, and Unknown with a body goes out as POST. The
    // last column is just the start of the body, so "POST|" leaves the content type of that case
    // open.
    const Case cases[] = {
        {"/echo", T::Get, "", true, 200, "GET||"},
        {"/echo", T::Put, "a=1", true, 200, "PUT|application/x-www-form-urlencoded|a=1"},
        {"/echo", T::Delete, "", true, 200, "DELETE||"},
        {"/echo", T::Unknown, "k=v", true, 200, "POST|"},
        {"/redirect", T::Get, "", true, 200, "hello"},
        {"/missing", T::Get, "", false, 404, "nope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + std::string(" ") + c.body);
        std::size_t before = receiver->got.size();
        ASSERT_TRUE(client->send(makeRequest(c.path, c.type, c.body).get()));
        ASSERT_TRUE(runUntil([&] { return receiver->got.size() > before; }));
        const Delivery& d = receiver->got.back();
        EXPECT_EQ(d.succeeded, c.succeeded);
        EXPECT_EQ(d.status, c.status);
        EXPECT_EQ(d.body.rfind(c.bodyStart, 0), 0u) << d.body;
        // The 404 is a finished transfer, yet it must carry an error text; a success must have
        // none.
        EXPECT_EQ(d.error.empty(), c.succeeded);
    }
}

TEST_F(HttpClientTest, RefusedConnectionIsAFailedAnswer) {
    int port = closedLoopbackPort();
    ASSERT_GT(port, 0);
    RefPtr<HttpRequest> request = makeRequest("/");
    // Replaces the URL of the fixture's server and keeps the callback that makeRequest() set.
    request->setUrl("http://127.0.0.1:" + std::to_string(port) + "/");
    ASSERT_TRUE(client->send(request.get()));
    ASSERT_TRUE(runUntil([&] { return !receiver->got.empty(); }));
    EXPECT_FALSE(receiver->got[0].succeeded);
    EXPECT_EQ(receiver->got[0].status, 0);
    EXPECT_FALSE(receiver->got[0].error.empty());
}

TEST_F(HttpClientTest, RefusesWhatCannotBeSent) {
    EXPECT_FALSE(client->send(nullptr));
    RefPtr<HttpRequest> noUrl = makeRequest("/");
    noUrl->setUrl("");
    EXPECT_FALSE(client->send(noUrl.get()));
    // A refused request must not be counted as in flight, or code waiting for the client to become
    // idle would wait forever.
    EXPECT_FALSE(client->hasTransfersInFlight());

    // Refused by libcurl on the worker: still answered, as a failure.
    RefPtr<HttpRequest> tooLong = makeRequest("/" + std::string(9 * 1024 * 1024, 'a'));
    // send() accepts this one because it has a URL. The failure appears later on the worker, so it
    // has to come through the callback.
    ASSERT_TRUE(client->send(tooLong.get()));
    ASSERT_TRUE(runUntil([&] { return !receiver->got.empty(); }));
    EXPECT_FALSE(receiver->got[0].succeeded);
    EXPECT_EQ(receiver->got[0].status, 0);
    EXPECT_FALSE(receiver->got[0].error.empty());
}

TEST_F(HttpClientTest, DeadTargetIsDropped) {
    int calls = 0;
    {
        RefPtr<Mortal> doomed = adopt(new Mortal(calls));
        RefPtr<HttpRequest> request = makeRequest("/hello");
        // Replaces the fixture's receiver as the target. The block then drops both the target and
        // the test's reference to the request while the transfer is pending.
        request->setResponseCallback(doomed.get(), &Mortal::onResponse);
        ASSERT_TRUE(client->send(request.get()));
    }
    // Nothing is delivered that could be waited for, so the end of the transfer is the signal.
    ASSERT_TRUE(runUntil([&] { return !client->hasTransfersInFlight(); }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server.arrived(), 1) << "the transfer itself ran";
}

TEST_F(HttpClientTest, HttpsVerifiesCertificates) {
    std::unique_ptr<httplib::Server> tls = makeSelfSignedTlsServer();
    ASSERT_TRUE(tls);
    LoopbackServer tlsServer(std::move(tls));
    RefPtr<HttpRequest> request = makeRequest("/hello");
    request->setUrl(tlsServer.url("/hello", "https"));
    ASSERT_TRUE(client->send(request.get()));
    ASSERT_TRUE(runUntil([&] { return !receiver->got.empty(); }));
    EXPECT_FALSE(receiver->got[0].succeeded);
    EXPECT_EQ(receiver->got[0].status, 0);
    // The connection ends in the TLS handshake, so no request reaches a handler.
    EXPECT_EQ(tlsServer.arrived(), 0);
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsTransfersWithoutWaitingForThem) {
    ASSERT_TRUE(client->send(makeRequest("/held").get()));
    // No frames are needed for this, as the worker moves the transfer by itself. It makes sure the
    // destructor meets a request that the server is already holding.
    ASSERT_TRUE(server.waitArrived(1));

    // If the destructor waited for the held transfer, the watchdog frees it after a
    // while and the test fails instead of hanging.
    std::mutex m;
    std::condition_variable cv;
    bool destroyed = false;
    std::atomic<bool> watchdogFired{false};
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        // Returns false only if the time runs out with destroyed still unset. Early wakeups are
        // ignored, and a flag set before the wait began ends it at once.
        if (!cv.wait_for(lock, std::chrono::seconds(15), [&] { return destroyed; })) {
            watchdogFired = true;
            server.openGate();
        }
    });
    // Drops the fixture's reference, which is expected to run the destructor on this thread.
    client.reset();
    {
        std::lock_guard<std::mutex> lock(m);
        // Set under the lock, so the change cannot fall between the watchdog's check and its
        // sleep, where the notification would be lost.
        destroyed = true;
    }
    cv.notify_all();
    watchdog.join();
    EXPECT_FALSE(watchdogFired);

    // Whatever the worker had queued for the main thread is dropped.
    server.openGate();
    // Updates the scheduler directly, because the loop's wait hook would call through the client
    // pointer, which is now null.
    for (int i = 0; i < 30; ++i) scheduler.update(kFrame);
    EXPECT_TRUE(receiver->got.empty());
}

TEST(HttpClientInstance, AnswersOnTheDirectorsLoopAndCanBeReplaced) {
    LoopbackServer server;
    stage::Director* director = stage::Director::getInstance();
    FrameLoop unused(*director->getScheduler());

    // Returns a text in every outcome, so a failed comparison shows whether the request was
    // refused, went unanswered or got another body.
    auto roundTrip = [&](HttpClient* client) {
        RefPtr<Receiver> receiver = adopt(new Receiver(unused));
        RefPtr<HttpRequest> request(HttpRequest::create());
        request->setUrl(server.url("/hello"));
        request->setRequestType(HttpRequest::Type::Get);
        request->setResponseCallback(receiver.get(), &Receiver::onResponse);
        if (!client->send(request.get())) return std::string("not sent");
        // Limited by kMaxFrames, so a lost answer ends as "no answer" instead of a hang.
        for (int i = 0; i < kMaxFrames && receiver->got.empty(); ++i) {
            director->mainLoop(kFrame);
            client->waitForActivity(3);
        }
        return receiver->got.empty() ? std::string("no answer") : receiver->got[0].body;
    };

    // Needs a process in which nothing has created the shared client yet; the fixture's own
    // clients come from create().
    EXPECT_EQ(HttpClient::getExistingInstance(), nullptr);
    HttpClient* first = HttpClient::getInstance();
    EXPECT_EQ(HttpClient::getInstance(), first);
    EXPECT_EQ(roundTrip(first), "hello");
    // The pointer in first is invalid from here on, so the second round trip asks for the instance
    // again.
    HttpClient::destroyInstance();
    EXPECT_EQ(HttpClient::getExistingInstance(), nullptr);
    // The new one stays until the process ends: exiting with its worker idle must not hang.
    EXPECT_EQ(roundTrip(HttpClient::getInstance()), "hello");
}

}  // namespace
