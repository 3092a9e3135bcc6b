// The service settings file: every member read, each missing one named, the client id's
// default, and a failed load that leaves the settings in force as they were.

#include <gtest/gtest.h>
#include <json/value.h>
#include <json/writer.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/net/ServiceSettings.h"

namespace {

// fullFile() fills these members and the missing-member test removes them one at a time, so a new
// required member has to be added here to be covered by both.
const char* const kMembers[] = {"ContentApiBaseUrl",  "AccountApiBaseUrl", "OAuthClientId",
                                "OAuthClientSecret",  "ConfigPropertiesUrl", "TypeConfUrl",
                                "PushServerBaseUrl",  "PushStagingServerBaseUrl", "FanPageUrl",
                                "PromotionCategoryCode"};
// The missing-member test searches error messages for this text, so it must be one that no message
// would contain by itself.
const char kSecret[] = "QmYjSCC1E9WtwrW6EPygsT47q1EHMWFpzeUyOI4gY6JrSHMy";

// Each value carries its own member's name, so a member read from the wrong key shows up as a
// wrong text.
Json::Value fullFile() {
    Json::Value file(Json::objectValue);
    for (const char* name : kMembers) file[name] = std::string("value of ") + name;
    file["OAuthClientSecret"] = kSecret;
    return file;
}

// The settings in force are static and outlive a test, so they are reset both before and after
// each one. Each test writes its files into a folder of its own.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vexo-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ServiceSettings::reset();
    }
    void TearDown() override {
        ServiceSettings::reset();
        unsetenv(ServiceSettings::kEnvironmentVariable);
        // With an error_code, remove_all reports a failure instead of throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string write(const std::string& text, const std::string& name = "settings.json") {
        std::string path = dir_ + "/" + name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. Writing again under the same name replaces the earlier content.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A plain literal converts to std::string and to Json::Value alike and would make the call
    // ambiguous, which is why callers with raw text wrap it in std::string.
    std::string write(const Json::Value& json, const std::string& name = "settings.json") {
        return write(Json::writeString(Json::StreamWriterBuilder(), json), name);
    }
    // Loads a complete file so that a failed load has something to keep.
    void loadGood() {
        std::string error;
        ASSERT_TRUE(ServiceSettings::load(write(fullFile(), "good.json"), error)) << error;
    }
    // A failed load that cleared the settings would show here as an empty text, and isLoaded()
    // would turn false.
    static void expectGoodKept() {
        EXPECT_TRUE(ServiceSettings::isLoaded());
        EXPECT_EQ(ServiceSettings::get().ContentApiBaseUrl, "value of ContentApiBaseUrl");
        EXPECT_EQ(ServiceSettings::get().OAuthClientSecret, kSecret);
    }
    std::string dir_;
};

TEST_F(SettingsFile, CompleteFileFillsEveryMember) {
    // Before a load get() can already be called and gives empty members.
    EXPECT_FALSE(ServiceSettings::isLoaded());
    EXPECT_EQ(ServiceSettings::get().ContentApiBaseUrl, "");
    loadGood();
    const ServiceSettings& s = ServiceSettings::get();
    EXPECT_TRUE(ServiceSettings::isLoaded());
    EXPECT_EQ(s.ContentApiBaseUrl, "value of ContentApiBaseUrl");
    EXPECT_EQ(s.AccountApiBaseUrl, "value of AccountApiBaseUrl");
    EXPECT_EQ(s.OAuthClientId, "value of OAuthClientId");
    EXPECT_EQ(s.OAuthClientSecret, kSecret);
    EXPECT_EQ(s.ConfigPropertiesUrl, "value of ConfigPropertiesUrl");
    EXPECT_EQ(s.TypeConfUrl, "value of TypeConfUrl");
    EXPECT_EQ(s.PushServerBaseUrl, "value of PushServerBaseUrl");
    EXPECT_EQ(s.PushStagingServerBaseUrl, "value of PushStagingServerBaseUrl");
    EXPECT_EQ(s.FanPageUrl, "value of FanPageUrl");
    EXPECT_EQ(s.PromotionCategoryCode, "value of PromotionCategoryCode");
}

TEST_F(SettingsFile, EachMissingMemberIsNamedAndNothingChanges) {
    loadGood();
    for (const char* name : kMembers) {
        // The client id has a default, so a file without it loads. ClientIdFallsBackToItsDefault
        // covers that.
        if (std::string(name) == "OAuthClientId") continue;
        SCOPED_TRACE(name);
        Json::Value file = fullFile();
        file.removeMember(name);
        std::string error;
        EXPECT_FALSE(ServiceSettings::load(write(file), error));
        EXPECT_NE(error.find(std::string("\"") + name + "\" is missing"), std::string::npos) << error;
        EXPECT_NE(error.find(dir_ + "/settings.json"), std::string::npos) << error;
        // The file still holds the secret in most rounds, and the message must not quote it
        // whichever member is at fault.
        EXPECT_EQ(error.find(kSecret), std::string::npos);
        expectGoodKept();
    }
}

