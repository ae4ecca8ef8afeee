// Entry point the Java VM calls when the app's activity loads the game library:
// it hands the VM to JniHelper (on the loading thread, which sees the app's
// classes, so the activity's class loader is cached for later lookups).

#include <jni.h>

#include "JniHelper.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JniHelper::Init(vm);
    return JNI_VERSION_1_6;
}
