// The Android bridge against a real Java VM: a VM is started in-process with the
// compiled test activities on its class path, and every NativeControllerJni
// function (directly and through the ..._Android implementations behind their
// dispatchers) is checked for what reaches Java and what comes back.

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AndroidDispatcher.h"
#include "AndroidInterface_Android.h"
#include "BannerAdDispatcher.h"
#include "BannerAdInterface_Android.h"
#include "CommonDispatcher.h"
#include "CommonInterface_Android.h"
#include "ExitAdDispatcher.h"
#include "ExitAdInterface_Android.h"
#include "FirebaseDispatcher.h"
#include "FirebaseInterface_Android.h"
#include "GDPRDispatcher.h"
#include "GDPRInterface_Android.h"
#include "InterstitialDispatcher.h"
#include "InterstitialInterface_Android.h"
#include "JniHelper.h"
#include "MovieRewardDispatcher.h"
#include "MovieRewardInterface_Android.h"
#include "NativeControllerJni.h"
#include "ShareDispatcher.h"
#include "ShareInterface_Android.h"

namespace {

// Class names in the slash form that FindClass takes. The first records its calls, the second
// lacks the methods and the third throws from them.
const char* const kRecording = "treeline/test/RecordingActivity";
const char* const kBare = "treeline/test/BareActivity";
const char* const kThrowing = "treeline/test/ThrowingActivity";

// Starts one VM for the whole test program rather than one per test, since a process cannot
// reliably create a second VM after destroying the first.
class JvmEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // The option keeps only a pointer into this string, so the string must stay alive and
        // unchanged until the VM has been created.
        std::string classPath = std::string("-Djava.class.path=") + TREELINE_TEST_CLASSPATH;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        // Makes the VM check the arguments and state of JNI calls, so misuse is reported instead
        // of passing unnoticed. The cast is needed because optionString is not const.
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // With JNI_FALSE an option the VM does not know makes creation fail instead of being
        // silently dropped.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        // Creating the VM also attaches the calling thread, so the tests that run on it can use
        // JNI directly. On failure the assertion leaves SetUp before JniHelper is given a VM.
        ASSERT_EQ(JNI_CreateJavaVM(&m_vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        JniHelper::SetActivityClassName(kRecording);
        JniHelper::Init(m_vm);
    }
    void TearDown() override {
        // The helper is shut down while the VM still exists, because JNI references can only be
        // released in a live VM. The null check below covers a VM that was never created.
        JniHelper::Shutdown();
        if (m_vm != nullptr) m_vm->DestroyJavaVM();
        m_vm = nullptr;
    }

private:
    JavaVM* m_vm = nullptr;
};

// Registration happens during static initialisation, so it is in place before the tests run
// without needing a main function here. GoogleTest takes ownership of the environment and deletes
// it.
testing::Environment* const g_jvm = testing::AddGlobalTestEnvironment(new JvmEnvironment);

// A JNIEnv belongs to one thread, so it is fetched anew for each use and must not be kept or
// handed to another thread.
JNIEnv* env() {
    return JniHelper::GetEnv();
}

// Returns a local reference that the caller must delete. The test thread does not return to Java
// between calls, so the VM would not free such references by itself.
jclass recordingClass() {
    jclass cls = env()->FindClass(kRecording);
    EXPECT_NE(cls, nullptr);
    return cls;
}

// What the recording activity received since the last call, one line per call.
std::string takeCalls() {
    // Looks up the recording class by its fixed name, not the name JniHelper currently holds, so
    // the record can be read even while a test points the bridge at another activity.
    jclass cls = recordingClass();
    jmethodID m = env()->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
    jstring s = static_cast<jstring>(env()->CallStaticObjectMethod(cls, m));
    EXPECT_FALSE(env()->ExceptionCheck());
    // The text is copied into a C++ string before the Java reference is deleted.
    std::string text = JniHelper::ToString(env(), s);
    env()->DeleteLocalRef(s);
    env()->DeleteLocalRef(cls);
    return text;
}

// Sets what the recording activity answers from now on: one boolean for the boolean queries, the
// density and the identifier. A null uuid is passed on as a Java null, not as an empty string.
void setResults(bool b, float density, const char* uuid) {
    jclass cls = recordingClass();
    // The signature reads boolean, float, String, returning void, and the arguments below must
    // follow that order, as the variadic call cannot check them.
    jmethodID m = env()->GetStaticMethodID(cls, "setResults", "(ZFLjava/lang/String;)V");
    jstring juuid = uuid != nullptr ? env()->NewStringUTF(uuid) : nullptr;
    env()->CallStaticVoidMethod(cls, m, static_cast<jboolean>(b), density, juuid);
    EXPECT_FALSE(env()->ExceptionCheck());
    if (juuid != nullptr) env()->DeleteLocalRef(juuid);
    env()->DeleteLocalRef(cls);
}

// A string as the activity records it: its UTF-16 code units in hex.
std::string S(const std::u16string& text) {
    // For example u"lv" becomes "s:006c,0076" and an empty string just "s:", which keeps it
    // distinct from the "null" recorded for a null argument. Comparing code units also shows
    // encoding errors that printed text could hide.
    std::string out = "s:";
    // A UTF-16 unit is at most ffff, so four digits and the terminator fit.
    char unit[8];
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0) out += ',';
        std::snprintf(unit, sizeof(unit), "%04x", static_cast<unsigned>(text[i]));
        out += unit;
    }
    return out;
}

