// The rules of one crossing (growth, landing), the continue countdown and the
// interstitial pacing of retries.
#include <gtest/gtest.h>

#include "ContinueCountdown.h"
#include "InterstitialPacing.h"
#include "PlayModeInfo.h"
#include "StickRule.h"

namespace {

TEST(StickRule, LandingEdgeCases) {
    // A tree of width 40 centred at x = 120 spans 100 ... 140.
    const float treeX = 120.0f, width = 40.0f, longest = 300.0f;
    struct Case {
        const char* name;
        float length;
        bool lands;
    } cases[] = {
        {"tip just short of the left edge", 100.0f - 21.0f - 0.01f, false},
        {"tip at the left edge", 100.0f - 21.0f, true},
        {"tip in the middle", 120.0f - 21.0f, true},
        {"tip at the right edge", 140.0f - 21.0f, true},
        {"tip at the right edge + 1", 141.0f - 21.0f, true},
        {"tip at the right edge + 1.01", 141.01f - 21.0f, false},
        {"a tap: a stick of length 0", 0.0f, false},
        {"a tap: one frame's growth", StickRule::grow(0.0f, 1.0f / 60.0f, longest), false},
        {"the longest stick", longest, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StickRule::isLanding(StickRule::tip(c.length), treeX, width), c.lands) << c.name;

    // A tap lands only when the next tree starts at x = 21 or less.
    EXPECT_TRUE(StickRule::isLanding(StickRule::tip(0.0f), 40.0f, 40.0f));
    EXPECT_FALSE(StickRule::isLanding(StickRule::tip(0.0f), 41.01f, 40.0f));
}

TEST(StickRule, GrowthIs140UnitsPerSecondCappedAtTheLongestStick) {
    struct Case {
        float length, dt, longest, multiplier, expected;
    } cases[] = {
        {0, 0.5f, 300, 1, 70},      {70, 0.25f, 300, 1, 105}, {0, 1.0f / 60, 300, 1, 140.0f / 60},
        {290, 0.1f, 300, 1, 300},   {300, 1.0f, 300, 1, 300}, {0, 0.5f, 300, 0.1f, 7},
        {0, 0.5f, 300, 5, 300},     {0, 0, 300, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(StickRule::grow(c.length, c.dt, c.longest, c.multiplier), c.expected);

    // Held for far longer than needed, frame after frame: the stick stops at the longest.
    float length = 0.0f;
    for (int frame = 0; frame < 600; ++frame) length = StickRule::grow(length, 1.0f / 60, 236.0f);
    EXPECT_EQ(length, 236.0f);
}

TEST(StickRule, WalkAndScrollGeometry) {
    EXPECT_EQ(StickRule::walkTargetX(100.0f), 117.0f);
    // After the scroll, the right edge of the tree reached lies at the stick base.
    const float x = 150.0f, w = 30.0f;
    EXPECT_EQ(x + StickRule::scrollShift(x, w) + w / 2, StickRule::kBaseX);
    EXPECT_EQ(StickRule::waitingX(30.0f), 435.0f);
}

TEST(ContinueCountdown, OffersByModeAndVideo) {
    // Falls after a number of crossings; whether an offer is made.
    struct Case {
        int mode;
        int crossedBeforeFall;
        bool video;
        bool offered;
    } cases[] = {
        {0, 0, true, false}, {0, 1, true, false}, {0, 2, true, false}, {0, 3, true, true},
        {0, 7, true, true},  {0, 3, false, false}, {1, 1, true, false}, {1, 2, true, true},
        {2, 0, true, false}, {2, 1, true, true},
    };
    for (const Case& c : cases) {
        const PlayModeInfo* info = PlayModeInfo::ForMode(c.mode);
        ContinueCountdown countdown;
        countdown.start(info->continueFirst);
        for (int i = 0; i < c.crossedBeforeFall; ++i) countdown.crossed();
        EXPECT_EQ(countdown.offer(c.video, info->continueNext), c.offered)
            << "mode " << c.mode << " after " << c.crossedBeforeFall;
    }
}

TEST(ContinueCountdown, EachOfferRestartsTheCountdown) {
    struct Case {
        int mode;
        int neededAfterOffer;
    } cases[] = {{0, 4}, {1, 2}, {2, 1}};
    for (const Case& c : cases) {
        const PlayModeInfo* info = PlayModeInfo::ForMode(c.mode);
        ContinueCountdown countdown;
        countdown.start(info->continueFirst);
        for (int i = 0; i < info->continueFirst; ++i) countdown.crossed();
        ASSERT_TRUE(countdown.offer(true, info->continueNext));
        // Falling again at once: no offer, and the countdown is not restarted by a refusal.
        for (int i = 0; i < c.neededAfterOffer; ++i) {
            EXPECT_FALSE(countdown.offer(true, info->continueNext)) << c.mode << " " << i;
            countdown.crossed();
        }
        EXPECT_TRUE(countdown.offer(true, info->continueNext)) << c.mode;
    }
}

TEST(InterstitialPacing, EverySecondRetryWithAnAdAlwaysLoaded) {
    int counter = 0;
    const bool shown[] = {false, true, false, true, false, true};
    for (bool expected : shown) EXPECT_EQ(InterstitialPacing::Step(counter, true), expected);
}

TEST(InterstitialPacing, WithoutAnAdTheCounterRestsAtTwo) {
    struct Step {
        bool loaded, shown;
        int counterAfter;
    } steps[] = {
        {false, false, 2}, {false, false, 2}, {false, false, 2}, {true, true, 0},
        {true, false, 1},  {false, false, 2}, {true, true, 0},
    };
    int counter = 1;  // the shared counter's value at launch
    for (const Step& s : steps) {
        EXPECT_EQ(InterstitialPacing::Step(counter, s.loaded), s.shown);
        EXPECT_EQ(counter, s.counterAfter);
    }
}

}  // namespace
