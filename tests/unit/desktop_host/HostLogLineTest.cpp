// The host log never shows a token or a password unless asked to.

#include <gtest/gtest.h>

#include <string>

#include "Classes/net/FUtils.h"
#include "host/desktop/HostLogLine.h"

namespace {

// Covers three shapes of argument: JSON text, a query string and a plain number. The access token
// occurs twice in the first, as a member and inside the Url value, so masking by member name alone
// would not be enough.
HostCallRecord playRequest() {
    HostCallRecord record;
    record.direction = HostCallRecord::Direction::ToHost;
    record.classPath = "com/quorvane/qvcode/lib/QvCodeHelper";
    record.method = "playVideo";
    record.signature = "(Ljava/lang/String;)V";
    record.found = true;
    record.args.push_back(HostValue(std::string(
        "{\n\t\"AccessToken\" : \"acc-7f3e\",\n\t\"AuthToken\" : \"auth-91c2\",\n\t\"ChannelCode\" : \"ch000004\",\n"
        "\t\"Url\" : \"http://127.0.0.1:8750/live?access_token=acc-7f3e&code=ch000004\"\n}")));
    record.args.push_back(HostValue(std::string("account=member@vexo.tw&password=vexo1234")));
    record.args.push_back(HostValue(3));
    return record;
}

TEST(HostLogLine, TokensAndPasswordsAreMaskedInEveryArgument) {
    const Json::Value line = desktop::hostLogLine(playRequest(), 12.5, false);
    ASSERT_TRUE(line["args"].isArray());
    ASSERT_EQ(line["args"].size(), 3u);
    // Searching the whole written line catches a secret in any part of it, not just in the
    // arguments.
    const std::string written = line.toStyledString();
    for (const char* secret : {"acc-7f3e", "auth-91c2", "vexo1234"})
        EXPECT_EQ(written.find(secret), std::string::npos) << secret << " in " << written;

    // The play record is still a record: its other members are as they were.
    Json::Value record;
    // Parsing again shows that masking left the quotes and commas of the record intact.
    ASSERT_TRUE(FUtils::JSON::parseText(line["args"][0].asString(), record)) << line["args"][0].asString();
    EXPECT_EQ(record["AccessToken"], "***");
    EXPECT_EQ(record["AuthToken"], "***");
    EXPECT_EQ(record["ChannelCode"], "ch000004");
    EXPECT_EQ(line["args"][1], "account=member@vexo.tw&password=***");
    // A number passes through as a number, not as text.
    EXPECT_EQ(line["args"][2], 3);
    EXPECT_EQ(line["method"], "playVideo");
    EXPECT_DOUBLE_EQ(line["t"].asDouble(), 12.5);
}

TEST(HostLogLine, SecretsAreMaskedWhateverTheyHold) {
    HostCallRecord record = playRequest();
    record.args.clear();
    // The password itself contains "&", so the mask has to run to the end of the text; stopping at
    // the first "&" would leave "b+c%41" readable.
    record.args.push_back(HostValue(std::string("http://h/v1/login/?&account=me%2B1%40x.tw&password=a&b+c%41")));
    // Here the value holds an escaped quote. The mask must end at the real closing quote, so that
    // the AuthToken member after it is still found and masked.
    record.args.push_back(HostValue(std::string("{\"password\":\"p=q?r/s#t \\\"&\",\"AuthToken\":\"x+/=y\"}")));
    const Json::Value line = desktop::hostLogLine(record, 0, false);
    EXPECT_EQ(line["args"][0], "http://h/v1/login/?&account=me%2B1%40x.tw&password=***");
    EXPECT_EQ(line["args"][1], "{\"password\":\"***\",\"AuthToken\":\"***\"}");
}

TEST(HostLogLine, ShowSecretsWritesThemInClear) {
    // The last argument turns masking off, and the text then keeps its original spacing too.
    const Json::Value line = desktop::hostLogLine(playRequest(), 0, true);
    EXPECT_NE(line["args"][0].asString().find("\"AccessToken\" : \"acc-7f3e\""), std::string::npos);
    EXPECT_EQ(line["args"][1], "account=member@vexo.tw&password=vexo1234");
}

}  // namespace