// Hands a new object to each of the nine dispatchers and deletes none of them here. A dispatcher
// added to this list must also be added to clearImplementations, or its implementation stays
// registered into later tests.
void registerAndroidImplementations() {
    AndroidDispatcher::getInstance()->SetInterface(new AndroidInterface_Android());
    BannerAdDispatcher::getInstance()->SetInterface(new BannerAdInterface_Android());
    CommonDispatcher::getInstance()->SetInterface(new CommonInterface_Android());
    ExitAdDispatcher::getInstance()->SetInterface(new ExitAdInterface_Android());
    FirebaseDispatcher::getInstance()->SetInterface(new FirebaseInterface_Android());
    GDPRDispatcher::getInstance()->SetInterface(new GDPRInterface_Android());
    InterstitialDispatcher::getInstance()->SetInterface(new InterstitialInterface_Android());
    MovieRewardDispatcher::getInstance()->SetInterface(new MovieRewardInterface_Android());
    ShareDispatcher::getInstance()->SetInterface(new ShareInterface_Android());
}

// Must cover the same dispatchers as registerAndroidImplementations, since they are singletons
// that outlast each test.
void clearImplementations() {
    AndroidDispatcher::getInstance()->SetInterface(nullptr);
    BannerAdDispatcher::getInstance()->SetInterface(nullptr);
    CommonDispatcher::getInstance()->SetInterface(nullptr);
    ExitAdDispatcher::getInstance()->SetInterface(nullptr);
    FirebaseDispatcher::getInstance()->SetInterface(nullptr);
    GDPRDispatcher::getInstance()->SetInterface(nullptr);
    InterstitialDispatcher::getInstance()->SetInterface(nullptr);
    MovieRewardDispatcher::getInstance()->SetInterface(nullptr);
    ShareDispatcher::getInstance()->SetInterface(nullptr);
}

// Gives each test the same start: the recording activity selected, its answers reset and its
// record emptied. Afterwards it removes whatever implementations the test registered.
class NativeControllerJniTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, which could do nothing without an environment.
        ASSERT_NE(env(), nullptr);
        JniHelper::SetActivityClassName(kRecording);
        setResults(false, 1.0f, nullptr);
        // The result is dropped on purpose: reading the record empties it, so calls left over from
        // an earlier test cannot appear in this one's expectations.
        takeCalls();
    }
    void TearDown() override {
        clearImplementations();
        JniHelper::SetActivityClassName(kRecording);
        // A Java exception left pending would upset the JNI calls of the next test, so it is
        // reported against the test that caused it.
        EXPECT_FALSE(env()->ExceptionCheck());
    }
};

