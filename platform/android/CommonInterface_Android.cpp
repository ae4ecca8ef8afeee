/*
 * Hands the URL pointer to the activity call unchanged, without checking it.
 */
#include "CommonInterface_Android.h"

#include "NativeControllerJni.h"

void CommonInterface_Android::UrlOpen(const char* url) {
    NativeControllerJni::openURL(url);
}
