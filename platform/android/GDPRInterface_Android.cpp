/*
 * Routes the consent form and area query to the activity.
 */
#include "GDPRInterface_Android.h"

#include "NativeControllerJni.h"

// The empty override is still needed: without it the class would stay abstract.
void GDPRInterface_Android::initPersonalizedAdsSetting() {
}

void GDPRInterface_Android::showConsentForm() {
    NativeControllerJni::showConsentForm();
}

bool GDPRInterface_Android::isEEArea() {
    return NativeControllerJni::gdprIsEEArea();
}