// Calls without a result: the same Java call is expected whether the game goes
// through NativeControllerJni or through the registered Android implementation.
struct VoidCase {
    const char* name;
    // May be empty too, when an implementation method has no counterpart in NativeControllerJni;
    // the loops test it before calling, because calling an empty std::function throws.
    std::function<void()> direct;
    std::function<void()> dispatched;   // empty when no implementation forwards to it
    std::string expected;
};

// Builds the table anew on each call. The lambdas copy the pointer to the Japanese literal, which
// has static storage, so they stay valid after this function returns.
std::vector<VoidCase> voidCases() {
    // The same nine characters as the UTF-16 literal below, with the last five written as escapes.
    // In UTF-8 they take 27 bytes, and Java must receive nine code units.
    const char* japanese = "木を渡る\u30b9\u30c6\u30a3\u30c3\u30af";
    const std::u16string japanese16 = u"木を渡るスティック";
    // An expected line is the method name, then each argument after a bar, then a newline; J:
    // marks a long and I: an int. The level -5000000000 does not fit in 32 bits and would arrive
    // as -705032704 if it were cut on the way. The last row expects an empty record, since its
    // call must not reach Java.
    return {
        {"openURL", [] { NativeControllerJni::openURL("https://example.invalid/a?b=1&c=2"); },
         [] { CommonDispatcher::getInstance()->UrlOpen("https://example.invalid/a?b=1&c=2"); },
         "openURL|" + S(u"https://example.invalid/a?b=1&c=2") + "\n"},
        {"openURL null", [] { NativeControllerJni::openURL(nullptr); },
         [] { CommonDispatcher::getInstance()->UrlOpen(nullptr); }, "openURL|null\n"},
        {"openURL japanese", [japanese] { NativeControllerJni::openURL(japanese); },
         [japanese] { CommonDispatcher::getInstance()->UrlOpen(japanese); },
         "openURL|" + S(japanese16) + "\n"},
        {"share null text null", [japanese] { NativeControllerJni::share(nullptr, japanese, nullptr); },
         [japanese] { ShareDispatcher::getInstance()->Share(nullptr, japanese, nullptr); },
         "share|null|" + S(japanese16) + "|null\n"},
        {"share three texts", [] { NativeControllerJni::share("a", "", "c"); },
         [] { ShareDispatcher::getInstance()->Share("a", "", "c"); }, "share|" + S(u"a") + "|s:|" + S(u"c") + "\n"},
        {"firebaseEventContentSelect", [] { NativeControllerJni::firebaseEventContentSelect("button", nullptr); },
         [] { FirebaseDispatcher::getInstance()->EventContentSelect("button", nullptr); },
         "firebaseEventContentSelect|" + S(u"button") + "|null\n"},
        {"firebaseEventLevel", [] { NativeControllerJni::firebaseEventLevel(-5000000000L, "lv"); },
         [] { FirebaseDispatcher::getInstance()->EventLevel(-5000000000L, "lv"); },
         "firebaseEventLevel|J:-5000000000|" + S(u"lv") + "\n"},
        {"firebaseEventTutorialBegin", [] { NativeControllerJni::firebaseEventTutorialBegin(); },
         [] { FirebaseDispatcher::getInstance()->EventTutorialBegin(); }, "firebaseEventTutorialBegin\n"},
        {"firebaseEventTutorialComplete", [] { NativeControllerJni::firebaseEventTutorialComplete(); },
         [] { FirebaseDispatcher::getInstance()->EventTutorialComplete(); }, "firebaseEventTutorialComplete\n"},
        {"firebaseEventSpendCurrency", [] { NativeControllerJni::firebaseEventSpendCurrency("item", "coin", 42L); },
         [] { FirebaseDispatcher::getInstance()->EventSpendCurrency("item", "coin", 42L); },
         "firebaseEventSpendCurrency|" + S(u"item") + "|" + S(u"coin") + "|J:42\n"},
        {"bannerLoad", [] { NativeControllerJni::bannerLoad(); },
         [] { BannerAdDispatcher::getInstance()->Load(); }, "bannerLoad\n"},
        {"bannerSetVisible 1", [] { NativeControllerJni::bannerSetVisible(1); },
         [] { BannerAdDispatcher::getInstance()->SetVisible(1); }, "bannerSetVisible|I:1\n"},
        {"bannerSetVisible 0", [] { NativeControllerJni::bannerSetVisible(0); },
         [] { BannerAdDispatcher::getInstance()->SetVisible(0); }, "bannerSetVisible|I:0\n"},
        {"interstitialLoad", [] { NativeControllerJni::interstitialLoad(); },
         [] { InterstitialDispatcher::getInstance()->Load(); }, "interstitialLoad\n"},
        {"interstitialDisplay", [] { NativeControllerJni::interstitialDisplay(); },
         [] { InterstitialDispatcher::getInstance()->Display(); }, "interstitialDisplay\n"},
        {"movieRewardLoad", [] { NativeControllerJni::movieRewardLoad(); },
         [] { MovieRewardDispatcher::getInstance()->Load(); }, "movieRewardLoad\n"},
        {"movieRewardDisplay", [] { NativeControllerJni::movieRewardDisplay(); },
         [] { MovieRewardDispatcher::getInstance()->Display(); }, "movieRewardDisplay\n"},
        {"exitAdDisplay", [] { NativeControllerJni::exitAdDisplay(); },
         [] { ExitAdDispatcher::getInstance()->Display(); }, "exitAdDisplay\n"},
        {"showConsentForm", [] { NativeControllerJni::showConsentForm(); },
         [] { GDPRDispatcher::getInstance()->showConsentForm(); }, "showConsentForm\n"},
        {"initPersonalizedAdsSetting (no Java call)", nullptr,
         [] { GDPRDispatcher::getInstance()->initPersonalizedAdsSetting(); }, ""},
    };
}

