// NativeControllerJni over JNI: every function calls the static Java method of
// the same name on the app's main activity. A missing class or method gives the
// function's default (nothing, false, 1.0 or ""). Argument strings are passed as
// modified UTF-8 (a null pointer as a null string) and their local references are
// deleted before the class reference. An exception thrown by a Java method is
// logged and cleared, and the default is answered, so no JNI call is ever made
// with an exception pending.

#include "NativeControllerJni.h"

#include "JniHelper.h"
#include "engine/base/Log.h"

namespace {

// One looked-up static method; deletes the class reference last.
class StaticCall {
public:
    // Keeps the pointer rather than a copy of the name, so the name must outlive the object; the
    // callers here pass string literals. The accessors below are meant to be read only after ok()
    // has returned true.
    StaticCall(const char* method, const char* signature) : m_method(method) {
        m_ok = JniHelper::GetStaticMethodInfo(m_info, method, signature);
    }
    ~StaticCall() {
        // Locals are destroyed in reverse order, so a LocalString declared after the StaticCall is
        // gone before this runs and can still use its env.
        if (m_ok) m_info.env->DeleteLocalRef(m_info.classID);
    }
    // A copy would hold the same class reference, and both destructors would delete it.
    StaticCall(const StaticCall&) = delete;
    StaticCall& operator=(const StaticCall&) = delete;

    bool ok() const { return m_ok; }
    JNIEnv* env() const { return m_info.env; }
    jclass cls() const { return m_info.classID; }
    jmethodID id() const { return m_info.methodID; }

    // True when the call just made threw; the exception is then cleared.
    bool threw() const {
        // ExceptionCheck is one of the few JNI functions that may be called while an exception is
        // pending, so it comes first.
        if (!m_info.env->ExceptionCheck()) return false;
        engine::logWarning("JNI : %s : exception", m_method);
        // Prints the Java stack trace, which is lost once the exception is cleared.
        m_info.env->ExceptionDescribe();
        m_info.env->ExceptionClear();
        return true;
    }

private:
    const char* m_method;
    JniHelper::JniMethodInfo m_info;
    // Guards both the call and the cleanup: after a failed lookup there is no class reference to
    // delete.
    bool m_ok = false;
};

// A Java string argument, deleted when it goes out of scope.
class LocalString {
public:
    // Borrows the env of the call, so build it only after call.ok() and declare it after the call.
    LocalString(const StaticCall& call, const char* text)
        : m_env(call.env()), m_str(JniHelper::NewString(call.env(), text)) {}
    ~LocalString() {
        // A null text leaves a null string, which has no reference to delete.
        if (m_str != nullptr) m_env->DeleteLocalRef(m_str);
    }
    LocalString(const LocalString&) = delete;
    LocalString& operator=(const LocalString&) = delete;
    jstring get() const { return m_str; }

private:
    JNIEnv* m_env;
    jstring m_str;
};

// Shared path for methods without arguments or result; "()V" must match the Java declaration, or
// the lookup fails and nothing is called.
void callVoid(const char* method) {
    StaticCall call(method, "()V");
    if (!call.ok()) return;
    call.env()->CallStaticVoidMethod(call.cls(), call.id());
    // The answer is ignored because there is nothing to return, but the check is still needed: it
    // clears the exception before later JNI calls.
    call.threw();
}

bool callBool(const char* method) {
    StaticCall call(method, "()Z");
    if (!call.ok()) return false;
    const jboolean result = call.env()->CallStaticBooleanMethod(call.cls(), call.id());
    // The value returned by a call that threw has no meaning, so it is dropped before it is looked
    // at.
    if (call.threw()) return false;
    return result != JNI_FALSE;
}

}  // namespace

void NativeControllerJni::openURL(const char* url) {
    StaticCall call("openURL", "(Ljava/lang/String;)V");
    if (!call.ok()) return;
    LocalString jurl(call, url);
    call.env()->CallStaticVoidMethod(call.cls(), call.id(), jurl.get());
    call.threw();
}

