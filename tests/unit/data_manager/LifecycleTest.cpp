// Start values, the reset, the device texts sent to the service, and the day check.

#include "DataManagerFixture.h"

#include "Classes/data/SettingsKeys.h"

using namespace data_manager_test;

namespace {

using Lifecycle = DataManagerTest;

TEST_F(Lifecycle, IsTheSingletonWhileItLives) {
    EXPECT_EQ(DataManager::GetSingleton(), dm.get());
    // Destroying the manager must clear the singleton pointer, or it would dangle between tests.
    // TearDown's own reset then finds an empty pointer and does nothing.
    dm.reset();
    EXPECT_EQ(DataManager::GetSingleton(), nullptr);
}

// SetUp has already called Initialize, so these are the values after construction and one reset,
// not those of the constructor alone.
TEST_F(Lifecycle, StartsWithTheValuesTheScreensExpect) {
    EXPECT_EQ(dm->m_iViewIndex, -1);
    EXPECT_EQ(dm->m_iSectionIndex, 0);
    EXPECT_EQ(dm->m_iStartupPollCount, -1);
    EXPECT_TRUE(dm->m_bSubMenuOpen);
    EXPECT_FALSE(dm->m_bPushPlay);
    EXPECT_FALSE(dm->m_bStationMenuRequest);
    EXPECT_FALSE(dm->m_bMovieSettingLoaded);
    EXPECT_EQ(dm->m_strProtocol, "http");
    EXPECT_EQ(dm->m_strBitrate, "mobileSmil");
    EXPECT_TRUE(dm->m_jsonMovieSetting.isNull());
    EXPECT_EQ(dm->m_userInfo.iUserPrivilege, -1);
    for (int state : {dm->m_iAccessTokenState, dm->m_iChannelListState, dm->m_iGuideState, dm->m_iNowPlayingState,
                      dm->m_iCategoryByShelfState, dm->m_iShelfByCategoryState, dm->m_iVideoCategoryState,
                      dm->m_iMovieCategoryState})
        EXPECT_EQ(state, 0);
    EXPECT_EQ(dm->m_listShelfVideo.total, -1);
}

// Each field is first given something other than its start value, so a field that Initialize
// forgets shows up in the checks below.
TEST_F(Lifecycle, InitializeResetsNavigationTokensAndConfigurationButKeepsTheCatalogue) {
    dm->m_iViewIndex = 3;
    dm->m_iStartupPollCount = 999;
    dm->m_strAccessToken = "a";
    dm->m_strAuthToken = "b";
    dm->m_strGuideDate = "20240315";
    // Assigning a member turns the null value into an object, which lets isNull() show the reset
    // afterwards.
    dm->m_jsonMovieSetting["vexo2"] = 1;
    dm->m_mapDataNowPlaying["ch001"].channelname = "x";
    dm->m_strPushShelfCode = "s";
    dm->m_strPushChannelCode = "c";
    dm->m_strPushVideoCode = "v";
    dm->m_strEpisodeCode = "e";
    dm->m_bPushPlay = true;
    dm->m_bSubMenuOpen = false;
    dm->m_bStationMenuRequest = true;
    dm->m_bMovieSettingLoaded = true;
    dm->m_strProtocol = "hls";
    dm->m_strBitrate = "tabletSmil";
    dm->m_vecVideoCategory.emplace_back();

    EXPECT_TRUE(dm->Initialize());

    EXPECT_EQ(dm->m_iViewIndex, -1);
    EXPECT_EQ(dm->m_iStartupPollCount, -1);
    EXPECT_EQ(dm->m_strAccessToken, "");
    EXPECT_EQ(dm->m_strAuthToken, "");
    EXPECT_EQ(dm->m_strGuideDate, "");
    EXPECT_TRUE(dm->m_jsonMovieSetting.isNull());
    EXPECT_TRUE(dm->m_mapDataNowPlaying.empty());
    // The joined text is empty only if all four codes are, so one check covers them.
    EXPECT_EQ(dm->m_strPushShelfCode + dm->m_strPushChannelCode + dm->m_strPushVideoCode + dm->m_strEpisodeCode, "");
    EXPECT_FALSE(dm->m_bPushPlay);
    EXPECT_TRUE(dm->m_bSubMenuOpen);
    EXPECT_FALSE(dm->m_bStationMenuRequest);
    EXPECT_FALSE(dm->m_bMovieSettingLoaded);
    EXPECT_EQ(dm->m_strProtocol, "http");
    EXPECT_EQ(dm->m_strBitrate, "mobileSmil");
    // The one entry added above is still there: the catalogue is neither cleared nor filled again
    // by the reset.
    EXPECT_EQ(dm->m_vecVideoCategory.size(), 1u);
}

// -- Device texts ---------------------------------------------------------------------------

TEST_F(Lifecycle, DeviceCodeAndNameOfATablet) {
    // The handlers are set after Initialize has run and still take effect, so Initialize must not
    // settle the device's answers beforehand.
    setTablet(true);
    setHostDeviceName("Nexus 10");
    EXPECT_EQ(dm->getApiDeviceCode(), "tablet");
    // Three parts separated by '|': 1 for a tablet or 2 for a phone, a fixed label, and the name
    // given by the host.
    EXPECT_EQ(dm->getApiDeviceName(), "1|Android Tablet|Nexus 10");
}

TEST_F(Lifecycle, DeviceCodeAndNameOfAPhone) {
    setTablet(false);
    setHostDeviceName("Pixel 8");
    EXPECT_EQ(dm->getApiDeviceCode(), "mobile");
    EXPECT_EQ(dm->getApiDeviceName(), "2|Android Phone|Pixel 8");
}

TEST_F(Lifecycle, AHostWithoutDeviceQueriesIsAnUnnamedPhone) {
    EXPECT_EQ(dm->getApiDeviceCode(), "mobile");
    // The last separator stays even with no name, so the text still has three parts.
    EXPECT_EQ(dm->getApiDeviceName(), "2|Android Phone|");
}

// -- The opened video ---------------------------------------------------------------------

TEST_F(Lifecycle, UpdateVideoItemClickedReplacesTheWholeVideo) {
    // Neither field occurs in the new JSON. Copying over only the fields that are present would
    // leave the previous video's address and subtitle on the new one.
    dm->m_videoClicked.mediaUrl = "http://127.0.0.1/old.m3u8";
    dm->m_videoClicked.subtitle = "old subtitle";
    dm->updateVideoItemClicked(json(R"({"videocode": "v1", "videoname": "新", "ordernum": -1})"));
    EXPECT_EQ(dm->m_videoClicked.videocode, "v1");
    EXPECT_EQ(dm->m_videoClicked.videoname, "新");
    EXPECT_EQ(dm->m_videoClicked.subtitle, "");
    EXPECT_EQ(dm->m_videoClicked.mediaUrl, "");
    // Without a list position, -1 stays.
    EXPECT_EQ(dm->m_videoClicked.ordernum, -1);
}

// -- The day check -------------------------------------------------------------------------

class DayCheck : public DataManagerTest {
protected:
    stage::UserDefault& settings() { return stage::UserDefault::getInstance(); }
    // The store as the next start reads it.
    stage::UserDefault& reloaded() {
        // Drops the values in memory and reads the file again, so a check made through this fails
        // if checkTomorrow changes the store without flushing it.
        settings().reload();
        return settings();
    }
};

TEST_F(DayCheck, AFreshInstallationSeesANewDayAndClearsTheSubscriberId) {
    EXPECT_TRUE(dm->checkTomorrow(false));
    // No day is stored yet, which counts as a different day. The id is written as an empty text,
    // not removed, so the key has to exist afterwards.
    EXPECT_TRUE(reloaded().hasKey(SettingsKeys::kOrxSubId));
    EXPECT_EQ(reloaded().getStringForKey(SettingsKeys::kOrxSubId, "unset"), "");
}

TEST_F(DayCheck, ADifferentStoredDayClearsTheSubscriberId) {
    settings().setStringForKey(SettingsKeys::kORXDate, "20240314");
    settings().setStringForKey(SettingsKeys::kOrxSubId, "sub-1");
    settings().flush();
    // Asking for the relogin count makes no difference here: a stored day of the 14th against the
    // fixed 15th is a new day, and the id is cleared.
    EXPECT_TRUE(dm->checkTomorrow(true));
    EXPECT_EQ(reloaded().getStringForKey(SettingsKeys::kOrxSubId, "unset"), "");
}

TEST_F(DayCheck, TodayIsTheLocalDate) {
    // 23:30 UTC on the 15th is already the 16th in Taipei.
    FClock::setFixedNow(kNow + 11 * 3600 + 30 * 60);
    // The zone is eight hours ahead, so 23:30 becomes 07:30 on the 16th and matches the stored
    // day. A check using the UTC date would see the 15th, report a new day and clear the id.
    // TearDown puts the zone back.
    setenv("TZ", "Asia/Taipei", 1);
    tzset();
    settings().setStringForKey(SettingsKeys::kORXDate, "20240316");
    settings().setStringForKey(SettingsKeys::kOrxSubId, "sub-1");
    settings().flush();
    EXPECT_FALSE(dm->checkTomorrow(false));
    EXPECT_EQ(reloaded().getStringForKey(SettingsKeys::kOrxSubId), "sub-1");
}

struct ReloginCase {
    const char* name;
    bool countRelogin;
    std::optional<int> internetType;  // none: the host has no such query
    int expectedCount;
};

class Relogin : public DayCheck, public ::testing::WithParamInterface<ReloginCase> {};

TEST_P(Relogin, TheSameDayCountsReloginsOnlyWhenAskedOnNetworkType2) {
    const ReloginCase& c = GetParam();
    // With no value the handler is left out altogether, which differs from a host that answers
    // with another type.
    if (c.internetType) setInternetType(*c.internetType);
    settings().setStringForKey(SettingsKeys::kORXDate, "20240315");
    settings().setStringForKey(SettingsKeys::kOrxSubId, "sub-1");
    // Starting at 4 separates the outcomes: 5 means counted and 4 means left alone, while a count
    // begun afresh would give 1.
    settings().setIntegerForKey(SettingsKeys::kORXReLogin, 4);
    settings().flush();

    EXPECT_FALSE(dm->checkTomorrow(c.countRelogin));
    EXPECT_EQ(reloaded().getIntegerForKey(SettingsKeys::kORXReLogin, 0), c.expectedCount);
    EXPECT_EQ(reloaded().getStringForKey(SettingsKeys::kOrxSubId), "sub-1");
}

// Each case after the first changes one condition of the counted one: the request to count, the
// network type, or whether the host can answer at all.
INSTANTIATE_TEST_SUITE_P(Cases, Relogin,
                         ::testing::Values(ReloginCase{"counted", true, 2, 5}, ReloginCase{"notAsked", false, 2, 4},
                                           ReloginCase{"otherNetwork", true, 1, 4},
                                           ReloginCase{"noHostQuery", true, std::nullopt, 4}),
                         [](const ::testing::TestParamInfo<ReloginCase>& info) { return info.param.name; });

// No count is stored, so the first call takes it as 0 and writes 1, and the second makes it 2.
// Reading with -1 as the default would reveal a count that was never saved.
TEST_F(DayCheck, TheFirstCountStartsFromZero) {
    setInternetType(2);
    settings().setStringForKey(SettingsKeys::kORXDate, "20240315");
    settings().flush();
    EXPECT_FALSE(dm->checkTomorrow(true));
    EXPECT_FALSE(dm->checkTomorrow(true));
    EXPECT_EQ(reloaded().getIntegerForKey(SettingsKeys::kORXReLogin, -1), 2);
}

}  // namespace