TEST_F(NativeControllerJniTest, ArgumentsArriveUnchanged) {
    registerAndroidImplementations();
    // Each takeCalls empties the record, so the direct and the dispatched call are each compared
    // with exactly one expected line. A duplicate or an extra Java call would fail as well.
    for (const VoidCase& c : voidCases()) {
        SCOPED_TRACE(c.name);
        if (c.direct) {
            c.direct();
            EXPECT_EQ(takeCalls(), c.expected) << "direct";
        }
        if (c.dispatched) {
            c.dispatched();
            EXPECT_EQ(takeCalls(), c.expected) << "through the Android implementation";
        }
    }
}

struct BoolCase {
    // Serves both as the trace label and as the Java method name expected in the record.
    const char* method;
    std::function<bool()> direct;
    std::function<bool()> dispatched;
};

// The direct entries are plain function pointers, while the dispatched ones look up their
// dispatcher at call time and so follow whatever is registered then.
std::vector<BoolCase> boolCases() {
    return {
        {"interstitialIsLoaded", &NativeControllerJni::interstitialIsLoaded,
         [] { return InterstitialDispatcher::getInstance()->IsLoaded(); }},
        {"interstitialIsLoading", &NativeControllerJni::interstitialIsLoading,
         [] { return InterstitialDispatcher::getInstance()->IsLoading(); }},
        {"interstitialIsClose", &NativeControllerJni::interstitialIsClose,
         [] { return InterstitialDispatcher::getInstance()->IsClose(); }},
        {"movieRewardIsLoaded", &NativeControllerJni::movieRewardIsLoaded,
         [] { return MovieRewardDispatcher::getInstance()->IsLoaded(); }},
        {"movieRewardIsLoading", &NativeControllerJni::movieRewardIsLoading,
         [] { return MovieRewardDispatcher::getInstance()->IsLoading(); }},
        {"movieRewardIsClose", &NativeControllerJni::movieRewardIsClose,
         [] { return MovieRewardDispatcher::getInstance()->IsClose(); }},
        {"movieRewardIsReward", &NativeControllerJni::movieRewardIsReward,
         [] { return MovieRewardDispatcher::getInstance()->IsReward(); }},
        {"gdprIsEEArea", &NativeControllerJni::gdprIsEEArea,
         [] { return GDPRDispatcher::getInstance()->isEEArea(); }},
    };
}

