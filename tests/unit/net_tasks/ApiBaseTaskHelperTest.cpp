// The dispatch of service calls against a real loopback server: result states, delivery
// on ticks, the cache rules seen from a caller, guard scenes and dead targets.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/CallbackPackage.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FHttpClient.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/TaskDataCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "unit/net_tasks/TaskTestSupport.h"

using namespace tasktest;
using stage::Director;
using stage::RefPtr;

namespace {

Json::Value object(std::initializer_list<std::pair<const char*, Json::Value>> members) {
    // Starting from an object value makes an empty list compare equal to {} and not to null.
    Json::Value o(Json::objectValue);
    for (const auto& [name, value] : members) o[name] = value;
    return o;
}

class DispatchTest : public TaskFixture {};

// -- Result states ----------------------------------------------------------------------

struct StateCase {
    const char* name;
    std::string path;             // on the test server, or "refused"
    bool parseJson;
    // Empty means the parser leaves the state as it is; a value replaces it for the callback and
    // for the decision to store.
    std::optional<API_STATE_TOKEN_DEF> parserAnswer;
    int parserSees;               // the state the parser receives
    int callbackSees;             // the state the requester receives
    std::function<void(const Json::Value&)> checkResult;
    // Whether both the file and its index entry exist once the answer has been delivered.
    bool stored;
};

TEST_F(DispatchTest, EveryOutcomeReachesParserAndCallbackWithItsState) {
    // libcurl's text for success works in two directions. A refused connection must report
    // something else, while a 404 must report exactly this, because the transfer itself succeeded
    // and only the HTTP status was bad.
    const std::string noError = curl_easy_strerror(CURLE_OK);
    const std::vector<StateCase> cases = {
        {"json answer", "/json", true, {}, 1, 1,
         [](const Json::Value& r) {
             EXPECT_EQ(r["status"]["code"], "00000");
             EXPECT_TRUE(r["n"].isInt());
         },
         true},
        {"text answer", "/text", false, {}, 1, 1,
         [](const Json::Value& r) {
             EXPECT_EQ(r, object({{"msg", "success"}, {"response", "access_token=abc123"}}));
         },
         true},
        {"connection refused", "refused", true, {}, 3, 3,
         [&](const Json::Value& r) {
             ASSERT_TRUE(r["msg"].isString());
             EXPECT_NE(r["msg"].asString(), "");
             EXPECT_NE(r["msg"].asString(), noError);
             EXPECT_EQ(r.size(), 1u);
         },
         false},
        {"http 404", "/missing", true, {}, 4, 4,
         [&](const Json::Value& r) { EXPECT_EQ(r, object({{"msg", noError}})); }, false},
        {"bad json", "/badjson", true, {}, 5, 5,
         [](const Json::Value& r) {
             EXPECT_EQ(r, object({{"msg", "Response(Json) Error"}, {"response", "{not json"}}));
         },
         false},
        {"empty body", "/empty", true, {}, 5, 5,
         [](const Json::Value& r) { EXPECT_EQ(r, object({{"msg", "Response(Json) Error"}, {"response", ""}})); },
         false},
        {"body with a NUL", "/nul", true, {}, 6, 6, [](const Json::Value& r) { EXPECT_TRUE(r.isNull()); }, false},
        {"body with a NUL, text wanted", "/nul", false, {}, 6, 6,
         [](const Json::Value& r) { EXPECT_TRUE(r.isNull()); }, false},
        {"parser reports a data error", "/json", true, API_STATE_DATA_FAIL, 1, 7,
         [](const Json::Value& r) { EXPECT_TRUE(r.isObject()); }, false},
        {"parser says do not cache", "/json", true, API_STATE_SUCCESS_NO_CACHE, 1, 1,
         [](const Json::Value& r) { EXPECT_TRUE(r.isObject()); }, false},
        {"empty object", "/emptyobj", true, {}, 1, 1,
         [](const Json::Value& r) { EXPECT_EQ(r, Json::Value(Json::objectValue)); }, false},
    };
    // A loopback port with no listener makes the connection fail at once, without depending on a
    // timeout.
    const int refused = closedLoopbackPort();
    ASSERT_GT(refused, 0);

    int row = 0;
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        delivered.clear();
        manager.seen.clear();
        manager.answer = c.parserAnswer;
        Task task;
        // Each row has its own key. Several rows ask for "/json", and with a shared key a later
        // one would be answered from the cache and would find the file of an earlier row.
        task.key = "row" + std::to_string(row++);
        task.tag = std::string("tag-") + c.name;
        task.parseJson = c.parseJson;
        if (c.path == "refused") task.url = "http://127.0.0.1:" + std::to_string(refused) + "/json";
        else task.path = c.path;

        // A positive return means a transfer was started; an answer from the cache returns 0.
        EXPECT_GT(issue(task), 0);
        ASSERT_TRUE(runUntilDelivered(1));
        ASSERT_EQ(manager.seen.size(), 1u);
        EXPECT_EQ(manager.seen[0].state, c.parserSees);
        EXPECT_EQ(manager.seen[0].tag, task.tag);
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_EQ(delivered[0].state, c.callbackSees);
        EXPECT_EQ(delivered[0].tag, task.tag);
        // The parser can change the state but not the result: in the data error row it receives 1,
        // the callback receives 7, and both see the same JSON.
        EXPECT_EQ(delivered[0].result, manager.seen[0].result);
        c.checkResult(delivered[0].result);

        // The file and the index must agree, since an entry in only one of them would be either
        // unreachable or dangling.
        EXPECT_EQ(exists(dataPath(task.key)), c.stored);
        EXPECT_EQ(TaskDataCache::GetCacheInfo().isMember("data/" + task.key), c.stored);
        EXPECT_EQ(ApiBaseTaskHelper::GetPendingCount(), 0u);
    }
}

