/*
 * Translates each analytics event into the matching static activity call, with arguments in the
 * same order and no state kept between events.
 */
#include "FirebaseInterface_Android.h"

#include "NativeControllerJni.h"

void FirebaseInterface_Android::EventContentSelect(const char* contentType, const char* itemId) {
    NativeControllerJni::firebaseEventContentSelect(contentType, itemId);
}

void FirebaseInterface_Android::EventLevel(long level, const char* name) {
    // long is 32 bits wide on 32-bit Android and 64 on 64-bit, so the range of level depends on
    // the ABI.
    NativeControllerJni::firebaseEventLevel(level, name);
}

void FirebaseInterface_Android::EventTutorialBegin() {
    NativeControllerJni::firebaseEventTutorialBegin();
}

void FirebaseInterface_Android::EventTutorialComplete() {
    NativeControllerJni::firebaseEventTutorialComplete();
}

void FirebaseInterface_Android::EventSpendCurrency(const char* itemName, const char* currency, long value) {
    NativeControllerJni::firebaseEventSpendCurrency(itemName, currency, value);
}