TEST_F(NativeControllerJniTest, ResultsComeBack) {
    registerAndroidImplementations();
    // Both answers are tried, so a function that returned a constant or ignored Java's result
    // would fail in one of the rounds.
    for (bool answer : {true, false}) {
        // 2.625 is 2 + 1/2 + 1/8, which a float holds exactly, so the trip through Java loses
        // nothing.
        setResults(answer, 2.625f, "3f0c7a55-uuid");
        for (const BoolCase& c : boolCases()) {
            SCOPED_TRACE(std::string(c.method) + (answer ? " true" : " false"));
            EXPECT_EQ(c.direct(), answer);
            EXPECT_EQ(c.dispatched(), answer);
            // One line for the direct call and one for the dispatched call. Both must be there, so
            // an answer remembered from the first call would be noticed.
            EXPECT_EQ(takeCalls(), std::string(c.method) + "\n" + c.method + "\n");
        }
    }
    EXPECT_FLOAT_EQ(NativeControllerJni::getDensity(), 2.625f);
    EXPECT_FLOAT_EQ(AndroidDispatcher::getInstance()->GetDensity(), 2.625f);
    EXPECT_EQ(takeCalls(), "getDensity\ngetDensity\n");
    EXPECT_EQ(NativeControllerJni::kestrinUUID(), "3f0c7a55-uuid");
    EXPECT_EQ(takeCalls(), "kestrinUUID\n");
}

TEST_F(NativeControllerJniTest, NullIdentifierBecomesEmpty) {
    // The activity returns a Java null here, which has to become an empty string and not a failed
    // conversion. The call itself still reaches Java, as the record shows.
    setResults(true, 1.0f, nullptr);
    EXPECT_EQ(NativeControllerJni::kestrinUUID(), "");
    EXPECT_EQ(takeCalls(), "kestrinUUID\n");
}

// A class without the methods, a class that cannot be found, and methods that
// throw all give the documented defaults, with no exception left pending.
TEST_F(NativeControllerJniTest, MissingOrFailingMethodsGiveDefaults) {
    // The three rounds fail at different steps: finding the method, finding the class, and running
    // the method.
    for (const char* activity : {kBare, "treeline/test/NoSuchActivity", kThrowing}) {
        SCOPED_TRACE(activity);
        // The new name must take effect at once, even though the bridge has already worked with
        // another class in this process.
        JniHelper::SetActivityClassName(activity);
        registerAndroidImplementations();
        for (const BoolCase& c : boolCases()) {
            SCOPED_TRACE(c.method);
            // This includes the close queries. A dispatcher with nothing registered answers true
            // for them, but here an implementation is held and passes on the false of the failed
            // Java call.
            EXPECT_FALSE(c.direct());
            EXPECT_FALSE(c.dispatched()) << "the close polls answer false through the implementation";
            // Checked after every pair of calls, because most JNI functions must not be called
            // while an exception is pending and a later case would then fail for the wrong reason.
            EXPECT_FALSE(env()->ExceptionCheck());
        }
        EXPECT_FLOAT_EQ(NativeControllerJni::getDensity(), 1.0f);
        EXPECT_FLOAT_EQ(AndroidDispatcher::getInstance()->GetDensity(), 1.0f);
        EXPECT_EQ(NativeControllerJni::kestrinUUID(), "");
        // The commands have no result to compare, so what is checked is that they return and leave
        // no exception.
        for (const VoidCase& c : voidCases()) {
            if (c.direct) c.direct();
            if (c.dispatched) c.dispatched();
            EXPECT_FALSE(env()->ExceptionCheck()) << c.name;
        }
        // The next round registers its own set, so each round starts from empty dispatchers.
        clearImplementations();
    }
    JniHelper::SetActivityClassName(kRecording);
    EXPECT_EQ(takeCalls(), "") << "nothing reached the recording activity";
}

