/*
 * Relays the movie reward operations to the Java activity and stores none of the answers, so
 * callers poll for progress. False from IsReward can mean either no reward or a Java call that
 * failed.
 */
#include "MovieRewardInterface_Android.h"

#include "NativeControllerJni.h"

void MovieRewardInterface_Android::Load() {
    NativeControllerJni::movieRewardLoad();
}

bool MovieRewardInterface_Android::IsLoading() {
    return NativeControllerJni::movieRewardIsLoading();
}

bool MovieRewardInterface_Android::IsLoaded() {
    return NativeControllerJni::movieRewardIsLoaded();
}

void MovieRewardInterface_Android::Display() {
    NativeControllerJni::movieRewardDisplay();
}

bool MovieRewardInterface_Android::IsClose() {
    return NativeControllerJni::movieRewardIsClose();
}

bool MovieRewardInterface_Android::IsReward() {
    return NativeControllerJni::movieRewardIsReward();
}