TEST_F(SettingsFile, MembersThatAreNotUsableTextsAreNamed) {
    loadGood();
    struct Case {
        const char* member;
        Json::Value value;
        const char* says;
    } cases[] = {
        {"TypeConfUrl", Json::Value(12), "\"TypeConfUrl\" is not a text"},
        // A null is there, of the wrong type: not missing, and no default for it either.
        {"FanPageUrl", Json::Value(Json::nullValue), "\"FanPageUrl\" is null, expected a text"},
        {"OAuthClientId", Json::Value(Json::nullValue), "\"OAuthClientId\" is null, expected a text"},
        {"AccountApiBaseUrl", Json::Value(""), "\"AccountApiBaseUrl\" is empty"},
        {"OAuthClientId", Json::Value(true), "\"OAuthClientId\" is not a text"},
    };
    // An empty text fails for AccountApiBaseUrl, while for OAuthClientId it selects the default.
    // The client id is therefore tried here with null and a boolean instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        Json::Value file = fullFile();
        file[c.member] = c.value;
        std::string error;
        EXPECT_FALSE(ServiceSettings::load(write(file), error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        expectGoodKept();
    }
}

TEST_F(SettingsFile, TheOptionalHttpBoundsAreWholeSecondsOrAnError) {
    loadGood();
    // Neither bound is in the complete file, and its absence is no error: the member stays 0, a
    // value the file itself may not give.
    EXPECT_EQ(ServiceSettings::get().NoProgressTimeoutSeconds, 0);
    struct Case {
        Json::Value value;
        bool accepted;
    } cases[] = {
        {Json::Value(2), true},          {Json::Value(600), true},     {Json::Value(0), false},
        {Json::Value(601), false},       {Json::Value("2"), false},    {Json::Value(1.5), false},
        {Json::Value(1e19), false},      {Json::Value(Json::nullValue), false},
    };
    // The accepted whole numbers reach up to 600, while 0 and 601 are refused. A text "2", the
    // fraction 1.5 and 1e19, too large for an int, get the same message.
    for (const Case& c : cases) {
        for (const char* member : {"ConnectTimeoutSeconds", "NoProgressTimeoutSeconds"}) {
            SCOPED_TRACE(std::string(member) + " = " + c.value.toStyledString());
            Json::Value file = fullFile();
            file[member] = c.value;
            std::string error;
            EXPECT_EQ(ServiceSettings::load(write(file), error), c.accepted) << error;
            if (!c.accepted) {
                EXPECT_NE(error.find(std::string("\"") + member + "\" is not a whole number"), std::string::npos) << error;
                // An earlier round may have loaded another file by now, but its two members
                // checked here are the same as in good.json.
                expectGoodKept();
                continue;
            }
            const ServiceSettings& s = ServiceSettings::get();
            // Refused values have left the loop by now. That matters because asInt() itself fails
            // on the text "2" and on 1e19.
            EXPECT_EQ(std::string(member) == "ConnectTimeoutSeconds" ? s.ConnectTimeoutSeconds : s.NoProgressTimeoutSeconds,
                      c.value.asInt());
        }
    }
}

TEST_F(SettingsFile, ClientIdFallsBackToItsDefault) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "empty" : "absent");
        Json::Value file = fullFile();
        // An empty client id counts as absent, so both rounds expect the same default.
        if (present) file["OAuthClientId"] = "";
        else file.removeMember("OAuthClientId");
        std::string error;
        ASSERT_TRUE(ServiceSettings::load(write(file), error)) << error;
        EXPECT_EQ(ServiceSettings::get().OAuthClientId, "vhh.yqsxpam.jvch.zvhx");
        EXPECT_EQ(ServiceSettings::get().OAuthClientSecret, kSecret);
    }
}

TEST_F(SettingsFile, UnreadableOrMalformedFilesAreNamed) {
    loadGood();
    struct Case {
        std::string path;
        const char* says;
    } cases[] = {
        {dir_ + "/nowhere.json", "cannot be read"},
        {dir_, "is not a JSON object"},  // a folder reads as nothing
        {"", "cannot be read"},
        {write(std::string("{\"ContentApiBaseUrl\": "), "cut.json"), "is not a JSON object"},
        {write(std::string("[1, 2]"), "array.json"), "is not a JSON object"},
    };
    // The files in the table were written while it was built, so they are in place before the
    // first load.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(ServiceSettings::load(c.path, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // An empty path is found in any text, so searching for it would prove nothing.
        if (!c.path.empty()) {
            EXPECT_NE(error.find(c.path), std::string::npos) << error;
        }
        expectGoodKept();
    }
}

TEST_F(SettingsFile, EnvironmentNamesTheFile) {
    std::string error;
    // The variable may be set in the shell that runs the tests, so it is removed before the first
    // load.
    unsetenv(ServiceSettings::kEnvironmentVariable);
    EXPECT_FALSE(ServiceSettings::loadFromEnvironment(error));
    EXPECT_NE(error.find("VEXO_CONFIG"), std::string::npos) << error;
    EXPECT_FALSE(ServiceSettings::isLoaded());

    // setenv copies the text, so the temporary path may go away after this line. The 1 replaces an
    // existing value.
    setenv(ServiceSettings::kEnvironmentVariable, write(fullFile()).c_str(), 1);
    EXPECT_TRUE(ServiceSettings::loadFromEnvironment(error)) << error;
    EXPECT_EQ(ServiceSettings::get().FanPageUrl, "value of FanPageUrl");
}

TEST_F(SettingsFile, ShippedFilesLoad) {
    const char* source = std::getenv("VEXO_SOURCE_DIR");
    // Without the variable the files are looked up from the current folder, so the test must then
    // be started in the source root.
    const std::string root = source ? source : ".";
    for (const char* name : {"/config/demo.json", "/config/template.json"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_TRUE(ServiceSettings::load(root + name, error)) << error;
    }
}

}  // namespace