TEST_F(DispatchTest, StoresTheRawBodyOfAGoodAnswer) {
    Task text;
    text.path = "/text";
    text.parseJson = false;
    issue(text);
    ASSERT_TRUE(runUntilDelivered(1));
    // The file holds the body as it was received, not the {"msg", "response"} object that the
    // callback gets for a text answer.
    EXPECT_EQ(readFile(dataPath("k1")), "access_token=abc123");
    Json::Value entry = indexOnDisk()["data/k1"];
    EXPECT_EQ(entry["build"].asInt64(), kNow);
    // The default lifetime is 30 minutes, so an entry built at 1700000000 expires at 1700001800.
    EXPECT_EQ(entry["expired"].asInt64(), kNow + 30 * 60);
}

// -- Delivery -----------------------------------------------------------------------------

TEST_F(DispatchTest, NetworkAnswersArriveOnePerTickNeverInsidePrepareTask) {
    for (const char* v : {"a", "b", "c"}) {
        Task task;
        task.path = std::string("/json?v=") + v;
        // Zero minutes and an empty key keep the cache out of this test, so all three tasks go to
        // the network.
        task.minutes = 0;
        task.key = "";
        task.tag = v;
        EXPECT_GT(issue(task), 0);
    }
    // No frame has run yet, so a delivery seen here would have come from inside the issuing call.
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(ApiBaseTaskHelper::GetPendingCount(), 3u);

    ASSERT_TRUE(runUntilDelivered(3));
    // Strictly rising frame numbers show that no two answers shared a tick. Network answers may
    // finish in any order, so each is matched to its own task through the echoed "v" and not by
    // position.
    EXPECT_LT(delivered[0].frame, delivered[1].frame);
    EXPECT_LT(delivered[1].frame, delivered[2].frame);
    for (const Seen& s : delivered) {
        EXPECT_EQ(s.state, 1);
        EXPECT_EQ(s.result["v"].asString(), s.tag);
    }
}

TEST_F(DispatchTest, QueuedCacheAnswersArriveInIssueOrderOnePerTick) {
    // The entries are put straight into the cache, each with its own key as "id", so an answer can
    // be traced to its entry without the server.
    for (const char* key : {"a", "b", "c"})
        ASSERT_TRUE(TaskDataCache::StoreResponse("data", key, std::string("{\"id\":\"") + key + "\"}", 30));
    for (const char* key : {"a", "b", "c"}) {
        Task task;
        task.key = key;
        task.tag = key;
        // A return of 0 says that the answer was found in the cache; it is still queued and not
        // delivered on the spot.
        EXPECT_EQ(issue(task), 0);
    }
    EXPECT_TRUE(delivered.empty());

    ASSERT_TRUE(runUntilDelivered(3));
    EXPECT_EQ(server.hits("/json"), 0);
    std::vector<std::string> order;
    for (const Seen& s : delivered) {
        EXPECT_EQ(s.state, 1);
        EXPECT_EQ(s.result["id"].asString(), s.tag);
        order.push_back(s.tag);
    }
    // Unlike network answers, cached ones have a fixed order, because no transfer time comes
    // between issue and delivery.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_LT(delivered[0].frame, delivered[1].frame);
    EXPECT_LT(delivered[1].frame, delivered[2].frame);
}

