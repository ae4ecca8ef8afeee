#pragma once
// BannerAdInterface_Android: BannerAdInterface over the app's Java activity; each operation is one
// call into NativeControllerJni. No data members.
//
//   Load()                                                  NativeControllerJni::bannerLoad()
//   SetVisible(int visible)                                 NativeControllerJni::bannerSetVisible(visible)

#include "BannerAdInterface.h"

class BannerAdInterface_Android : public BannerAdInterface {
public:
    void Load() override;
    void SetVisible(int visible) override;
};
