#pragma once
// CommonGlobal: process-wide flags, the interstitial pacing counter and the web
// addresses that pass between screens. Created during launch; nothing in it is
// saved, every launch starts from the initial values. Screens read and write the
// members directly.
//
//   getInstance()                          the one record (Singleton)
//   SetBaseAddresses(houseAd, maker)       run-time override of the two servers' base addresses
//                                          (each "" keeps the build setting); call before the first getInstance()
//   SetPageAddresses(store, privacy)       run-time override of the store and privacy pages ("" keeps the setting)
//   HouseAdBase() / MakerBase()            the base addresses in force
//   kAppId                                 the app number sent as app_id
//
// Each of the four house-ad and maker URLs is "<base><path>?app_id=5".

#include <string>

#include "Singleton.h"

class CommonGlobal : public Singleton<CommonGlobal> {
public:
    static constexpr int kAppId = 5;

    static void SetBaseAddresses(const std::string& houseAd, const std::string& maker);
    static void SetPageAddresses(const std::string& store, const std::string& privacy);
    static std::string HouseAdBase();
    static std::string MakerBase();

    CommonGlobal();

    int m_info_return_title = 1;      // 1: the information scene returns to the title; 0: it goes on to the ranking screen
    int m_interstitial_count = 1;     // interstitial pacing counter shared by the title and the result screens
    std::string m_production_url;     // full-screen house-ad page
    std::string m_icon_url;           // icon-strip page
    std::string m_maker_url;          // the maker's web site
    std::string m_maker_applist_url;  // the maker's app list
    int m_next_match = 0;             // 1: the challenge player asked for the next match

    std::string m_store_url;          // store review page (build setting)
    std::string m_privacy_url;        // privacy policy page (build setting)
};
