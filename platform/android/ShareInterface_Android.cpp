/*
 * Hands the three strings unchanged to the Java activity; no result comes back.
 */
#include "ShareInterface_Android.h"

#include "NativeControllerJni.h"

void ShareInterface_Android::Share(const char* a, const char* b, const char* c) {
    NativeControllerJni::share(a, b, c);
}
