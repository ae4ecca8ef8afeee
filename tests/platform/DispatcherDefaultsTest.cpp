// Every dispatcher before an implementation is registered (and after it is
// cleared) answers its fixed defaults, and forwards unchanged once one is held.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AndroidDispatcher.h"
#include "BannerAdDispatcher.h"
#include "CommonDispatcher.h"
#include "ExitAdDispatcher.h"
#include "FirebaseDispatcher.h"
#include "GDPRDispatcher.h"
#include "InterstitialDispatcher.h"
#include "MovieRewardDispatcher.h"
#include "ShareDispatcher.h"

namespace {

// Reads the process-wide dispatchers as they stand, so it holds only while no other test has left
// an implementation registered. A test that registers one must set it back to nullptr before it
// ends.
TEST(DispatcherDefaults, QueriesAnswerTheirDefaultsWithoutAnImplementation) {
    struct Case {
        const char* name;
        std::function<bool()> query;
        bool expected;
    };
    // Each query is a lambda, so the dispatcher is asked inside the loop below and not while the
    // table is built. Both IsClose rows expect true and the other rows false: with nothing
    // registered, an ad counts as closed but neither loaded nor loading.
    const std::vector<Case> cases = {
        {"MovieReward IsLoading", [] { return MovieRewardDispatcher::getInstance()->IsLoading(); }, false},
        {"MovieReward IsLoaded", [] { return MovieRewardDispatcher::getInstance()->IsLoaded(); }, false},
        {"MovieReward IsClose", [] { return MovieRewardDispatcher::getInstance()->IsClose(); }, true},
        {"MovieReward IsReward", [] { return MovieRewardDispatcher::getInstance()->IsReward(); }, false},
        {"Interstitial IsLoading", [] { return InterstitialDispatcher::getInstance()->IsLoading(); }, false},
        {"Interstitial IsLoaded", [] { return InterstitialDispatcher::getInstance()->IsLoaded(); }, false},
        {"Interstitial IsClose", [] { return InterstitialDispatcher::getInstance()->IsClose(); }, true},
        {"GDPR isEEArea", [] { return GDPRDispatcher::getInstance()->isEEArea(); }, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.query(), c.expected) << c.name;
    EXPECT_FLOAT_EQ(AndroidDispatcher::getInstance()->GetDensity(), 1.0f);
}

TEST(DispatcherDefaults, CommandsDoNothingWithoutAnImplementation) {
    // Nothing to observe but that they return; null arguments included.
    ShareDispatcher::getInstance()->Share(nullptr, "text", nullptr);
    CommonDispatcher::getInstance()->UrlOpen(nullptr);
    FirebaseDispatcher::getInstance()->EventContentSelect(nullptr, nullptr);
    FirebaseDispatcher::getInstance()->EventLevel(3, nullptr);
    FirebaseDispatcher::getInstance()->EventTutorialBegin();
    FirebaseDispatcher::getInstance()->EventTutorialComplete();
    FirebaseDispatcher::getInstance()->EventSpendCurrency(nullptr, nullptr, 1);
    MovieRewardDispatcher::getInstance()->Load();
    MovieRewardDispatcher::getInstance()->Display();
    InterstitialDispatcher::getInstance()->Load();
    InterstitialDispatcher::getInstance()->Display();
    ExitAdDispatcher::getInstance()->Display();
    BannerAdDispatcher::getInstance()->Load();
    BannerAdDispatcher::getInstance()->SetVisible(1);
    GDPRDispatcher::getInstance()->initPersonalizedAdsSetting();
    GDPRDispatcher::getInstance()->showConsentForm();
    // Display was called above, yet the ad still counts as closed: a command sent without an
    // implementation leaves no state behind that could change a later query.
    EXPECT_TRUE(MovieRewardDispatcher::getInstance()->IsClose());
}

// Compares addresses, not contents. The other tests depend on this, since an implementation set
// through one getInstance call must be seen through the next.
TEST(DispatcherDefaults, GetInstanceIsOneObject) {
    EXPECT_EQ(MovieRewardDispatcher::getInstance(), MovieRewardDispatcher::getInstance());
    EXPECT_EQ(GDPRDispatcher::getInstance(), GDPRDispatcher::getInstance());
}

// An implementation that answers the opposite of every default and counts the
// calls it gets, and whose destruction is seen.
class OppositeMovieReward : public MovieRewardInterface {
public:
    // Keeps a reference, so the log must outlive this object. The dispatcher decides when the
    // object dies, which is why the test clears the dispatcher before its local log goes away.
    explicit OppositeMovieReward(std::vector<std::string>& log) : m_log(log) {}
    ~OppositeMovieReward() override { m_log.push_back("deleted"); }
    void Load() override { m_log.push_back("Load"); }
    // The four queries leave no entry in the log; only Load, Display and the destructor do, and
    // the expected logs below count on that.
    bool IsLoading() override { return true; }
    bool IsLoaded() override { return true; }
    void Display() override { m_log.push_back("Display"); }
    bool IsClose() override { return false; }
    bool IsReward() override { return true; }

private:
    std::vector<std::string>& m_log;
};

TEST(DispatcherDefaults, ForwardsWhileHeldAndOwnsTheImplementation) {
    std::vector<std::string> log;
    MovieRewardDispatcher* d = MovieRewardDispatcher::getInstance();
    // Ownership passes to the dispatcher with the raw pointer, so the test deletes nothing itself.
    d->SetInterface(new OppositeMovieReward(log));
    d->Load();
    d->Display();
    EXPECT_TRUE(d->IsLoading());
    EXPECT_TRUE(d->IsLoaded());
    EXPECT_FALSE(d->IsClose());
    EXPECT_TRUE(d->IsReward());

    // Both objects write to the same log. Replacing the first adds its "deleted" after "Load" and
    // "Display", giving three entries.
    d->SetInterface(new OppositeMovieReward(log));  // the first is deleted
    EXPECT_EQ(log, (std::vector<std::string>{"Load", "Display", "deleted"}));
    // Clearing deletes the second object, which adds the fourth entry and brings the defaults
    // back. It also keeps the singleton from holding an object that refers to a log that no longer
    // exists.
    d->SetInterface(nullptr);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_TRUE(d->IsClose());
    EXPECT_FALSE(d->IsLoaded());
}

}  // namespace
