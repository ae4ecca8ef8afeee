/*
 * Turns banner requests into static activity calls, keeping no record of visibility here.
 */
#include "BannerAdInterface_Android.h"

#include "NativeControllerJni.h"

void BannerAdInterface_Android::Load() {
    NativeControllerJni::bannerLoad();
}

void BannerAdInterface_Android::SetVisible(int visible) {
    NativeControllerJni::bannerSetVisible(visible);
}
