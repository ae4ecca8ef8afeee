/*
 * Forwards interstitial requests to the Java activity and keeps no state, so loading, loaded and
 * closed are asked of Java on each call. A Java call that fails reads as false.
 */
#include "InterstitialInterface_Android.h"

#include "NativeControllerJni.h"

void InterstitialInterface_Android::Load() {
    NativeControllerJni::interstitialLoad();
}

bool InterstitialInterface_Android::IsLoading() {
    return NativeControllerJni::interstitialIsLoading();
}

bool InterstitialInterface_Android::IsLoaded() {
    return NativeControllerJni::interstitialIsLoaded();
}

void InterstitialInterface_Android::Display() {
    NativeControllerJni::interstitialDisplay();
}

bool InterstitialInterface_Android::IsClose() {
    return NativeControllerJni::interstitialIsClose();
}
