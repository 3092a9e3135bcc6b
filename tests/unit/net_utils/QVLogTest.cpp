/*
 * Redirects the log sink into a list and checks the message each QVLog call hands over: formatted
 * once, credentials masked, and no longer than kQVLogMaxLine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/net/QVLog.h"
#include "engine/base/Log.h"

namespace {

class QVLogTest : public testing::Test {
protected:
    void SetUp() override {
        stage::setLogSink([this](stage::LogLevel, const std::string&, const std::string& message) {
            m_lines.push_back(message);
        });
    }
    // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { stage::setLogSink(nullptr); }

    std::vector<std::string> m_lines;
};

}  // namespace

TEST_F(QVLogTest, FormatsOneLineAndNeverReinterpretsIt) {
    // The argument itself holds "%d" and "%s". A second formatting pass would look for values that
    // were never given.
    QVLog("doRequest: %s (%d)", "100%d %s", 7);
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(m_lines[0], "doRequest: 100%d %s (7)");
}

TEST_F(QVLogTest, MasksCredentials) {
    QVLog("doRequest: %s", "http://h/v1/login/?&account=me&password=hunter2");
    QVLog("onRequestCompleted:[%.2f](%s)\n%s", 0.5, "http://h/x?&access_token=abc&rows=1", "{\"n\":1}");
    ASSERT_EQ(m_lines.size(), 2u);
    EXPECT_EQ(m_lines[0], "doRequest: http://h/v1/login/?&account=me&password=***");
    EXPECT_EQ(m_lines[1], "onRequestCompleted:[0.50](http://h/x?&access_token=***&rows=1)\n{\"n\":1}");
}

TEST_F(QVLogTest, CutsLongLines) {
    const std::string body(20000, 'x');
    QVLog("%s", body.c_str());
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(m_lines[0], body.substr(0, kQVLogMaxLine));

    // Masking cannot push a line past the limit, nor leave part of a secret at its end.
    std::string secrets;
    while (secrets.size() < kQVLogMaxLine) secrets += "&pw=1";
    // Masking turns the 5 characters of "&pw=1" into the 7 of "&pw=***", so the line grows past
    // the limit and has to be cut. Any "1" left in it would be an unmasked value.
    QVLog("%s", secrets.c_str());
    ASSERT_EQ(m_lines.size(), 2u);
    EXPECT_EQ(m_lines[1].size(), kQVLogMaxLine);
    EXPECT_EQ(m_lines[1].find('1'), std::string::npos);
}
