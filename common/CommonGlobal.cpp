#include "CommonGlobal.h"

namespace {

std::string s_houseAdOverride;
std::string s_makerOverride;
std::string s_storeOverride;
std::string s_privacyOverride;

// A base address never ends in '/', so that the paths below join cleanly.
std::string trimmed(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string withAppId(const std::string& page) {
    return page + "?app_id=" + std::to_string(CommonGlobal::kAppId);
}

}  // namespace

void CommonGlobal::SetBaseAddresses(const std::string& houseAd, const std::string& maker) {
    s_houseAdOverride = houseAd;
    s_makerOverride = maker;
}

void CommonGlobal::SetPageAddresses(const std::string& store, const std::string& privacy) {
    s_storeOverride = store;
    s_privacyOverride = privacy;
}

std::string CommonGlobal::HouseAdBase() {
    return trimmed(s_houseAdOverride.empty() ? TREELINE_HOUSE_AD_URL : s_houseAdOverride);
}

std::string CommonGlobal::MakerBase() {
    return trimmed(s_makerOverride.empty() ? TREELINE_MAKER_URL : s_makerOverride);
}

CommonGlobal::CommonGlobal() {
    const std::string houseAd = HouseAdBase();
    const std::string maker = MakerBase();
    m_production_url = withAppId(houseAd + "/api/production/screen2/screen2_index.php");
    m_icon_url = withAppId(houseAd + "/api/production/icon/icon_index.php");
    m_maker_url = withAppId(maker + "/");
    m_maker_applist_url = withAppId(maker + "/applist/");
    m_store_url = s_storeOverride.empty() ? TREELINE_STORE_URL : s_storeOverride;
    m_privacy_url = s_privacyOverride.empty() ? TREELINE_PRIVACY_URL : s_privacyOverride;
}
