/*
 * Keeps the Java VM and the activity's class loader in file-level state and turns them into
 * callable static methods. Init has to come first: until it stores the VM, GetEnv answers null and
 * GetStaticMethodInfo fails. A lookup runs from GetEnv, which attaches the thread when needed,
 * through findActivityClass to the method id. Exceptions raised by a lookup are cleared, so
 * callers test the returned value instead.
 */
#include "JniHelper.h"

#include <string>

namespace {

JavaVM* s_vm = nullptr;
jobject s_classLoader = nullptr;        // global reference, or null
jmethodID s_loadClass = nullptr;        // ClassLoader.loadClass(String)
std::string s_classOverride;

// Detaches, at thread exit, a thread that GetEnv attached.
struct AttachedThread {
    // Set only after GetEnv itself attached the thread; one the VM already knew, such as a Java
    // thread, must not be detached here.
    bool attached = false;
    ~AttachedThread() {
        if (attached && s_vm != nullptr) s_vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// Returns whether an exception was pending. Most JNI calls are forbidden while one is, so this has
// to run before the next call.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// "a/b/C" -> "a.b.C", the form ClassLoader.loadClass expects.
std::string binaryName(const std::string& name) {
    std::string dotted = name;
    for (char& c : dotted) {
        if (c == '/') c = '.';
    }
    return dotted;
}

// A native thread attached to the VM sees only the system class loader, so the
// activity's own loader (cached by Init on a thread that sees the app's classes)
// is tried first.
jclass findActivityClass(JNIEnv* env) {
    // For an activity set as "a.b.C" this is "a/b/C", the form FindClass needs; binaryName turns
    // it back into "a.b.C" for loadClass.
    const std::string name = JniHelper::ActivityClassName();
    if (s_classLoader != nullptr && s_loadClass != nullptr) {
        jstring jname = env->NewStringUTF(binaryName(name).c_str());
        if (jname != nullptr) {
            jobject cls = env->CallObjectMethod(s_classLoader, s_loadClass, jname);
            env->DeleteLocalRef(jname);
            // loadClass reports an unknown class by throwing, so the exception is cleared before
            // the result is judged and before FindClass runs below.
            if (!clearException(env) && cls != nullptr) return static_cast<jclass>(cls);
            if (cls != nullptr) env->DeleteLocalRef(cls);
        } else {
            clearException(env);
        }
    }
    // Reached when no loader is cached, as during Init, or when the cached loader could not supply
    // the class.
    jclass cls = env->FindClass(name.c_str());
    if (clearException(env) || cls == nullptr) return nullptr;
    return cls;
}

}  // namespace

void JniHelper::Init(JavaVM* vm) {
    // Releases the loader of an earlier Init while the old VM is still stored, and empties the
    // cache so that the lookup below goes to FindClass.
    Shutdown();
    s_vm = vm;
    JNIEnv* env = GetEnv();
    if (env == nullptr) return;
    jclass activity = findActivityClass(env);
    if (activity == nullptr) return;
    // The activity reference is itself a java.lang.Class object, so its object class is Class,
    // which declares getClassLoader.
    jclass classClass = env->GetObjectClass(activity);
    jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = getLoader != nullptr ? env->CallObjectMethod(activity, getLoader) : nullptr;
    // Covers both a failed method lookup and a getClassLoader call that threw; loader is null in
    // either case.
    clearException(env);
    if (loader != nullptr) {
        jclass loaderClass = env->GetObjectClass(loader);
        s_loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        clearException(env);
        // A local reference ends with the native call, so the loader is kept as a global one. It
        // is cached only once loadClass is known.
        if (s_loadClass != nullptr) s_classLoader = env->NewGlobalRef(loader);
        env->DeleteLocalRef(loaderClass);
        env->DeleteLocalRef(loader);
    }
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(activity);
}

void JniHelper::Shutdown() {
    if (s_classLoader != nullptr) {
        // Deleting the global reference needs an environment, and GetEnv needs s_vm, so the VM is
        // forgotten last.
        JNIEnv* env = GetEnv();
        if (env != nullptr) env->DeleteGlobalRef(s_classLoader);
    }
    s_classLoader = nullptr;
    s_loadClass = nullptr;
    s_vm = nullptr;
}

JavaVM* JniHelper::GetJavaVM() {
    return s_vm;
}

JNIEnv* JniHelper::GetEnv() {
    if (s_vm == nullptr) return nullptr;
    void* env = nullptr;
    const jint state = s_vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    // Attaching helps only a detached thread; another result, such as an unsupported JNI version,
    // ends the lookup.
    if (state != JNI_EDETACHED) return nullptr;
    if (s_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    t_attached.attached = true;
    return static_cast<JNIEnv*>(env);
}

std::string JniHelper::ActivityClassName() {
    // Either spelling of the name ("a.b.C" or "a/b/C") is accepted; JNI wants slashes.
    std::string name = s_classOverride.empty() ? std::string(TREELINE_ACTIVITY_CLASS) : s_classOverride;
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    return name;
}

void JniHelper::SetActivityClassName(const std::string& name) {
    // The name is read at each lookup, so a change counts from the next call. The loader cached by
    // Init stays as it is.
    s_classOverride = name;
}

bool JniHelper::GetStaticMethodInfo(JniMethodInfo& info, const char* methodName, const char* signature) {
    // Wipes what an earlier lookup left, so after a failure the fields are null rather than stale.
    info = JniMethodInfo();
    JNIEnv* env = GetEnv();
    if (env == nullptr) return false;
    jclass cls = findActivityClass(env);
    if (cls == nullptr) return false;
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (clearException(env) || method == nullptr) {
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

jstring JniHelper::NewString(JNIEnv* env, const char* text) {
    if (text == nullptr) return nullptr;
    jstring str = env->NewStringUTF(text);
    clearException(env);
    return str;
}

std::string JniHelper::ToString(JNIEnv* env, jstring str) {
    if (str == nullptr) return std::string();
    const char* chars = env->GetStringUTFChars(str, nullptr);
    if (chars == nullptr) {
        clearException(env);
        return std::string();
    }
    // The length counts encoded bytes, not characters: "é" gives 2. The bytes are copied before
    // the buffer is released.
    std::string text(chars, static_cast<size_t>(env->GetStringUTFLength(str)));
    env->ReleaseStringUTFChars(str, chars);
    return text;
}