// -- The cache, as a caller sees it -------------------------------------------------------

TEST_F(DispatchTest, ASecondCallWithinTheLifetimeIsAnsweredFromTheCacheOnALaterTick) {
    // A default task asks for "/json" under the key "k1" with a lifetime of 30 minutes; the tests
    // below rely on these defaults.
    issue(Task());
    ASSERT_TRUE(runUntilDelivered(1));
    const std::string stored = readFile(dataPath("k1"));
    ASSERT_NE(stored, "");
    // Let the HTTP client fall idle: a cached answer must wake it.
    ASSERT_TRUE(runUntil([] { return FHttpClient::getInstance()->isDispatcherPaused(); }));

    // 60 seconds into a lifetime of 1800, so the entry is still valid, and a rewritten entry would
    // show a different build time.
    FClock::setFixedNow(kNow + 60);
    const unsigned issuedAt = frame();
    EXPECT_EQ(issue(Task()), 0);
    // Still only the first answer: the cached one has to wait for a tick even though its data is
    // already there.
    EXPECT_EQ(delivered.size(), 1u);
    ASSERT_TRUE(runUntilDelivered(2));

    EXPECT_EQ(server.hits("/json"), 1);
    EXPECT_GT(delivered[1].frame, issuedAt);
    EXPECT_EQ(delivered[1].state, 1);
    // The server numbers its answers in "n", so equal results mean that the stored body was
    // replayed.
    EXPECT_EQ(delivered[1].result, delivered[0].result);
    // The parser runs for a cached answer too, so the data manager is filled in the same way from
    // either source.
    EXPECT_EQ(manager.seen.size(), 2u);
    // Not stored again.
    EXPECT_EQ(indexOnDisk()["data/k1"]["build"].asInt64(), kNow);
    EXPECT_EQ(readFile(dataPath("k1")), stored);
}

TEST_F(DispatchTest, AnEntryServesUntilItsExpiryAndTheNetworkAnswersAfter) {
    struct Case {
        long offset;
        bool fromCache;
    };
    int row = 0;
    // The lifetime is 30 x 60 = 1800 seconds and its end is exclusive: at 1799 the entry still
    // serves, at exactly 1800 the call goes to the network.
    for (const Case& c : {Case{1799, true}, Case{1800, false}, Case{86400, false}}) {
        SCOPED_TRACE(c.offset);
        Task task;
        task.key = "exp" + std::to_string(row++);
        // The row before moved the clock forward, so it is set back for the first answer to be
        // built at kNow again.
        FClock::setFixedNow(kNow);
        delivered.clear();
        issue(task);
        ASSERT_TRUE(runUntilDelivered(1));
        // The server's count runs on through the rows, so only the change within this row means
        // anything.
        const int hits = server.hits("/json");

        FClock::setFixedNow(kNow + c.offset);
        EXPECT_EQ(issue(task) == 0, c.fromCache);
        ASSERT_TRUE(runUntilDelivered(2));
        EXPECT_EQ(server.hits("/json"), c.fromCache ? hits : hits + 1);
        EXPECT_EQ(delivered[1].result == delivered[0].result, c.fromCache);
        const Json::Value entry = indexOnDisk()["data/" + task.key];
        // A cache hit leaves the build time alone; a network answer replaces the entry and starts
        // a new lifetime at the moved clock.
        EXPECT_EQ(entry["build"].asInt64(), c.fromCache ? kNow : kNow + c.offset);
        Json::Value onDisk;
        ASSERT_TRUE(FUtils::JSON::parseText(readFile(dataPath(task.key)), onDisk));
        // In both cases the file matches the last answer delivered: the old body after a hit, the
        // new one after a transfer.
        EXPECT_EQ(onDisk, delivered[1].result);
    }
}