void NativeControllerJni::share(const char* a, const char* b, const char* c) {
    // One String descriptor for each argument, in the order they are passed. The arguments go
    // through C varargs, so the compiler does not check them against this text.
    StaticCall call("share", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    if (!call.ok()) return;
    LocalString ja(call, a);
    LocalString jb(call, b);
    LocalString jc(call, c);
    call.env()->CallStaticVoidMethod(call.cls(), call.id(), ja.get(), jb.get(), jc.get());
    call.threw();
}

std::string NativeControllerJni::kestrinUUID() {
    StaticCall call("kestrinUUID", "()Ljava/lang/String;");
    if (!call.ok()) return std::string();
    jobject result = call.env()->CallStaticObjectMethod(call.cls(), call.id());
    // Must come before the result is used, since the reference is not valid after an exception.
    if (call.threw()) return std::string();
    jstring str = static_cast<jstring>(result);
    // Copies the characters into a std::string first, so the returned text does not depend on the
    // local reference deleted next.
    std::string text = JniHelper::ToString(call.env(), str);
    if (str != nullptr) call.env()->DeleteLocalRef(str);
    return text;
}

void NativeControllerJni::firebaseEventContentSelect(const char* contentType, const char* itemId) {
    StaticCall call("firebaseEventContentSelect", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!call.ok()) return;
    LocalString ja(call, contentType);
    LocalString jb(call, itemId);
    call.env()->CallStaticVoidMethod(call.cls(), call.id(), ja.get(), jb.get());
    call.threw();
}

void NativeControllerJni::firebaseEventLevel(long level, const char* name) {
    StaticCall call("firebaseEventLevel", "(JLjava/lang/String;)V");
    if (!call.ok()) return;
    LocalString jname(call, name);
    // J in the signature is a 64-bit argument, but long has 32 bits on 32-bit Android. Without the
    // cast the varargs call would read 8 bytes where 4 were passed, and the string after it would
    // be misread too.
    call.env()->CallStaticVoidMethod(call.cls(), call.id(), static_cast<jlong>(level), jname.get());
    call.threw();
}

void NativeControllerJni::firebaseEventTutorialBegin() {
    callVoid("firebaseEventTutorialBegin");
}

void NativeControllerJni::firebaseEventTutorialComplete() {
    callVoid("firebaseEventTutorialComplete");
}

void NativeControllerJni::firebaseEventSpendCurrency(const char* itemName, const char* currency, long value) {
    StaticCall call("firebaseEventSpendCurrency", "(Ljava/lang/String;Ljava/lang/String;J)V");
    if (!call.ok()) return;
    LocalString ja(call, itemName);
    LocalString jb(call, currency);
    // The cast to 64 bits is needed here as well; the number comes last, matching the J at the end
    // of the parameter list.
    call.env()->CallStaticVoidMethod(call.cls(), call.id(), ja.get(), jb.get(), static_cast<jlong>(value));
    call.threw();
}

void NativeControllerJni::bannerLoad() {
    callVoid("bannerLoad");
}

void NativeControllerJni::bannerSetVisible(int visible) {
    StaticCall call("bannerSetVisible", "(I)V");
    if (!call.ok()) return;
    // The int is handed over unchanged, not reduced to 0 or 1, so the Java side receives the
    // caller's exact value.
    call.env()->CallStaticVoidMethod(call.cls(), call.id(), static_cast<jint>(visible));
    call.threw();
}

void NativeControllerJni::interstitialLoad() {
    callVoid("interstitialLoad");
}

// False has two meanings: the Java method said so, or it could not be called or threw. A caller
// polling this cannot tell them apart.
bool NativeControllerJni::interstitialIsLoaded() {
    return callBool("interstitialIsLoaded");
}

bool NativeControllerJni::interstitialIsLoading() {
    return callBool("interstitialIsLoading");
}

void NativeControllerJni::interstitialDisplay() {
    callVoid("interstitialDisplay");
}

bool NativeControllerJni::interstitialIsClose() {
    return callBool("interstitialIsClose");
}

void NativeControllerJni::movieRewardLoad() {
    callVoid("movieRewardLoad");
}

bool NativeControllerJni::movieRewardIsLoaded() {
    return callBool("movieRewardIsLoaded");
}

bool NativeControllerJni::movieRewardIsLoading() {
    return callBool("movieRewardIsLoading");
}

void NativeControllerJni::movieRewardDisplay() {
    callVoid("movieRewardDisplay");
}

bool NativeControllerJni::movieRewardIsClose() {
    return callBool("movieRewardIsClose");
}

bool NativeControllerJni::movieRewardIsReward() {
    return callBool("movieRewardIsReward");
}

void NativeControllerJni::exitAdDisplay() {
    callVoid("exitAdDisplay");
}

void NativeControllerJni::showConsentForm() {
    callVoid("showConsentForm");
}

bool NativeControllerJni::gdprIsEEArea() {
    return callBool("gdprIsEEArea");
}

float NativeControllerJni::getDensity() {
    StaticCall call("getDensity", "()F");
    // 1.0 is neutral for a scale factor, where 0 would collapse sizes or break a division.
    if (!call.ok()) return 1.0f;
    const jfloat density = call.env()->CallStaticFloatMethod(call.cls(), call.id());
    if (call.threw()) return 1.0f;
    return density;
}
