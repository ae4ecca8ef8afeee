#pragma once
// JniHelper: the small JNI support the Android bridge is built on. It keeps the
// Java VM, attaches the calling thread on demand (and detaches it when that
// thread ends), finds a static method on the app's main activity class and
// converts strings.
//
//   Init(vm)                                 keep the VM; cache the activity's class loader when the class is visible from this thread
//   Shutdown()                               drop the cached class loader; the VM is forgotten
//   GetJavaVM()                              the VM given to Init, or null
//   GetEnv()                                 the calling thread's environment, attaching the thread if needed; null without a VM
//   ActivityClassName()                      fully qualified activity class in JNI form ("a/b/Activity", dots accepted); the build setting unless overridden
//   SetActivityClassName(name)               run-time override; "" restores the build setting
//   GetStaticMethodInfo(info, method, sig)   find a static method of the activity class; false (and no pending exception) when missing
//   NewString(env, text)                     Java string from modified UTF-8 text; null for a null pointer
//   ToString(env, str)                       UTF-8 bytes of a Java string; "" for null
//
// On success GetStaticMethodInfo hands the caller a local class reference in
// info.classID, which the caller deletes after its call. Main thread; a call made
// on a thread the VM has not seen attaches that thread (and detaches it at its end).

#include <jni.h>

#include <string>

class JniHelper {
public:
    struct JniMethodInfo {
        JNIEnv* env = nullptr;
        jclass classID = nullptr;
        jmethodID methodID = nullptr;
    };

    JniHelper() = delete;

    static void Init(JavaVM* vm);
    static void Shutdown();
    static JavaVM* GetJavaVM();
    static JNIEnv* GetEnv();

    static std::string ActivityClassName();
    static void SetActivityClassName(const std::string& name);

    static bool GetStaticMethodInfo(JniMethodInfo& info, const char* methodName, const char* signature);

    static jstring NewString(JNIEnv* env, const char* text);
    static std::string ToString(JNIEnv* env, jstring str);
};