TEST_F(DispatchTest, RefreshDeletesTheEntryFirstAndStoresTheNewAnswer) {
    issue(Task());
    ASSERT_TRUE(runUntilDelivered(1));
    ASSERT_TRUE(exists(dataPath("k1")));

    Task refresh;
    refresh.refresh = true;
    EXPECT_GT(issue(refresh), 0);
    // Checked before any frame runs: the entry goes when the task is issued, not when the answer
    // arrives. A refresh that then fails therefore leaves no old answer behind.
    EXPECT_FALSE(exists(dataPath("k1")));
    EXPECT_FALSE(indexOnDisk().isMember("data/k1"));

    ASSERT_TRUE(runUntilDelivered(2));
    EXPECT_EQ(server.hits("/json"), 2);
    // The second number from the server shows that the answer is new, and the file below must
    // carry the same one.
    EXPECT_EQ(delivered[1].result["n"].asInt(), 2);
    Json::Value onDisk;
    ASSERT_TRUE(FUtils::JSON::parseText(readFile(dataPath("k1")), onDisk));
    EXPECT_EQ(onDisk["n"].asInt(), 2);
    EXPECT_TRUE(indexOnDisk().isMember("data/k1"));
}

TEST_F(DispatchTest, AnUncachedCallDeletesTheEntryUnderItsKeyAndStoresNothing) {
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "k1", "{\"old\":true}", 30));
    Task uncached;
    // A lifetime of zero means do not cache, and it also discards what an earlier call stored
    // under the same key.
    uncached.minutes = 0;
    EXPECT_GT(issue(uncached), 0);
    EXPECT_FALSE(exists(dataPath("k1")));
    EXPECT_FALSE(indexOnDisk().isMember("data/k1"));
    // Only the one entry is removed; the application version in the same index stays.
    EXPECT_EQ(indexOnDisk()["APP_VERSION"], "1.0.0");

    ASSERT_TRUE(runUntilDelivered(1));
    EXPECT_EQ(delivered[0].state, 1);
    EXPECT_FALSE(exists(dataPath("k1")));
    EXPECT_FALSE(TaskDataCache::GetCacheInfo().isMember("data/k1"));
}

// -- Guard scenes and targets -----------------------------------------------------------

TEST_F(DispatchTest, AGuardSceneThatStoppedRunningDropsTheCallbackButTheAnswerIsFiled) {
    struct Case {
        const char* name;
        bool destroyOldScene;
    };
    for (const Case& c : {Case{"replaced", false}, Case{"replaced and destroyed", true}}) {
        SCOPED_TRACE(c.name);
        delivered.clear();
        manager.seen.clear();
        RefPtr<stage::Scene> guard = Director::getInstance()->getRunningScene();
        Task task;
        task.key = std::string("guard-") + (c.destroyOldScene ? "dead" : "alive");
        // The guard is the scene that runs now, and it is replaced while the task is still
        // pending.
        issue(task, guard.get(), {receiver.get(), &Receiver::onResult}, &TestManager::onParse);

        RefPtr<stage::Scene> next = stage::Scene::create();
        Director::getInstance()->replaceScene(next.get());
        // The replacement takes effect in a frame, so without this step the guard would still be
        // the running scene.
        step();
        ASSERT_EQ(Director::getInstance()->getRunningScene(), next.get());
        stage::WeakRef<stage::Scene> watch(guard.get());
        if (c.destroyOldScene) {
            // Both the local and the fixture's reference must go for the scene to be destroyed. In
            // the other row they stay, so the guard is alive but no longer running.
            guard.reset();
            scene.reset();
            EXPECT_TRUE(watch.expired());
        }

        ASSERT_TRUE(runUntilIdle());
        EXPECT_TRUE(delivered.empty());
        // Losing the guard silences only the requester: the parser still gets the answer with
        // state 1, and the file is still written.
        ASSERT_EQ(manager.seen.size(), 1u);
        EXPECT_EQ(manager.seen[0].state, 1);
        EXPECT_TRUE(exists(dataPath(task.key)));
        // The fixture follows the running scene, which is why the destroying row has to drop this
        // reference as well.
        scene = next;
    }
}

TEST_F(DispatchTest, AnUnguardedTaskIsDeliveredWhateverSceneRuns) {
    Task task;
    // With no guard scene named, the change of scene below has no say in the delivery.
    task.guarded = false;
    issue(task);
    RefPtr<stage::Scene> next = stage::Scene::create();
    Director::getInstance()->replaceScene(next.get());
    ASSERT_TRUE(runUntilDelivered(1));
    EXPECT_EQ(delivered[0].state, 1);
}

