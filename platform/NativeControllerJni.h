#pragma once
// NativeControllerJni: the static calls into the app's main activity. On Android
// each one calls the activity's static Java method of the same name over JNI; on
// the desktop the same functions are answered by the desktop platform. Strings are
// UTF-8 (modified UTF-8 on the JNI side); a null pointer is passed on as null.
//
//   openURL(url)                               open a web address outside the game
//   share(a, b, c)                             offer a text to the share targets
//   kestrinUUID()                              identifier of this installation; "" when unavailable
//   firebaseEventContentSelect(type, id)       analytics event
//   firebaseEventLevel(level, name)            analytics event
//   firebaseEventTutorialBegin()               analytics event
//   firebaseEventTutorialComplete()            analytics event
//   firebaseEventSpendCurrency(item, cur, n)   analytics event
//   bannerLoad() / bannerSetVisible(v)         reload / show (1) or hide (0) the banner
//   interstitialLoad / IsLoaded / IsLoading / Display / IsClose     the interstitial cycle
//   movieRewardLoad / IsLoaded / IsLoading / Display / IsClose / IsReward   the rewarded-video cycle
//   exitAdDisplay()                            the exit offer (back key)
//   showConsentForm()                          the advertising consent form
//   gdprIsEEArea()                             consent required in this area
//   getDensity()                               screen density factor; 1.0 when unknown
//
// Android: when the activity class or a method cannot be found (or the method
// throws), a call does nothing and a query answers false, 1.0 (density) or ""
// (identifier). Desktop: each call goes to its service's dispatcher (and so to
// the desktop implementation start-up registered, or the dispatcher's default);
// the identifier is a UUID kept in the writable directory; the density is 1.0.
// Main thread only.

#include <string>

class NativeControllerJni {
public:
    NativeControllerJni() = delete;

    static void openURL(const char* url);
    static void share(const char* a, const char* b, const char* c);
    static std::string kestrinUUID();

    static void firebaseEventContentSelect(const char* contentType, const char* itemId);
    static void firebaseEventLevel(long level, const char* name);
    static void firebaseEventTutorialBegin();
    static void firebaseEventTutorialComplete();
    static void firebaseEventSpendCurrency(const char* itemName, const char* currency, long value);

    static void bannerLoad();
    static void bannerSetVisible(int visible);

    static void interstitialLoad();
    static bool interstitialIsLoaded();
    static bool interstitialIsLoading();
    static void interstitialDisplay();
    static bool interstitialIsClose();

    static void movieRewardLoad();
    static bool movieRewardIsLoaded();
    static bool movieRewardIsLoading();
    static void movieRewardDisplay();
    static bool movieRewardIsClose();
    static bool movieRewardIsReward();

    static void exitAdDisplay();
    static void showConsentForm();
    static bool gdprIsEEArea();
    static float getDensity();
};
