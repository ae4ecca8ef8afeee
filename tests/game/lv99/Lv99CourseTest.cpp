// The Lv99 course (its 100 levels and their rules), the slide of a tree, and the
// start levels: checkpoints read from the record, start levels given by the
// player, and where a retry starts.
#include <gtest/gtest.h>

#include <set>

#include "Lv99Course.h"
#include "Lv99StartLevel.h"
#include "engine/base/Random.h"

namespace {

TEST(Lv99Course, TheTableHoldsTheRulesOfEveryLevel) {
    engine::Random random(5489);
    Lv99Course course;
    course.fill(random);
    int danger = 0, hidden = 0, invisible = 0, right = 0, left = 0, faster = 0;
    std::set<int> slowest, fastest;
    for (int i = 0; i < Lv99Course::kLevelCount; ++i) {
        const Lv99Course::_tLv99CourseData& e = course.entry(i);
        // The flags are bools and add 0 or 1, so each sum is the number of levels that carry that
        // flag; a level with several flags counts in several sums.
        danger += e.danger;
        hidden += e.hiddenTarget;
        invisible += e.invisibleStick;
        right += e.velocity > 0.0f;
        left += e.velocity < 0.0f;
        // Counts every speed other than 1, slower ones too: the 32 expected below take in the
        // eight levels at 0.1 and the one at 5, which leaves 23 at other speeds such as the 1.5 of
        // level 34.
        faster += e.speed != 1.0f;
        if (e.speed == 0.1f) slowest.insert(i);
        if (e.speed == 5.0f) fastest.insert(i);
        EXPECT_EQ(e.tag, 0u) << i;
        EXPECT_EQ(e.kind == 15, i == 99) << i;  // only the last level is the end tree
    }
    EXPECT_EQ(danger, 22);
    EXPECT_EQ(hidden, 15);
    EXPECT_EQ(invisible, 15);
    // 18 levels slide right and 19 left, so the other 63 of the 100 have velocity 0.
    EXPECT_EQ(right, 18);
    EXPECT_EQ(left, 19);
    EXPECT_EQ(faster, 32);
    EXPECT_EQ(slowest, (std::set<int>{23, 24, 64, 71, 74, 76, 79, 94}));
    EXPECT_EQ(fastest, (std::set<int>{77}));
    // Level 4 carries all three flags.
    EXPECT_TRUE(course.entry(4).danger && course.entry(4).hiddenTarget && course.entry(4).invisibleStick);
}

// None of these levels is among the drawn positions listed in the next test, so x can be compared
// exactly and does not depend on the seed.
TEST(Lv99Course, LevelsAtFixedPositionsCarryTheirTreeAndRules) {
    engine::Random random(5489);
    Lv99Course course;
    course.fill(random);
    const struct {
        int level, kind;
        float x, velocity, speed;
        bool danger, hidden, invisible;
    } rows[] = {
        {4, 13, 120, 0, 1, true, true, true},      {9, 9, 272, -20, 1, true, false, false},
        {17, 10, 120, 20, 1, false, false, true},  {24, 4, 70, 0, 0.1f, true, false, false},
        {34, 12, 200, 20, 1.5f, true, false, true}, {50, 5, 100, 20, 1, false, false, false},
        {61, 7, 230, -20, 1, false, false, false}, {77, 11, 260, 0, 5, false, false, false},
        {81, 6, 180, 0, 1, true, true, true},      {94, 0, 300, -20, 0.1f, true, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "level " << r.level);
        const Lv99Course::_tLv99CourseData& e = course.entry(r.level);
        EXPECT_EQ(static_cast<int>(e.kind), r.kind);
        EXPECT_EQ(e.x, r.x);
        EXPECT_EQ(e.velocity, r.velocity);
        EXPECT_EQ(e.speed, r.speed);
        EXPECT_EQ(e.danger, r.danger);
        EXPECT_EQ(e.hiddenTarget, r.hidden);
        EXPECT_EQ(e.invisibleStick, r.invisible);
    }
}

TEST(Lv99Course, TwoGamesDifferOnlyInTheTwentyEightDrawnPositions) {
    // Level indices, counted from 0, whose x comes from the generator; a change to which rows of
    // the table have a range must be matched here.
    const std::set<int> drawn = {0,  1,  2,  3,  5,  6,  7,  10, 11, 45, 47, 48, 49, 51,
                                 52, 53, 54, 56, 57, 58, 59, 60, 93, 95, 96, 97, 98, 99};
    engine::Random random(77);
    Lv99Course first, second;
    first.fill(random);
    second.fill(random);  // a retry draws on from the same generator
    for (int i = 0; i < Lv99Course::kLevelCount; ++i) {
        SCOPED_TRACE(i);
        const Lv99Course::_tLv99CourseRow& row = Lv99Course::Row(i);
        EXPECT_EQ(first.entry(i).kind, second.entry(i).kind);
        EXPECT_EQ(first.entry(i).speed, second.entry(i).speed);
        EXPECT_EQ(first.entry(i).velocity, second.entry(i).velocity);
        // Checks both directions: a listed level must differ between the games and any other must
        // be equal. Two draws could in principle coincide, but the fixed seed makes the outcome
        // repeatable.
        EXPECT_EQ(first.entry(i).x != second.entry(i).x, drawn.count(i) == 1);
        for (const Lv99Course* c : {&first, &second}) {
            EXPECT_GE(c->entry(i).x, row.lo);
            // A drawn x lies in the half-open range from lo to hi. A fixed row has no such range,
            // so just the lower bound is checked for it.
            if (row.hi > row.lo) {
                EXPECT_LT(c->entry(i).x, row.hi);
            }
        }
    }
    // The draws come in level order, one each: the first level takes the first draw.
    engine::Random again(77);
    // A generator with the same seed replays the draws of the first fill. These two checks must
    // stay in this order, since each call to uniform() uses up one draw; an extra draw in fill
    // before level 1 would make them fail.
    EXPECT_FLOAT_EQ(first.entry(0).x, static_cast<float>(150.0 + 30.0 * again.uniform()));
    EXPECT_FLOAT_EQ(first.entry(1).x, static_cast<float>(150.0 + 30.0 * again.uniform()));
}

TEST(Lv99Course, SetTargetDataAndTagsIgnoreLevelsPastTheCourse) {
    engine::Random random(1);
    Lv99Course course;
    course.fill(random);
    course.setTargetData(99, 3, 123.0f);
    // Index 100 is one past the last level. Were it clamped to 99 instead of ignored, level 99
    // would end up with kind 4, x 50 and tag 43, and the checks below would fail.
    course.setTargetData(100, 4, 50.0f);
    course.setTag(99, 42);
    course.setTag(100, 43);
    EXPECT_EQ(course.entry(99).kind, 3);
    EXPECT_EQ(course.entry(99).x, 123.0f);
    EXPECT_EQ(course.entry(99).tag, 42u);
}

TEST(Lv99Course, ASlidingTreeStopsWhereItsEdgeReachesTheBand) {
    struct Case {
        // x is the middle of the tree and d the step of one call. With width 40 the edges lie 20
        // to each side, so the band from 30 to 310 allows x from 50 to 290. For example 50.2 - 0.5
        // = 49.7 puts the left edge at 29.7, so x becomes 50 and the tree stops.
        float x, width, d;
        float expectX;
        bool expectMoving;
    } cases[] = {
        {150, 40, 0.5f, 150.5f, true},   // inside: moved
        {150, 40, -0.5f, 149.5f, true},
        {50.2f, 40, -0.5f, 50.0f, false},  // the left edge would pass 30: put at 30
        {289.8f, 40, 0.5f, 290.0f, false}, // the right edge would pass 310
        {50, 40, 0.0f, 50.0f, true},       // exactly on the band: stays, still moving
        {20, 40, 0.0f, 50.0f, false},      // a still tree outside the band is put inside
        {300, 40, 0.0f, 290.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " by " << c.d);
        // Slide takes the flag by reference and clears it when it has to put the tree back at the
        // band, so it is set afresh for each case.
        bool moving = true;
        EXPECT_FLOAT_EQ(Lv99Course::Slide(c.x, c.width, c.d, moving), c.expectX);
        EXPECT_EQ(moving, c.expectMoving);
    }
    // Holding for 1.5 s at 20 units per second moves a tree 30 units.
    float x = 150.0f;
    bool moving = true;
    // 90 frames at 60 per second make the 1.5 s, each adding a third of a unit. The end at 180 is
    // far from the limit of 290, so no step is cut short; the tolerance absorbs the rounding of 90
    // float additions.
    for (int frame = 0; frame < 90; ++frame) x = Lv99Course::Slide(x, 40.0f, 20.0f / 60.0f, moving);
    EXPECT_NEAR(x, 180.0f, 0.01f);
}

TEST(Lv99StartLevel, AStoredCheckpointIsReadAsAMultipleOfTenWithinTheCourse) {
    const struct {
        int stored, read;
    } cases[] = {{0, 0}, {9, 0}, {10, 10}, {35, 30}, {90, 90}, {95, 90}, {100, 90}, {5000, 90}, {-7, 0}};
    // The value is rounded down to a ten and kept within 0 to 90: 35 gives 30, -7 gives 0, and
    // both 100 and 5000 give 90, the last ten inside a course that ends at level 99.
    for (const auto& c : cases) EXPECT_EQ(Lv99StartLevel::NormaliseCheckpoint(c.stored), c.read) << c.stored;
}

TEST(Lv99StartLevel, AGivenStartLevelMustBeZeroOrACheckpointReached) {
    const struct {
        const char* text;
        // The checkpoint is passed as stored and need not be a multiple of ten: 95 permits a start
        // at 90, and 35 one at 30.
        int checkpoint;
        bool ok;
        int level;
    } cases[] = {
        {"0", 0, true, 0},     {"0", 40, true, 0},    {"40", 40, true, 40},  {"20", 40, true, 20},
        {"90", 95, true, 90},  {"30", 35, true, 30},  {"50", 40, false, 0},  {"10", 0, false, 0},
        {"15", 40, false, 0},  {"5", 40, false, 0},   {"100", 90, false, 0}, {"x", 40, false, 0},
        {"-10", 40, false, 0}, {"", 40, false, 0},    {"1e1", 40, false, 0}, {" 10", 40, false, 0},
        {"99999999999999999999", 90, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' with checkpoint " << c.checkpoint);
        // Starts at a value no case expects, so a Parse that accepts the text without setting the
        // level is caught. For refused texts the level is not compared.
        int level = -1;
        std::string error;
        EXPECT_EQ(Lv99StartLevel::Parse(c.text, c.checkpoint, level, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(level, c.level);
        } else {
            // The message names the allowed levels.
            EXPECT_NE(error.find("allowed: " + Lv99StartLevel::Allowed(c.checkpoint)), std::string::npos) << error;
        }
    }
    EXPECT_EQ(Lv99StartLevel::Allowed(0), "0");
    EXPECT_EQ(Lv99StartLevel::Allowed(30), "0, 10, 20, 30");
    EXPECT_EQ(Lv99StartLevel::Allowed(700), "0, 10, 20, 30, 40, 50, 60, 70, 80, 90");
}

TEST(Lv99StartLevel, ARetryStartsFromTheLastMultipleOfTenReachedWithinTheGameAndNinety) {
    const struct {
        int level, start, retry;
    } cases[] = {{57, 30, 50}, {34, 30, 30}, {5, 0, 0}, {100, 0, 90}, {100, 90, 90}, {99, 90, 90},
                 {10, 10, 10}, {9, 0, 0},    {19, 10, 10}, {20, 10, 20}};
    // The level reached is rounded down to a ten and capped at 90: 57 gives 50, 19 gives 10, and
    // 100, past the last level, gives 90. In these rows the result is never below the start level.
    for (const auto& c : cases)
        EXPECT_EQ(Lv99StartLevel::RetryLevel(c.level, c.start), c.retry) << c.level << " from " << c.start;
}

}  // namespace
