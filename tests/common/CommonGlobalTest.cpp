// The shared record of flags and web addresses, with the build settings and their
// run-time override.

#include <gtest/gtest.h>

#include "CommonGlobal.h"

namespace {

TEST(CommonGlobal, InitialValuesAndSettingsAddresses) {
    // The override belongs to the class, not to an object, and the expected addresses below are
    // the build settings. It is therefore reset before g is constructed, or a value left by
    // another test would show up in g.
    CommonGlobal::SetBaseAddresses("", "");
    CommonGlobal::SetPageAddresses("", "");
    CommonGlobal g;
    EXPECT_EQ(g.m_info_return_title, 1);
    EXPECT_EQ(g.m_interstitial_count, 1);
    EXPECT_EQ(g.m_next_match, 0);
    const std::string houseAd = TREELINE_HOUSE_AD_URL;
    const std::string maker = TREELINE_MAKER_URL;
    EXPECT_EQ(g.m_production_url, houseAd + "/api/production/screen2/screen2_index.php?app_id=5");
    EXPECT_EQ(g.m_icon_url, houseAd + "/api/production/icon/icon_index.php?app_id=5");
    EXPECT_EQ(g.m_maker_url, maker + "/?app_id=5");
    EXPECT_EQ(g.m_maker_applist_url, maker + "/applist/?app_id=5");
    EXPECT_EQ(g.m_store_url, TREELINE_STORE_URL);
    EXPECT_EQ(g.m_privacy_url, TREELINE_PRIVACY_URL);
}

TEST(CommonGlobal, RunTimeOverride) {
    // This base ends in a slash and the paths begin with one, yet the expected URLs hold a single
    // slash after the port: the join must drop one. The maker base has no trailing slash and must
    // come out just as well formed.
    CommonGlobal::SetBaseAddresses("http://127.0.0.1:9000/", "https://maker.example.invalid");
    CommonGlobal::SetPageAddresses("https://store.example.invalid/app", "");
    CommonGlobal g;
    EXPECT_EQ(g.m_production_url, "http://127.0.0.1:9000/api/production/screen2/screen2_index.php?app_id=5");
    EXPECT_EQ(g.m_icon_url, "http://127.0.0.1:9000/api/production/icon/icon_index.php?app_id=5");
    EXPECT_EQ(g.m_maker_url, "https://maker.example.invalid/?app_id=5");
    EXPECT_EQ(g.m_maker_applist_url, "https://maker.example.invalid/applist/?app_id=5");
    EXPECT_EQ(g.m_store_url, "https://store.example.invalid/app");
    EXPECT_EQ(g.m_privacy_url, TREELINE_PRIVACY_URL);
    // The addresses would outlive this test and reach every CommonGlobal constructed later in the
    // process, so they are put back.
    CommonGlobal::SetBaseAddresses("", "");
    CommonGlobal::SetPageAddresses("", "");
}

TEST(Singleton, GetInstanceReturnsTheSameObject) {
    CommonGlobal* first = CommonGlobal::getInstance();
    ASSERT_NE(first, nullptr);
    first->m_next_match = 1;
    EXPECT_EQ(CommonGlobal::getInstance(), first);
    EXPECT_EQ(CommonGlobal::getInstance()->m_next_match, 1);
    // The shared object lives on after the test, so the flag returns to its initial 0.
    first->m_next_match = 0;
}

}  // namespace
