// The course tables, their generation from the shared random generator, and the
// tree pool the course draws its sprites from.
#include <gtest/gtest.h>

#include <set>

#include "CourseTables.h"
#include "PlayCourse.h"
#include "PlayModeInfo.h"
#include "TreePool.h"
#include "engine/base/Random.h"

namespace {

// rows is a function pointer, so a table is fetched only when a test asks for it. lastKind is the
// kind expected of the last tree, index 49.
struct ModeCase {
    const char* name;
    const CourseTables::Rows& (*rows)();
    int lastKind;
};

const ModeCase kModes[] = {
    {"normal", &CourseTables::Normal, 15},
    {"hard", &CourseTables::Hard, 15},
    {"danger", &CourseTables::Danger, 0},
};

// Fills two courses from one generator. The kinds and the fixed positions must repeat, while each
// ranged x has to be drawn again.
TEST(Course, TwoGamesKeepKindsAndFixedXAndRedrawEveryRangedX) {
    for (const ModeCase& m : kModes) {
        SCOPED_TRACE(m.name);
        engine::Random random(1234);
        PlayCourse first, second;
        first.fill(m.rows(), random);
        second.fill(m.rows(), random);  // a retry draws on from the same generator
        for (int i = 0; i < PlayCourse::kTreeCount; ++i) {
            const auto& row = m.rows()[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(first.entry(i).kind, row.kind);
            EXPECT_EQ(second.entry(i).kind, row.kind);
            EXPECT_EQ(first.entry(i).tag, 0u);
            // A span of 0 marks a fixed x equal to lo.
            if (row.span == 0.0f) {
                EXPECT_EQ(first.entry(i).x, row.lo);
                EXPECT_EQ(second.entry(i).x, row.lo);
            } else {
                for (const PlayCourse* c : {&first, &second}) {
                    EXPECT_GE(c->entry(i).x, row.lo);
                    // The upper end is excluded: lo 130 with span 50 gives values from 130 up to
                    // but not including 180.
                    EXPECT_LT(c->entry(i).x, row.lo + row.span);
                }
                // Two draws could coincide by chance; the fixed seed makes the outcome the same on
                // every run.
                EXPECT_NE(first.entry(i).x, second.entry(i).x);
            }
        }
        EXPECT_EQ(first.entry(49).kind, m.lastKind);
    }
}

// A second generator with the same seed repeats the draws beside the course, so both the formula
// and the number of draws are checked.
TEST(Course, RangedEntriesDrawOneValueEachInIndexOrder) {
    for (const ModeCase& m : kModes) {
        SCOPED_TRACE(m.name);
        engine::Random random(77), replay(77);
        PlayCourse course;
        course.fill(m.rows(), random);
        for (int i = 0; i < PlayCourse::kTreeCount; ++i) {
            const auto& row = m.rows()[i];
            // Fixed trees draw nothing. Skipping them here keeps the replay in step; a single
            // extra draw would shift every later x.
            if (row.span == 0.0f) continue;
            // Scales a 32-bit draw to the range from 0 up to 1 and then to the span: for lo 130
            // and span 50, a draw of 2147483648 gives 155. The sum is done in double and rounded
            // to float once at the end, which the exact comparison below depends on.
            float expected = static_cast<float>(row.lo + row.span * (replay.next() * (1.0 / 4294967296.0)));
            EXPECT_EQ(course.entry(i).x, expected) << i;
        }
        // If both generators give the same next value, they have made the same number of draws.
        EXPECT_EQ(random.next(), replay.next()) << "no extra draws";
    }
}

// Spot checks on the filled course, after fill(), where the next test reads the tables themselves.
TEST(Course, FixedEntriesOfTheNormalAndHardTables) {
    struct Fixed {
        int index, kind;
        float x;
    };
    // A selection of the trees with span 0, whose x does not depend on the seed.
    const Fixed normal[] = {{8, 7, 80},   {9, 7, 280},  {12, 6, 80},  {13, 6, 280}, {14, 5, 50},
                            {19, 5, 290}, {20, 4, 40},  {22, 4, 280}, {23, 4, 180}, {24, 7, 250},
                            {25, 3, 50},  {30, 3, 290}, {31, 2, 50},  {38, 2, 120}, {42, 1, 50},
                            {43, 3, 60},  {44, 2, 200}, {45, 1, 50}};
    const Fixed hard[] = {{8, 4, 80},   {9, 6, 280},  {12, 3, 80},  {13, 3, 280}, {14, 5, 50},
                          {19, 2, 290}, {20, 4, 40},  {22, 2, 280}, {25, 6, 50},  {30, 1, 290},
                          {32, 3, 90},  {37, 1, 280}, {43, 0, 60},  {44, 0, 200}, {45, 0, 50}};
    engine::Random random(5);
    PlayCourse course;
    course.fill(CourseTables::Normal(), random);
    for (const Fixed& f : normal) {
        EXPECT_EQ(course.entry(f.index).kind, f.kind) << f.index;
        EXPECT_EQ(course.entry(f.index).x, f.x) << f.index;
    }
    // Filling again replaces the previous course, so the same object serves for the second table.
    course.fill(CourseTables::Hard(), random);
    for (const Fixed& f : hard) {
        EXPECT_EQ(course.entry(f.index).kind, f.kind) << f.index;
        EXPECT_EQ(course.entry(f.index).x, f.x) << f.index;
    }
}

TEST(Course, EveryRowOfTheNormalAndHardTables) {
    // kind, lo, span (span 0: a fixed x), tree by tree.
    struct Row {
        int kind;
        float lo, span;
    };
    // Seven trees to a line, so the lines start at index 0, 7, 14 and so on, and the last tree,
    // 49, stands alone.
    const Row normal[PlayCourse::kTreeCount] = {
        {14, 130, 50}, {14, 200, 50}, {11, 130, 50}, {11, 200, 50}, {9, 130, 50}, {9, 200, 50},  {7, 130, 50},
        {7, 200, 50},  {7, 80, 0},    {7, 280, 0},   {6, 130, 100}, {6, 200, 80}, {6, 80, 0},    {6, 280, 0},
        {5, 50, 0},    {5, 50, 50},   {5, 100, 50},  {9, 100, 50},  {5, 200, 50}, {5, 290, 0},   {4, 40, 0},
        {4, 60, 50},   {4, 280, 0},   {4, 180, 0},   {7, 250, 0},   {3, 50, 0},   {3, 50, 50},   {3, 100, 50},
        {11, 100, 50}, {3, 200, 50},  {3, 290, 0},   {2, 50, 0},    {2, 90, 0},   {2, 130, 0},   {2, 170, 0},
        {2, 200, 0},   {2, 240, 0},   {2, 280, 0},   {2, 120, 0},   {5, 190, 50}, {1, 180, 50},  {1, 230, 50},
        {1, 50, 0},    {3, 60, 0},    {2, 200, 0},   {1, 50, 0},    {0, 80, 200}, {0, 80, 200},  {0, 80, 200},
        {15, 80, 200},
    };
    const Row hard[PlayCourse::kTreeCount] = {
        {6, 130, 50},  {5, 200, 50}, {4, 130, 50}, {6, 200, 50}, {5, 130, 50}, {4, 200, 50}, {6, 130, 50},
        {5, 200, 50},  {4, 80, 0},   {6, 280, 0},  {3, 130, 100}, {3, 200, 80}, {3, 80, 0},  {3, 280, 0},
        {5, 50, 0},    {5, 50, 50},  {4, 100, 50}, {4, 100, 50}, {2, 200, 50}, {2, 290, 0},  {4, 40, 0},
        {3, 60, 50},   {2, 280, 0},  {2, 180, 0},  {2, 250, 0},  {6, 50, 0},   {5, 50, 50},  {4, 100, 50},
        {3, 100, 50},  {2, 200, 50}, {1, 290, 0},  {1, 50, 0},   {3, 90, 0},   {1, 130, 0},  {3, 170, 0},
        {1, 200, 0},   {3, 240, 0},  {1, 280, 0},  {3, 120, 0},  {1, 190, 50}, {1, 180, 50}, {1, 230, 50},
        {1, 50, 0},    {0, 60, 0},   {0, 200, 0},  {0, 50, 0},   {0, 80, 200}, {0, 80, 200}, {0, 80, 200},
        {15, 80, 200},
    };
    struct Table {
        const char* name;
        const CourseTables::Rows& rows;
        const Row* expected;
    } tables[] = {{"normal", CourseTables::Normal(), normal}, {"hard", CourseTables::Hard(), hard}};
    for (const Table& t : tables) {
        for (int i = 0; i < PlayCourse::kTreeCount; ++i) {
            EXPECT_EQ(t.rows[i].kind, t.expected[i].kind) << t.name << " " << i;
            EXPECT_EQ(t.rows[i].lo, t.expected[i].lo) << t.name << " " << i;
            EXPECT_EQ(t.rows[i].span, t.expected[i].span) << t.name << " " << i;
        }
    }
    // Danger needs no written table: each tree is kind 0 with an x from 40 up to 310.
    for (int i = 0; i < PlayCourse::kTreeCount; ++i) {
        EXPECT_EQ(CourseTables::Danger()[i].kind, 0) << i;
        EXPECT_EQ(CourseTables::Danger()[i].lo, 40.0f) << i;
        EXPECT_EQ(CourseTables::Danger()[i].span, 270.0f) << i;
    }
}

// No danger tree has a fixed x, so a second game from the same generator has to move each of the
// fifty. As above, the seed keeps this from depending on luck.
TEST(Course, TwoDangerGamesDifferInEveryX) {
    engine::Random random(99);
    PlayCourse a, b;
    a.fill(CourseTables::Danger(), random);
    b.fill(CourseTables::Danger(), random);
    for (int i = 0; i < PlayCourse::kTreeCount; ++i) {
        EXPECT_EQ(a.entry(i).kind, 0);
        EXPECT_GE(a.entry(i).x, 40.0f);
        EXPECT_LT(a.entry(i).x, 310.0f);
        EXPECT_NE(a.entry(i).x, b.entry(i).x) << i;
    }
}

// Both setters ignore index 50, the first one past the end. The calls with 50 sit between the
// valid ones to show that they leave entry 49 alone, and clear() then returns it to zeros.
TEST(Course, SetTargetDataIgnoresIndexesAbove49) {
    PlayCourse course;
    course.setTargetData(49, 15, 100.0f);
    course.setTargetData(50, 3, 7.0f);
    course.setTag(50, 9);
    course.setTag(49, 154);
    EXPECT_EQ(course.entry(49).kind, 15);
    EXPECT_EQ(course.entry(49).x, 100.0f);
    EXPECT_EQ(course.entry(49).tag, 154u);
    course.clear();
    EXPECT_EQ(course.entry(49).kind, 0);
    EXPECT_EQ(course.entry(49).x, 0.0f);
    EXPECT_EQ(course.entry(49).tag, 0u);
}

// A tag is kind * 10 + n + 5 with n from 0 to 9, so kind 0 starts at 5 and kind 15 ends at 164.
// Requests for one kind get its lowest free tag.
TEST(TreePool, TagsRunFrom5To164TenPerKindLowestFirst) {
    TreePool pool;
    for (int kind = 0; kind < TreePool::kKinds; ++kind)
        for (int n = 0; n < TreePool::kPerKind; ++n)
            EXPECT_EQ(pool.getTargetTag(kind), static_cast<unsigned>(kind * 10 + n + 5));
    // The eleventh request for a kind finds its ten tags taken and gets kNoTag. It does not borrow
    // from another kind, so a caller has to check for that value.
    EXPECT_EQ(pool.getTargetTag(3), TreePool::kNoTag);
    EXPECT_EQ(pool.getTargetTag(3), 0xffffffffu);
    // Tag 38 is 3 * 10 + 3 + 5. Once released, it is the only free one of its kind and is
    // therefore handed out next.
    pool.releaseTargetTag(38);  // kind 3, n = 3
    EXPECT_FALSE(pool.isInUse(38));
    EXPECT_EQ(pool.getTargetTag(3), 38u);
    pool.reset();
    // After reset() each kind starts over at its lowest tag: 15 * 10 + 5 = 155.
    EXPECT_EQ(pool.getTargetTag(15), 155u);
}

// The index of a tag is the tag minus 5, and -1 for anything outside 5 to 164. Kinds are limited
// in the same way to 0 to 15; others get kNoTag.
TEST(TreePool, GuardsOutsideThePool) {
    struct Case {
        int tag, index;
    } cases[] = {{4, -1}, {5, 0}, {164, 159}, {165, -1}, {-1, -1}, {0, -1}};
    TreePool pool;
    for (const Case& c : cases) EXPECT_EQ(TreePool::getTargetTagIndex(c.tag), c.index) << c.tag;
    pool.releaseTargetTag(165);  // ignored, no effect on any entry
    pool.releaseTargetTag(4);
    EXPECT_EQ(pool.getTargetTag(16), TreePool::kNoTag);
    EXPECT_EQ(pool.getTargetTag(-1), TreePool::kNoTag);
}

// Plays the pool's part of a whole game. Danger is the hardest case, since its fifty trees share
// the ten tags of kind 0 and depend on each tag being freed in time.
TEST(TreePool, AWholeCourseNeverRunsOutAndKeepsAtMostThreeTreesInUse) {
    // Bringing tree i on screen frees the pool entry of tree i - 2.
    for (const ModeCase& m : kModes) {
        SCOPED_TRACE(m.name);
        engine::Random random(3);
        PlayCourse course;
        course.fill(m.rows(), random);
        TreePool pool;
        for (int i = 0; i < PlayCourse::kTreeCount; ++i) {
            // The new tag is taken before the old one is released, so for a moment three are in
            // use.
            unsigned tag = pool.getTargetTag(course.entry(i).kind);
            ASSERT_NE(tag, TreePool::kNoTag) << i;
            course.setTag(i, tag);
            // The first two trees have nothing two places behind them, so nothing is freed until i
            // is 2.
            if (i >= 2) pool.releaseTargetTag(static_cast<int>(course.entry(i - 2).tag));
            int inUse = 0;
            // isInUse() counts as 0 or 1, so the sum is the number of taken tags over the whole
            // pool.
            for (int t = TreePool::kFirstTag; t <= TreePool::kLastTag; ++t) inUse += pool.isInUse(t);
            // The tree two behind was freed: only the one stood on and the next remain taken.
            EXPECT_EQ(inUse, i == 0 ? 1 : 2) << i;
        }
    }
}

// Lists what each mode looks up: the record kinds, the continue counts, the backgrounds and the
// course. Hard and danger share their backgrounds and differ in the rest.
TEST(PlayModeInfo, WhatSetsTheThreeModesApart) {
    struct Case {
        int mode, dataKind, rankingKind, first, next;
        const char *bg, *sky;
        float bgY, skyY;
        const char* atlas;
        // Held as a function pointer, like the field it is compared with, so that the two can be
        // called and their results compared by address.
        const CourseTables::Rows& (*course)();
    } cases[] = {
        {0, 0, 0, 3, 4, "bg_game_1.png", "bg_game_0.png", 467, 216, "Image/bg_game/bg_game1@2x.plist",
         &CourseTables::Normal},
        {1, 1, 1, 2, 2, "bg_game_night_1.png", "bg_game_night_0.png", 561, 305.5,
         "Image/bg_game/bg_game2@2x.plist", &CourseTables::Hard},
        {2, 2, 2, 1, 1, "bg_game_night_1.png", "bg_game_night_0.png", 561, 305.5,
         "Image/bg_game/bg_game2@2x.plist", &CourseTables::Danger},
    };
    for (const Case& c : cases) {
        const PlayModeInfo* info = PlayModeInfo::ForMode(c.mode);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->dataKind, c.dataKind);
        EXPECT_EQ(info->rankingKind, c.rankingKind);
        EXPECT_EQ(info->continueFirst, c.first);
        EXPECT_EQ(info->continueNext, c.next);
        EXPECT_STREQ(info->bgImg, c.bg);
        EXPECT_STREQ(info->bgSkyImg, c.sky);
        EXPECT_EQ(info->bgImgPosY, c.bgY);
        EXPECT_EQ(info->bgSkyImgPosY, c.skyY);
        EXPECT_STREQ(info->bgAtlas, c.atlas);
        // Compares addresses, not contents: the mode must use the shared table itself and not a
        // copy of it.
        EXPECT_EQ(&info->course(), &c.course());
    }
    // Mode 3, which the Lv99 fixture passes as its mode, has no entry here. Code that looks up a
    // mode has to be ready for null.
    EXPECT_EQ(PlayModeInfo::ForMode(3), nullptr);
    EXPECT_EQ(PlayModeInfo::ForMode(13), nullptr);
}

}  // namespace
