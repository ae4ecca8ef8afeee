/*
 * Starts the exit offer through a single static call into the activity.
 */
#include "ExitAdInterface_Android.h"

#include "NativeControllerJni.h"

void ExitAdInterface_Android::Display() {
    NativeControllerJni::exitAdDisplay();
}