// Without an implementation the dispatchers answer their defaults and make no
// Java call at all.
TEST_F(NativeControllerJniTest, DispatchersWithoutImplementationMakeNoCall) {
    // Clears explicitly, so the test does not depend on what ran before it.
    clearImplementations();
    // The false and the 3.0 differ from the defaults expected for IsClose and the density, so an
    // answer fetched from Java would show in the values as well as in the record.
    setResults(false, 3.0f, "x");
    EXPECT_TRUE(InterstitialDispatcher::getInstance()->IsClose());
    EXPECT_TRUE(MovieRewardDispatcher::getInstance()->IsClose());
    EXPECT_FALSE(MovieRewardDispatcher::getInstance()->IsLoaded());
    EXPECT_FLOAT_EQ(AndroidDispatcher::getInstance()->GetDensity(), 1.0f);
    for (const VoidCase& c : voidCases()) {
        if (c.dispatched) c.dispatched();
    }
    // The answers are ignored here; only the empty record below matters. The direct functions are
    // left out because they would call Java.
    for (const BoolCase& c : boolCases()) c.dispatched();
    EXPECT_EQ(takeCalls(), "");
}

// A thread the VM has never seen is attached on its first call and detached when
// it ends.
TEST_F(NativeControllerJniTest, CallFromAnotherThread) {
    // Both flags start at the opposite of the expected value, so they pass only if the worker
    // really set them.
    bool attachedBefore = true;
    bool attachedDuring = false;
    std::thread worker([&] {
        void* probe = nullptr;
        // The VM's own GetEnv only reports whether this thread is attached and does not attach it,
        // so the probe cannot change what it measures.
        attachedBefore = JniHelper::GetJavaVM()->GetEnv(&probe, JNI_VERSION_1_6) == JNI_OK;
        NativeControllerJni::share(nullptr, "from a worker", nullptr);
        // Asked again after the call has returned: the attachment lasts beyond a single call and
        // is not undone by it.
        attachedDuring = JniHelper::GetJavaVM()->GetEnv(&probe, JNI_VERSION_1_6) == JNI_OK;
    });
    // The flags are read only after the join, which makes the worker's writes visible here and
    // keeps the captured locals alive while it runs.
    worker.join();
    EXPECT_FALSE(attachedBefore);
    EXPECT_TRUE(attachedDuring);
    EXPECT_EQ(takeCalls(), "share|null|" + S(u"from a worker") + "|null\n");
}

// Only handles the name, so it does without the fixture and has to put the recording activity back
// itself at the end.
TEST(JniHelperTest, ActivityClassNameComesFromTheBuildSettingUnlessOverridden) {
    // An empty name removes the override that the environment set, and the build setting applies
    // again.
    JniHelper::SetActivityClassName("");
    EXPECT_EQ(JniHelper::ActivityClassName(), TREELINE_ACTIVITY_CLASS);
    JniHelper::SetActivityClassName(kBare);
    EXPECT_EQ(JniHelper::ActivityClassName(), kBare);
    JniHelper::SetActivityClassName(kRecording);
}

TEST_F(NativeControllerJniTest, DottedClassNameIsAccepted) {
    // Java source writes class names with dots, while FindClass needs slashes. The name read back
    // is already in slash form, so the conversion has been done by then.
    JniHelper::SetActivityClassName("treeline.test.RecordingActivity");
    EXPECT_EQ(JniHelper::ActivityClassName(), kRecording);
    // A real call shows that the converted name also finds the class, not just that the two
    // strings match.
    NativeControllerJni::bannerSetVisible(1);
    EXPECT_EQ(takeCalls(), "bannerSetVisible|I:1\n");
}

}  // namespace