TEST_F(DispatchTest, AViewRemovedFromARunningSceneIsNeverCalled) {
    // The order matters: the first round stores its network answer under "view", and the second
    // finds it there and is answered from the cache.
    for (bool fromCache : {false, true}) {
        SCOPED_TRACE(fromCache ? "cached answer" : "network answer");
        std::vector<Seen> log;
        int deaths = 0;
        manager.seen.clear();
        RefPtr<Receiver> view = Receiver::create(&log, &deaths);
        scene->addChild(view.get());
        Task task;
        task.key = "view";
        EXPECT_EQ(issue(task, scene.get(), {view.get(), &Receiver::onResult}, &TestManager::onParse) == 0,
                  fromCache);

        view->removeFromParent();
        view.reset();
        // The pool may still hold a reference, so removing the view and resetting the pointer need
        // not end it. The drain makes sure it dies while the answer is outstanding.
        stage::AutoreleasePool::getInstance().drain();
        ASSERT_EQ(deaths, 1);

        ASSERT_TRUE(runUntilIdle());
        // The guard scene never stopped running, so the silence comes from the dead view alone.
        EXPECT_EQ(Director::getInstance()->getRunningScene(), scene.get());
        EXPECT_TRUE(log.empty());
        // The data manager still files the answer.
        EXPECT_EQ(manager.seen.size(), 1u);
    }
}

TEST_F(DispatchTest, ATargetThatRemovesItselfInItsCallbackLivesUntilTheCallbackReturns) {
    std::vector<Seen> log;
    int deaths = 0;
    // A plain pointer, so that the test does not keep the view alive. Once the block ends, the
    // view depends on being a child of the scene.
    Receiver* raw = nullptr;
    {
        RefPtr<Receiver> view = Receiver::create(&log, &deaths);
        scene->addChild(view.get());
        raw = view.get();
    }
    // Starts at -1 so that a callback that never ran cannot pass for one that saw no deaths.
    int deathsDuringCallback = -1;
    raw->then = [&](const Seen&) {
        raw->removeFromParent();
        deathsDuringCallback = deaths;
    };
    issue(Task(), scene.get(), {raw, &Receiver::onResult}, &TestManager::onParse);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(log.size(), 1u);
    // Removal takes away the scene's reference in the middle of the call, yet the view must
    // outlast its own member function: no death during the callback, one afterwards.
    EXPECT_EQ(deathsDuringCallback, 0);
    EXPECT_EQ(deaths, 1);
}

TEST_F(DispatchTest, ACallbackMayIssueTheNextTask) {
    receiver->then = [this](const Seen& s) {
        // The second answer reaches this same hook; without the tag test it would issue tasks
        // without end.
        if (s.tag != "first") return;
        Task second;
        second.tag = "second";
        EXPECT_EQ(issue(second), 0);  // the first answer was just stored
    };
    Task first;
    first.tag = "first";
    issue(first);
    ASSERT_TRUE(runUntilDelivered(2));
    EXPECT_EQ(delivered[1].tag, "second");
    EXPECT_EQ(delivered[1].result, delivered[0].result);
    // A task added during a delivery must leave the pending list like any other.
    EXPECT_EQ(ApiBaseTaskHelper::GetPendingCount(), 0u);
}

TEST_F(DispatchTest, WithoutTargetOnlyTheParserRuns) {
    // No guard and no target: nobody waits for the answer, but it is still parsed and stored.
    issue(Task(), nullptr, nullptr, &TestManager::onParse);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(manager.seen.size(), 1u);
    EXPECT_TRUE(exists(dataPath("k1")));
}

TEST_F(DispatchTest, AParserForAnotherManagerClassOrNoManagerDoesNotStopDelivery) {
    struct Case {
        const char* name;
        bool withManager;
    };
    for (const Case& c : {Case{"another class", true}, Case{"no data manager", false}}) {
        SCOPED_TRACE(c.name);
        delivered.clear();
        DataBaseManager::s_DataBaseManager = c.withManager ? &manager : nullptr;
        Task task;
        // Separate keys, or the second row would be answered from what the first one stored.
        task.key = c.withManager ? "other" : "none";
        // The parser is a member of OtherManager while the installed manager is of another class,
        // so it must be skipped. The state then stays 1 and the answer is delivered and stored as
        // usual.
        issue(task, scene.get(), {receiver.get(), &Receiver::onResult}, &OtherManager::onOther);
        ASSERT_TRUE(runUntilDelivered(1));
        EXPECT_EQ(delivered[0].state, 1);
        EXPECT_TRUE(manager.seen.empty());
        EXPECT_TRUE(exists(dataPath(task.key)));
    }
}

