/*
 * Answers the density query by asking the Java activity on each call, without caching.
 */
#include "AndroidInterface_Android.h"

#include "NativeControllerJni.h"

float AndroidInterface_Android::GetDensity() {
    return NativeControllerJni::getDensity();
}
