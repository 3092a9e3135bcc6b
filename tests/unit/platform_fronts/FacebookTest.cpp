// Sharing: the six texts reach the host in order once the front is initialised.

#include <gtest/gtest.h>

#include "Classes/platform/Facebook.h"
#include "unit/platform_fronts/FrontsFixture.h"

using fronts::FrontsTest;

class FacebookTest : public FrontsTest {
protected:
    Facebook facebook;
};

TEST_F(FacebookTest, OperationsNeedInitialize) {
    EXPECT_EQ(Facebook::GetSingleton(), &facebook);
    facebook.doFaceBook("a", "b", "c", "d", "e", "f");
    EXPECT_FALSE(facebook.handleOpenURL("fb://x"));
    facebook.doLogout();
    EXPECT_TRUE(records.empty());
}

TEST_F(FacebookTest, ShareSendsTheSixTextsInOrder) {
    ASSERT_TRUE(facebook.Initialize());
    facebook.doFaceBook("電影", "電影", "簡介", "http://127.0.0.1/fans", "", "");
    EXPECT_EQ(lines(), std::vector<std::string>{R"(triggerFacebook["電影","電影","簡介","http://127.0.0.1/fans","",""])"});
    EXPECT_EQ(records.at(0).classPath, "com/quorvane/vexo_kelm_app/JNIObject");

    // The host's session needs nothing more from the library.
    records.clear();
    EXPECT_TRUE(facebook.handleOpenURL(""));
    EXPECT_TRUE(facebook.handleOpenURL("anything at all"));
    facebook.doLogout();
    EXPECT_TRUE(records.empty());

    // A second Initialize replaces the implementation; Finalize removes it.
    ASSERT_TRUE(facebook.Initialize());
    EXPECT_TRUE(facebook.hasImplementation());
    facebook.Finalize();
    EXPECT_FALSE(facebook.hasImplementation());
    EXPECT_FALSE(facebook.handleOpenURL("x"));
}
