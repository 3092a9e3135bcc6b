// The push front: configuration from "PushConfig", the registration and report requests
// (bodies, order, signature) against a push server on 127.0.0.1, the settings it keeps,
// and the pending reports draining one at a time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Classes/data/SettingsKeys.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/platform/FrontNatives.h"
#include "Classes/platform/PushNotification.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "unit/engine_io/IoTestSupport.h"
#include "unit/platform_fronts/FrontsFixture.h"
#include "unit/platform_fronts/PushServer.h"

using fronts::FrontsTest;
using fronts::PushServer;

namespace {

// The two keys differ so that a signature reveals which configuration was used.
const char kProdKey[] = "prod-signing-key-7f3a";
const char kStageKey[] = "stage-signing-key-91bc";
// Contains "+", "/" and "=", which a form body must encode, so a token sent raw would be noticed.
const char kToken[] = "device+token/ABC=";
// Enough frames for any loopback answer; a stuck client fails instead of hanging.
constexpr int kMaxFrames = 3000;

// staging is inserted as raw JSON: "false" gives the boolean, "\"false\"" gives the text, and an
// empty string leaves the member out altogether.
std::string config(const std::string& staging) {
    std::string members = std::string(R"("production_csid": "vexo-prod", "production_key": ")") + kProdKey +
                          R"(", "staging_csid": "vexo-stage", "staging_key": ")" + kStageKey + "\"";
    return "{" + (staging.empty() ? "" : "\"staging\": " + staging + ", ") + members + "}";
}

// The fields of a form body, decoded, in order.
std::vector<std::pair<std::string, std::string>> formFields(const std::string& body) {
    auto decode = [](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A "%" without two characters after it is copied as it stands. Otherwise "%2B" is
            // read as hexadecimal 2B, which is "+", and the index skips both digits. A bare "+"
            // means a space in a form body.
            if (text[i] == '%' && i + 2 < text.size()) {
                out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                out.push_back(text[i] == '+' ? ' ' : text[i]);
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    // The bound includes body.size() so that a trailing "&" yields a last empty field. For
    // "a=1&b=2" the starts are 0 and 4, then 8 is past the length of 7 and the loop ends.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        std::size_t eq = pair.find('=');
        // The pair is split before decoding, so an encoded "&" or "=" inside a value cannot be
        // taken for a separator. A field without "=" becomes a name with an empty value.
        fields.emplace_back(decode(pair.substr(0, eq)), eq == std::string::npos ? "" : decode(pair.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}

std::vector<std::string> names(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::vector<std::string> out;
    for (const auto& f : fields) out.push_back(f.first);
    return out;
}

// Returns the first field of that name. The marker "<absent>" keeps a field that was not sent
// apart from one sent with an empty value.
std::string valueOf(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& name) {
    for (const auto& f : fields) {
        if (f.first == name) return f.second;
    }
    return "<absent>";
}

}  // namespace

// Runs the push front against a local server, with resources and settings in a temporary
// directory. The front, the file utilities, the service settings and the clock are shared by the
// whole process, so SetUp puts each in a known state and TearDown has to undo it for the tests
// that follow.
class PushTest : public FrontsTest {
protected:
    void SetUp() override {
        FrontsTest::SetUp();
        stage::Director::getInstance()->reset();
        auto& files = stage::FileUtils::getInstance();
        savedRoot_ = files.getResourceRoot();
        savedSearchPaths_ = files.getSearchPaths();
        savedWritable_ = files.getWritablePath();
        // Without search paths, PushConfig can only come from this test's own resource root.
        files.setSearchPaths({});
        files.setResourceRoot(dir_ / "res");
        files.setWritablePath(dir_ / "writable");
        ServiceSettings settings;
        // Both addresses lead to the same server and differ in their path prefix, so the path of a
        // request shows whether production or staging was chosen.
        settings.PushServerBaseUrl = server_.baseUrl("prod");
        settings.PushStagingServerBaseUrl = server_.baseUrl("stage");
        ServiceSettings::install(settings);
        FClock::setFixedNow(1714557600);  // a fixed day, so the signed time is known
        PushNotification::ResetForTests();
        // Capturing starts last, so the lines hold only what the test itself causes.
        log_ = std::make_unique<iotest::LogCapture>();
    }
    void TearDown() override {
        // Answers still in flight are dropped with their frames; wait for them first.
        runUntilIdle();
        log_.reset();
        ServiceSettings::reset();
        FClock::setFixedNow(0);
        PushNotification::ResetForTests();
        auto& files = stage::FileUtils::getInstance();
        files.setWritablePath(savedWritable_);
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedSearchPaths_);
        // The settings in memory came from this test's directory and must not be seen by the next
        // test.
        stage::UserDefault::getInstance().purge();
        stage::Director::getInstance()->reset();
        FrontsTest::TearDown();
    }

    // Only writes the file. The front reads it when ServiceRegister is called, so a test can
    // change the file and register again.
    void writeConfig(const std::string& text) { iotest::writeFile(dir_ / "res/PushConfig", text); }

    bool configure(const std::string& staging = "false") {
        writeConfig(config(staging));
        return PushNotification::ServiceRegister();
    }

    // Asks for an existing client instead of creating one; no client means that no request was
    // ever started.
    static bool inFlight() {
        stage::HttpClient* client = stage::HttpClient::getExistingInstance();
        return client && client->hasTransfersInFlight();
    }
    // Frames, each waiting briefly for the network, until `done` holds (bounded).
    bool runUntil(const std::function<bool()>& done) {
        for (int i = 0; i < kMaxFrames; ++i) {
            if (done()) return true;
            stage::Director::getInstance()->mainLoop(1.f / 60);
            if (stage::HttpClient* client = stage::HttpClient::getExistingInstance()) client->waitForActivity(5);
        }
        return done();
    }
    bool runUntilIdle() { return runUntil([] { return !inFlight(); }); }
    // Runs until `n` requests have reached the server and every answer has been handled.
    bool runUntilRequests(std::size_t n) {
        // The count alone is not enough: the server counts a request before its answer has been
        // handled here. The count is a total since the test began and more than n is accepted, so
        // a test that forbids extra requests must compare count() itself.
        return runUntil([&] { return server_.count() >= n && !inFlight(); });
    }

    bool logged(const std::string& text) const {
        for (const auto& line : log_->lines) {
            if (line.message.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Looks for the token in its raw and in its form-encoded spelling, since a logged request body
    // would contain the latter.
    void expectNoSecretLogged() const {
        for (const auto& line : log_->lines) {
            EXPECT_EQ(line.message.find(kProdKey), std::string::npos) << line.message;
            EXPECT_EQ(line.message.find(kStageKey), std::string::npos) << line.message;
            EXPECT_EQ(line.message.find("device+token"), std::string::npos) << line.message;
            EXPECT_EQ(line.message.find("device%2Btoken"), std::string::npos) << line.message;
        }
    }
    // Returns "<absent>" for a key that was never written, which an empty stored value would not
    // give.
    static std::string stored(const char* key) {
        // Read back from the disk, as after a restart.
        stage::UserDefault::getInstance().purge();
        return stage::UserDefault::getInstance().getStringForKey(key, "<absent>");
    }
    // The expected signature, worked out independently of the front: the MD5 of key, time and
    // service id joined without separators. With time "T" the production input is the key followed
    // by "Tvexo-prod".
    static std::string signature(const std::string& key, const std::string& time, const std::string& csid) {
        return FUtils::Codec::md5(key + time + csid);
    }

    iotest::TempDir dir_;
    PushServer server_;
    std::unique_ptr<iotest::LogCapture> log_;

private:
    // What FileUtils held before SetUp, put back by TearDown.
    std::string savedRoot_;
    std::vector<std::string> savedSearchPaths_;
    std::string savedWritable_;
};

// -- Configuration ------------------------------------------------------------------------

TEST_F(PushTest, StagingIsChosenUnlessTheConfigSaysFalseAsTextOrBoolean) {
    struct Case {
        std::string staging;  // the member's JSON, "" for none
        bool production;
    };
    const Case cases[] = {
        {"false", true}, {"\"false\"", true}, {"true", false}, {"\"true\"", false}, {"", false}, {"0", false},
        {"\"FALSE\"", false},
    };
    // Counts across the cases, because the server keeps the requests of earlier ones.
    std::size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("staging: " + c.staging);
        PushNotification::ResetForTests();
        ASSERT_TRUE(configure(c.staging));
        EXPECT_TRUE(logged(c.production ? "Push Notification Production: vexo-prod" : "Push Notification Staging: vexo-stage"));
        // Signing a fixed text shows which key and service id were taken without sending anything.
        EXPECT_EQ(PushNotification::RegenccSecretString("T"),
                  c.production ? signature(kProdKey, "T", "vexo-prod") : signature(kStageKey, "T", "vexo-stage"));

        PushNotification::SaveDeviceToken(kToken);
        ASSERT_TRUE(runUntilRequests(++requests));
        PushServer::Request sent = server_.requests().back();
        EXPECT_EQ(sent.path, c.production ? "/prod/api/register" : "/stage/api/register");
        EXPECT_EQ(valueOf(formFields(sent.body), "channelserviceid"), c.production ? "vexo-prod" : "vexo-stage");
        // Otherwise a line from this case could satisfy the check of the next.
        log_->lines.clear();
    }
}

// Goes through four failures in turn: no file, a service id without its key, text that is not
// JSON, and a complete file while no server address is installed. The first three must come before
// any good configuration, because values already read are kept.
TEST_F(PushTest, ConfigurationThatCannotServeFails) {
    EXPECT_FALSE(PushNotification::ServiceRegister());
    EXPECT_TRUE(logged("Push Notification Config not found"));

    writeConfig(R"({"staging": false, "production_csid": "vexo-prod"})");
    EXPECT_FALSE(PushNotification::ServiceRegister());
    EXPECT_TRUE(logged("Push Notification Config Fail"));

    writeConfig("not json at all");
    EXPECT_FALSE(PushNotification::ServiceRegister());

    ServiceSettings::reset();
    EXPECT_FALSE(configure("false"));
    EXPECT_EQ(PushNotification::serverBaseUrl(false), "");
    expectNoSecretLogged();
}

// The second file has no production_key and still succeeds. The signature then combines the key
// from the first file with the new service id.
TEST_F(PushTest, MissingConfigMembersKeepWhatAnEarlierConfigGave) {
    ASSERT_TRUE(configure("false"));
    writeConfig(R"({"staging": false, "production_csid": "vexo-other"})");
    EXPECT_TRUE(PushNotification::ServiceRegister());
    EXPECT_TRUE(logged("Push Notification Config Success"));
    EXPECT_EQ(PushNotification::RegenccSecretString("T"), signature(kProdKey, "T", "vexo-other"));
}

// -- Registration -------------------------------------------------------------------------

TEST_F(PushTest, FirstRegistrationSendsTheSignedBodyInOrderAndStoresTheChannelUserId) {
    ASSERT_TRUE(configure());
    PushNotification::ChangeGroupCode("member", "cu01");
    EXPECT_EQ(lines(), std::vector<std::string>{R"(PushNotificationUpdateDeviceToken["member","cu01"])"});
    // Changing the group sends nothing to the push server by itself; the request waits for the
    // token.
    EXPECT_FALSE(inFlight());

    // The first entry has its id as text and is passed over. The integer 4242 in the second is
    // accepted and stored as the text "4242".
    server_.setAnswer("api/register", 200,
                      R"({"status":{"resultcode":"000"},"resultlist":[{"channeluserid":"12"},{"channeluserid":4242}]})");
    // The host answers with its token.
    FrontNatives::pushNotificationObtainDeviceToken(kToken);
    EXPECT_EQ(fronts::FrontsTest::line(records.back()),
              std::string("nativePushNotificationObtainDeviceToken[\"") + kToken + "\"]");
    EXPECT_EQ(records.back().classPath, "com/quorvane/qvcode/lib/QvPushManager");
    ASSERT_TRUE(runUntilRequests(1));

    // Reading the time after the request gives the value that was signed only because the clock is
    // fixed.
    std::string time = FUtils::String::currentDateString();
    PushServer::Request sent = server_.requests().at(0);
    EXPECT_EQ(sent.path, "/prod/api/register");
    EXPECT_EQ(sent.contentType, "application/x-www-form-urlencoded");
    // Compared as one string so that the order of the fields is checked too. There is no
    // channeluserid because none is stored yet, and opt1 is present because the group change
    // supplied "cu01".
    EXPECT_EQ(sent.body, "channelserviceid=vexo-prod&ver=" + signature(kProdKey, time, "vexo-prod") +
                             "&time=" + FUtils::Codec::URLEncoded(time) +
                             "&opt1=cu01&groupcode=member&format=json&registerid=device%2Btoken%2FABC%3D");
    auto fields = formFields(sent.body);
    EXPECT_EQ(valueOf(fields, "time"), time);
    EXPECT_EQ(valueOf(fields, "registerid"), kToken);

    EXPECT_EQ(stored(SettingsKeys::kPushUid), "4242");
    EXPECT_EQ(stored(SettingsKeys::kPushGroup), "member");
    EXPECT_EQ(stored(SettingsKeys::kPushOpt), "cu01");
    EXPECT_TRUE(logged("GotCuid:4242"));
    expectNoSecretLogged();
}

// With notifications off the device still registers, but with PUSH_CLOSE in place of its token.
// The stored channel user id is sent, and opt1 is left out because no value was stored for it.
TEST_F(PushTest, RegistrationWithNotificationsOffSendsPushCloseAndTheStoredIds) {
    ASSERT_TRUE(configure());
    PushNotification::SaveChannelUserId("4242");
    PushNotification::SaveCloseNotification(true);
    PushNotification::SaveDeviceToken(kToken);
    ASSERT_TRUE(runUntilRequests(1));

    auto fields = formFields(server_.requests().at(0).body);
    EXPECT_EQ(names(fields), (std::vector<std::string>{"channelserviceid", "ver", "time", "channeluserid", "groupcode",
                                                      "format", "registerid"}));
    EXPECT_EQ(valueOf(fields, "channeluserid"), "4242");
    EXPECT_EQ(valueOf(fields, "groupcode"), "nonmember");
    EXPECT_EQ(valueOf(fields, "registerid"), "PUSH_CLOSE");
    EXPECT_EQ(server_.requests().at(0).body.find("device"), std::string::npos);
    EXPECT_TRUE(logged("COCO_PUSH_CLOSE"));
}

TEST_F(PushTest, EmptyGroupBecomesTheDefaultGroup) {
    ASSERT_TRUE(configure());
    PushNotification::ChangeGroupCode("", "");
    // An empty group is not stored at the time of the change. The default is filled in and saved
    // only when a registration is sent.
    EXPECT_EQ(stored(SettingsKeys::kPushGroup), "<absent>");
    PushNotification::SaveDeviceToken(kToken);
    ASSERT_TRUE(runUntilRequests(1));
    EXPECT_TRUE(logged("Push:group.default"));
    EXPECT_EQ(valueOf(formFields(server_.requests().at(0).body), "groupcode"), "nonmember");
    EXPECT_EQ(stored(SettingsKeys::kPushGroup), "nonmember");
}

// An id is accepted only with status 200, the text "000" as result code, and an array of objects
// with an integer id. The cases break one of these at a time: the number 0, an object in place of
// the array, ids given as "5" or 5.5, a plain status text.
TEST_F(PushTest, RegistrationAnswersWithoutAUsableIdLeaveTheStoredOneAlone) {
    struct Case {
        int status;
        std::string body;
        const char* log;
    };
    const Case cases[] = {
        {200, R"({"status":{"resultcode":"001"},"resultlist":[{"channeluserid":5}]})", "onPushServerRegisterRequestCompleted:\n"},
        {200, R"({"status":{"resultcode":0},"resultlist":[{"channeluserid":5}]})", "onPushServerRegisterRequestCompleted:\n"},
        {200, R"({"status":{"resultcode":"000"},"resultlist":{"channeluserid":5}})", "onPushServerRegisterRequestCompleted:\n"},
        {200, R"({"status":{"resultcode":"000"},"resultlist":[{"channeluserid":"5"},{"channeluserid":5.5},3]})",
         "onPushServerRegisterRequestCompleted:\n"},
        {200, R"({"status":"000","resultlist":[]})", "onPushServerRegisterRequestCompleted:\n"},
        {200, "<html>busy</html>", "onPushServerRegisterRequestCompleted:\n<html>busy</html>"},
        // A server that echoes what it was sent gets its answer logged without the secrets.
        {200, std::string("registerid=device%2Btoken%2FABC%3D ") + kToken + " " + kProdKey,
         "onPushServerRegisterRequestCompleted:\nregisterid=*** *** ***"},
        {500, R"({"status":{"resultcode":"000"},"resultlist":[{"channeluserid":5}]})",
         "onPushServerRegisterRequestCompleted::FAIL"},
    };
    ASSERT_TRUE(configure());
    // A known id is stored beforehand, so that both overwriting and erasing it would be noticed.
    PushNotification::SaveChannelUserId("7");
    std::size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        log_->lines.clear();
        server_.setAnswer("api/register", c.status, c.body);
        PushNotification::SaveDeviceToken(kToken);
        ASSERT_TRUE(runUntilRequests(++requests));
        EXPECT_TRUE(logged(c.log));
        EXPECT_EQ(stored(SettingsKeys::kPushUid), "7");
        expectNoSecretLogged();
    }
}

// Takes away one prerequisite per case: token, server address, service id, key. The log line names
// the one that stopped the registration.
TEST_F(PushTest, MissingPrerequisitesEndWithTheirLogLineAndNoRequest) {
    struct Case {
        std::string config;  // "" for no PushConfig
        std::string token;
        const char* log;
    };
    const Case cases[] = {
        {config("false"), "", "Push:token.empty()"},
        {"", kToken, "Push:host.empty()"},
        {R"({"staging": false, "production_key": "k"})", kToken, "Push:csid.empty()"},
        {R"({"staging": false, "production_csid": "c"})", kToken, "Push:key.empty()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // Needed for each case, since values from an earlier configuration would stay in force and
        // hide the missing one.
        PushNotification::ResetForTests();
        log_->lines.clear();
        if (!c.config.empty()) {
            writeConfig(c.config);
            // The result is ignored because some of these configurations are meant to be
            // incomplete.
            PushNotification::ServiceRegister();
        }
        PushNotification::SaveDeviceToken(c.token);
        EXPECT_TRUE(logged(c.log));
        EXPECT_FALSE(inFlight());
    }
    EXPECT_EQ(server_.count(), 0u);
}

// -- Group and on/off choice --------------------------------------------------------------

TEST_F(PushTest, OnOffChoiceRecordsTheRequestedChangeAndAsksForAToken) {
    PushNotification::ChangeCloseNotification(false, "member", "cu01");
    EXPECT_EQ(stored(SettingsKeys::kPushClosing), "S");
    EXPECT_TRUE(PushNotification::IsChangeCloseNotificationDone());
    EXPECT_EQ(stored(SettingsKeys::kPushGroup), "member");
    EXPECT_EQ(stored(SettingsKeys::kPushOpt), "cu01");
    EXPECT_TRUE(records.empty());

    PushNotification::ChangeCloseNotification(true, "", "");
    EXPECT_EQ(stored(SettingsKeys::kPushClosing), "Y");
    // "Y" marks a change that is requested but not yet confirmed, so it does not count as done.
    EXPECT_FALSE(PushNotification::IsChangeCloseNotificationDone());
    EXPECT_EQ(stored(SettingsKeys::kPushGroup), "member");  // an empty group is not stored
    EXPECT_EQ(lines(), std::vector<std::string>{R"(PushNotificationUpdateDeviceToken["",""])"});

    // Puts the closed state in place directly, so that the following request to open is a real
    // change and is marked "N" instead of "S".
    PushNotification::SaveCloseNotification(true);
    EXPECT_TRUE(PushNotification::LoadCloseNotification());
    EXPECT_EQ(stored(SettingsKeys::kPushCloseN), "Y");
    PushNotification::ChangeCloseNotification(false, "nonmember", "");
    EXPECT_EQ(stored(SettingsKeys::kPushClosing), "N");

    // The failure mark is written straight into the settings to test how it is read without having
    // to provoke a failed registration.
    stage::UserDefault::getInstance().setStringForKey(SettingsKeys::kPushClosing, "F");
    EXPECT_TRUE(PushNotification::IsChangeCloseNotificationFail());
    EXPECT_TRUE(logged("ChangeCloseNotification: 1"));
}

// -- Opened notifications -----------------------------------------------------------------

TEST_F(PushTest, PendingReportsDrainOneAtATime) {
    ASSERT_TRUE(configure());
    PushNotification::SaveChannelUserId("4242");

    // While the server fails, every id stays pending.
    server_.setAnswer("api/open", 503, "down");
    PushNotification::AddChannelPushLogId("p1");
    PushNotification::AddChannelPushLogId("p2");
    ASSERT_TRUE(runUntilRequests(2));
    EXPECT_TRUE(logged("onReportNotificationRequestCompleted::FAIL"));
    Json::Value pending;
    ASSERT_TRUE(FUtils::JSON::parseText(stored(SettingsKeys::kPushLogId), pending));
    // The pending ids are the member names of a stored JSON object, so a repeated id cannot appear
    // twice and they come back in byte order, not in the order they were added.
    EXPECT_EQ(pending.getMemberNames(), (std::vector<std::string>{"p1", "p2"}));

    // The next configuration reports the first pending id; each answer sends the next.
    server_.setAnswer("api/open", 200, R"({"status":{"resultcode":"000"}})");
    log_->lines.clear();
    ASSERT_TRUE(PushNotification::ServiceRegister());
    // Configuring starts the report at once, before a frame has run.
    EXPECT_TRUE(inFlight());
    ASSERT_TRUE(runUntilRequests(4));
    // Nothing more follows once the set is empty.
    ASSERT_TRUE(runUntilIdle());
    // runUntilRequests accepts more than it was asked for, so the exact count is checked after the
    // client has gone idle.
    ASSERT_EQ(server_.count(), 4u);

    std::vector<PushServer::Request> sent = server_.requests();
    std::string time = FUtils::String::currentDateString();
    EXPECT_EQ(sent[2].path, "/prod/api/open");
    EXPECT_EQ(sent[2].body, "channelserviceid=vexo-prod&ver=" + signature(kProdKey, time, "vexo-prod") +
                                "&time=" + FUtils::Codec::URLEncoded(time) +
                                "&channeluserid=4242&channelpushlogid=p1&format=json");
    EXPECT_EQ(valueOf(formFields(sent[3].body), "channelpushlogid"), "p2");
    EXPECT_TRUE(logged("onReportNotificationCompleted: pid:p1"));
    EXPECT_TRUE(logged("onReportNotificationCompleted: pid:p2"));
    ASSERT_TRUE(FUtils::JSON::parseText(stored(SettingsKeys::kPushLogId), pending));
    // The emptied set is still stored as an object, not removed or written as null.
    EXPECT_TRUE(pending.isObject() && pending.empty());
    EXPECT_EQ(PushNotification::RemoveChannelPushLogId(""), "");
}

// AddChannelPushLogId stores the id before it tries to report it, so the id is kept even when the
// report stops for lack of a channel user id.
TEST_F(PushTest, ReportNeedsAnIdAndAChannelUserId) {
    ASSERT_TRUE(configure());
    PushNotification::doReportNotification("");
    EXPECT_TRUE(logged("Push:pid.empty()"));
    PushNotification::AddChannelPushLogId("p9");
    EXPECT_TRUE(logged("Push:cuid.empty()"));
    EXPECT_FALSE(inFlight());
    // Kept for when the device has its channel user id.
    EXPECT_EQ(PushNotification::RemoveChannelPushLogId(""), "p9");
    EXPECT_EQ(PushNotification::RemoveChannelPushLogId("p9"), "");
}

TEST_F(PushTest, BrokenPendingSetCountsAsEmpty) {
    // An array cut off in the middle: it neither parses nor has the expected object form.
    stage::UserDefault::getInstance().setStringForKey(SettingsKeys::kPushLogId, "[1,2");
    EXPECT_EQ(PushNotification::RemoveChannelPushLogId("x"), "");
    PushNotification::AddChannelPushLogId("p1");
    Json::Value pending;
    ASSERT_TRUE(FUtils::JSON::parseText(stored(SettingsKeys::kPushLogId), pending));
    // Adding after the broken value starts a new set, so only the new id is in it.
    EXPECT_EQ(pending.getMemberNames(), std::vector<std::string>{"p1"});
}

// Uses plain TEST because the function works on its arguments alone. The text is changed in place:
// "theme, ca0001" becomes "ca0001", while a text without the wanted part is left as it was.
TEST(PushNotificationText, FindAndPickSubStringKeepsTheTailAfterAPrefix) {
    struct Case {
        std::string text, sub;
        bool found;
        std::string after;
    };
    const Case cases[] = {
        {"theme, ca0001", "theme, ", true, "ca0001"},
        {"vod, ", "vod, ", true, ""},
        {"p1, ch7", "p2, ", false, "p1, ch7"},
        {"", "p1, ", false, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(PushNotification::FindAndPickSubString(text, c.sub), c.found) << c.text;
        EXPECT_EQ(text, c.after) << c.text;
    }
}
