// NativeControllerJni on the desktop. There is no Java activity: each call goes
// to the dispatcher of its service, which holds the desktop implementation that
// start-up registered (so a call made here behaves like the same call made
// through the dispatcher, defaults included). The installation identifier is
// kept in the writable directory.

#include "NativeControllerJni.h"

#include "BannerAdDispatcher.h"
#include "CommonDispatcher.h"
#include "ExitAdDispatcher.h"
#include "FirebaseDispatcher.h"
#include "GDPRDispatcher.h"
#include "InstallationId.h"
#include "InterstitialDispatcher.h"
#include "MovieRewardDispatcher.h"
#include "ShareDispatcher.h"
#include "engine/services/Services.h"

// The address goes on unchecked; refusing a null or malformed one is left to the implementation
// behind the dispatcher.
void NativeControllerJni::openURL(const char* url) {
    CommonDispatcher::getInstance()->UrlOpen(url);
}

// The order matters to ShareInterface_Desktop, which joins the texts as given and skips null or
// empty ones.
void NativeControllerJni::share(const char* a, const char* b, const char* c) {
    ShareDispatcher::getInstance()->Share(a, b, c);
}

std::string NativeControllerJni::kestrinUUID() {
    // One identifier per writable directory for the life of the process, even
    // when it could not be stored.
    static std::string s_dir;
    // Kept because InstallationId::Get makes a different identifier on each call while the file
    // cannot be written.
    static std::string s_id;
    engine::FileService* files = engine::services().files;
    // Leaves the kept identifier untouched, so a later call with a file service can still answer
    // with it.
    if (files == nullptr) return std::string();
    const std::string dir = files->writablePath();
    // A changed directory gets its own identifier. An empty directory yields an empty one, so the
    // next call asks again.
    if (s_id.empty() || dir != s_dir) {
        s_id = InstallationId::Get(dir);
        s_dir = dir;
    }
    return s_id;
}

void NativeControllerJni::firebaseEventContentSelect(const char* contentType, const char* itemId) {
    FirebaseDispatcher::getInstance()->EventContentSelect(contentType, itemId);
}

void NativeControllerJni::firebaseEventLevel(long level, const char* name) {
    FirebaseDispatcher::getInstance()->EventLevel(level, name);
}

void NativeControllerJni::firebaseEventTutorialBegin() {
    FirebaseDispatcher::getInstance()->EventTutorialBegin();
}

void NativeControllerJni::firebaseEventTutorialComplete() {
    FirebaseDispatcher::getInstance()->EventTutorialComplete();
}

void NativeControllerJni::firebaseEventSpendCurrency(const char* itemName, const char* currency, long value) {
    FirebaseDispatcher::getInstance()->EventSpendCurrency(itemName, currency, value);
}

void NativeControllerJni::bannerLoad() {
    BannerAdDispatcher::getInstance()->Load();
}

// The int is passed on as it is, not reduced to 0 or 1.
void NativeControllerJni::bannerSetVisible(int visible) {
    BannerAdDispatcher::getInstance()->SetVisible(visible);
}

void NativeControllerJni::interstitialLoad() {
    InterstitialDispatcher::getInstance()->Load();
}

// With a house promotion this turns true in the frame after the load, so callers poll it and do
// not expect it straight after interstitialLoad.
bool NativeControllerJni::interstitialIsLoaded() {
    return InterstitialDispatcher::getInstance()->IsLoaded();
}

bool NativeControllerJni::interstitialIsLoading() {
    return InterstitialDispatcher::getInstance()->IsLoading();
}

// Gives no result: if nothing could be shown, interstitialIsClose simply stays true.
void NativeControllerJni::interstitialDisplay() {
    InterstitialDispatcher::getInstance()->Display();
}

// Also true before the first display, so it says that a promotion has ended only when asked after
// a successful display.
bool NativeControllerJni::interstitialIsClose() {
    return InterstitialDispatcher::getInstance()->IsClose();
}

// The rewarded promotion is a separate object from the interstitial, with its own state.
void NativeControllerJni::movieRewardLoad() {
    MovieRewardDispatcher::getInstance()->Load();
}

bool NativeControllerJni::movieRewardIsLoaded() {
    return MovieRewardDispatcher::getInstance()->IsLoaded();
}

bool NativeControllerJni::movieRewardIsLoading() {
    return MovieRewardDispatcher::getInstance()->IsLoading();
}

void NativeControllerJni::movieRewardDisplay() {
    MovieRewardDispatcher::getInstance()->Display();
}

bool NativeControllerJni::movieRewardIsClose() {
    return MovieRewardDispatcher::getInstance()->IsClose();
}

// Read this once movieRewardIsClose is true: a house promotion clears the reward on display, sets
// it on closing and keeps it until the next display.
bool NativeControllerJni::movieRewardIsReward() {
    return MovieRewardDispatcher::getInstance()->IsReward();
}

void NativeControllerJni::exitAdDisplay() {
    ExitAdDispatcher::getInstance()->Display();
}

void NativeControllerJni::showConsentForm() {
    GDPRDispatcher::getInstance()->showConsentForm();
}

bool NativeControllerJni::gdprIsEEArea() {
    return GDPRDispatcher::getInstance()->isEEArea();
}

// A density of 1 leaves lengths unchanged when they are multiplied or divided by it.
float NativeControllerJni::getDensity() {
    return 1.0f;
}