// -- The request ----------------------------------------------------------------------------

TEST_F(DispatchTest, PostDataHeadersAndTagReachTheService) {
    Task post;
    post.path = "/echo";
    // Both tasks share a key, and with caching on the second could be answered with the result of
    // the first.
    post.minutes = 0;
    post.post = "a=1&b=2";
    post.headers = {"X-One: yes"};
    post.tag = "posted";
    issue(post);
    // Copied from the POST and then emptied, so the two requests differ only in body, header and
    // tag.
    Task get = post;
    get.post.clear();
    get.headers.clear();
    get.tag = "";
    issue(get);
    ASSERT_TRUE(runUntilDelivered(2));

    // Either transfer may finish first, so the answers are told apart by their tag.
    const Seen& p = delivered[0].tag == "posted" ? delivered[0] : delivered[1];
    const Seen& g = delivered[0].tag == "posted" ? delivered[1] : delivered[0];
    EXPECT_EQ(p.result, object({{"method", "POST"}, {"body", "a=1&b=2"}, {"one", "yes"}}));
    EXPECT_EQ(g.result, object({{"method", "GET"}, {"body", ""}, {"one", ""}}));
    EXPECT_EQ(g.tag, "");
}

TEST_F(DispatchTest, TransferStatisticsReachTheDataManager) {
    issue(Task());
    ASSERT_TRUE(runUntilDelivered(1));
    // The address and port of the connection are known only to the transfer, so finding them here
    // shows that its statistics were passed on.
    EXPECT_EQ(manager.getResponseInfo().primaryIp, "127.0.0.1");
    EXPECT_EQ(manager.getResponseInfo().primaryPort, server.port());
}

TEST_F(DispatchTest, DiagnosticLinesNeverShowTheToken) {
    std::vector<std::string> lines;
    // The sink refers to the local list of lines, so it must be removed before this test returns.
    stage::setLogSink([&](stage::LogLevel, const std::string&, const std::string& line) { lines.push_back(line); });
    ApiBaseTaskHelper::s_bShowLog = true;
    Task task;
    task.path = "/json?access_token=SECRET123&v=1";
    issue(task);
    Task failing;
    failing.path = "/missing?access_token=SECRET123";
    // A key of its own keeps the failing task apart from the entry of the first one.
    failing.key = "k2";
    issue(failing);
    // The outcome is kept and asserted only after the sink is gone, because a failed ASSERT
    // returns at once and would leave the sink pointing at a dead list.
    const bool done = runUntilDelivered(2);
    stage::setLogSink(nullptr);
    ASSERT_TRUE(done);

    auto has = [&](const std::string& needle) {
        for (const std::string& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    };
    // The expected lines are looked for first, for both a good and a failed request; without them,
    // a log that stayed silent would also contain no token.
    EXPECT_TRUE(has("doRequest: "));
    EXPECT_TRUE(has("onRequestCompleted:"));
    EXPECT_TRUE(has("onRequestFail:(404)"));
    EXPECT_FALSE(has("SECRET123"));
}

// -- The package on its own -------------------------------------------------------------

TEST_F(DispatchTest, ClearedPackageStillRunsTheParserButCallsNobody) {
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared" : "as made");
        delivered.clear();
        manager.seen.clear();
        // The package is built and called directly, without server or ticks, so the callback runs
        // inside doCallback and the counts can be checked straight away.
        CallbackPackage package(scene.get(), {receiver.get(), &Receiver::onResult}, &TestManager::onParse, "", "data",
                                true, 30);
        // Clearing takes away the requester only, so the parser count stays 1 in both rounds while
        // the deliveries fall from 1 to 0.
        if (cleared) package.clearRequestCallBack();
        package.doCallback(API_STATE_SUCCESS, object({{"x", 1}}), "{\"x\":1}", "t");
        EXPECT_EQ(manager.seen.size(), 1u);
        EXPECT_EQ(delivered.size(), cleared ? 0u : 1u);
    }
}

}  // namespace
