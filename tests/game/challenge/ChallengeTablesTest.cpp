// The challenge tables (rank classes, opponent cells, nicknames), the figures of
// a match that follow from them, and the opponent draw measured against the
// tables over many seeded draws.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "ChallengeCourses.h"
#include "ChallengeRules.h"
#include "ClassData.h"
#include "CpuData.h"
#include "NameData.h"
#include "engine/base/Random.h"

namespace {

// Characters (code points) of a UTF-8 text; -1 when it is not well-formed.
int CodePoints(const std::string& text) {
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > text.size()) return -1;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return -1;
        i += len;
        ++count;
    }
    return count;
}

TEST(ClassData, ClassOfPoints) {
    const ClassData* classes = ClassData::getInstance();
    struct Case {
        int points, index;
    } cases[] = {{-5, 0},   {0, 0},    {9, 0},    {10, 1},   {499, 49},   {500, 50},    {509, 50},
                 {510, 51}, {579, 57}, {580, 58}, {581, 58}, {10000, 58}, {INT_MIN, 0}, {INT_MAX, 58}};
    for (const Case& c : cases) EXPECT_EQ(classes->GetClass(c.points), c.index) << c.points;
    EXPECT_FALSE(classes->IsMaxClass(579));
    EXPECT_TRUE(classes->IsMaxClass(580));
    EXPECT_TRUE(classes->IsMaxClass(10000));
}

TEST(ClassData, RowsOfTheTable) {
    const ClassData* classes = ClassData::getInstance();
    struct Row {
        unsigned int index;
        int minPoint, gainLimit, badge;
        const char* name;
    } rows[] = {
        {0, 0, 50, 1, "ビギナー１０級"},    {9, 90, 50, 1, "ビギナー１級"},
        {10, 100, 50, 1, "ブロンズ１０級"}, {25, 250, 50, 1, "シルバー５級"},
        {38, 380, 50, 1, "ゴールド２級"},   {49, 490, 50, 1, "プラチナ１級"},
        {50, 500, 3, 2, "ルビー"},          {51, 510, 3, 2, "エメラルド"},
        {52, 520, 3, 2, "サファイア"},      {53, 530, 2, 2, "ダイアモンド"},
        {54, 540, 2, 3, "ユニコーン"},      {55, 550, 2, 3, "ペガサス"},
        {56, 560, 1, 3, "フェニックス"},    {57, 570, 1, 4, "神"},
        {58, 580, 1, 5, "極めし者"},        {200, 580, 1, 5, "極めし者"},
        {UINT_MAX, 580, 1, 5, "極めし者"},
    };
    for (const Row& r : rows) {
        const ClassInfo info = classes->GetClassInfo(r.index);
        EXPECT_EQ(info.m_minPoint, r.minPoint) << r.index;
        EXPECT_EQ(info.m_gainLimit, r.gainLimit) << r.index;
        EXPECT_EQ(info.m_badge, r.badge) << r.index;
        EXPECT_EQ(info.m_name, r.name) << r.index;
    }
    // Every class begins 10 points after the one before, and every name is distinct.
    std::set<std::string> names;
    for (unsigned int i = 0; i < ClassData::kClassCount; ++i) {
        const ClassInfo info = classes->GetClassInfo(i);
        EXPECT_EQ(info.m_minPoint, static_cast<int>(10 * i)) << i;
        EXPECT_EQ(classes->GetClass(info.m_minPoint), static_cast<int>(i));
        names.insert(info.m_name);
    }
    EXPECT_EQ(names.size(), ClassData::kClassCount);
}

TEST(ClassData, PointsAWonMatchAdds) {
    const ClassData* classes = ClassData::getInstance();
    struct Case {
        int points, gain, added;
    } cases[] = {
        {0, 80, 50},                                                // the gain limit of the first class
        {0, 20, 20},      {485, 50, 15},                            // lands on the first named class
        {495, 10, 5},     {495, 3, 3},                              // stays below it
        {495, 65, 5},     {503, 20, 3},                             // the gain limit of the first named class
        {508, 3, 2},                                                // stops at the next named class
        {575, 1, 1},      {575, 2, 1},   {579, 1, 1}, {100, 0, 1},  // at least one
        {-20, 5, 5},       // damaged points below 0 stay in the first class
        {INT_MAX, 50, 1},  // no overflow at the top
    };
    for (const Case& c : cases)
        EXPECT_EQ(classes->GetStar(c.points, c.gain), c.added) << c.points << " +" << c.gain;
}

TEST(CpuData, CellsAndClamping) {
    const CpuData* cpu = CpuData::getInstance();
    struct Case {
        unsigned int row, type;
        int base, spread;
    } cases[] = {
        {0, 0, 5, 3},    {3, 9, 5, 3},   {9, 1, 2, 1},    {10, 2, 3, 1},   {19, 3, 10, 5},
        {20, 3, 14, 4},  {35, 1, 8, 5},  {49, 0, 25, 15}, {50, 2, 20, 10}, {51, 3, 29, 20},
        {53, 0, 40, 20}, {56, 1, 36, 8}, {57, 2, 45, 10}, {58, 3, 50, 8},  {999, 999, 50, 8},
    };
    for (const Case& c : cases) {
        const CpuInfo cell = cpu->GetInfo(c.row, c.type);
        EXPECT_EQ(cell.m_base, c.base) << c.row << "/" << c.type;
        EXPECT_EQ(cell.m_spread, c.spread) << c.row << "/" << c.type;
    }
    // Every base exceeds its spread, so no opponent scores below 0.
    for (unsigned int row = 0; row < ClassData::kClassCount; ++row)
        for (unsigned int type = 0; type < CpuData::kTypeCount; ++type)
            EXPECT_GT(cpu->GetInfo(row, type).m_base, cpu->GetInfo(row, type).m_spread) << row << "/" << type;
}

TEST(NameData, NicknamesAreShortAndClamped) {
    const NameData* names = NameData::getInstance();
    std::map<std::string, int> counts;
    for (unsigned int i = 0; i < NameData::kNameCount; ++i) {
        const std::string name = names->GetName(i);
        const int length = CodePoints(name);
        EXPECT_GE(length, 1) << i;
        EXPECT_LE(length, 8) << i << " " << name;
        counts[name] += 1;
    }
    int repeated = 0;
    for (const auto& [name, count] : counts) {
        EXPECT_LE(count, 2) << name;
        if (count == 2) ++repeated;
    }
    EXPECT_EQ(repeated, 2);
    EXPECT_EQ(names->GetName(1000), names->GetName(512));
}

TEST(ChallengeRules, FiguresOfAMatch) {
    struct Gain {
        int player, opponent, raw;
    } gains[] = {{12, 12, 0}, {3, 5, 0},   {3, 2, 2},   {10, 5, 10}, {10, 4, 20}, {11, 4, 22},
                 {12, 4, 26}, {14, 4, 30}, {15, 4, 37}, {30, 5, 65}, {50, 0, 115}};
    for (const Gain& g : gains)
        EXPECT_EQ(ChallengeRules::RawGain(g.player, g.opponent), g.raw) << g.player << " vs " << g.opponent;

    struct Type {
        double r;
        int type;
    } types[] = {{0.0, 0}, {0.2499, 0}, {0.25, 1}, {0.4999, 1},
                 {0.5, 2}, {0.7499, 2}, {0.75, 3}, {0.9999, 3}};
    for (const Type& t : types) EXPECT_EQ(ChallengeRules::OpponentType(t.r), t.type) << t.r;

    // Damaged stored points are clamped into the tables' range.
    struct Read {
        int stored, read;
    } reads[] = {{-1, 0}, {INT_MIN, 0}, {0, 0}, {345, 345}, {580, 580}, {581, 580}, {INT_MAX, 580}};
    for (const Read& r : reads) EXPECT_EQ(ChallengeRules::ReadPoints(r.stored), r.read) << r.stored;

    // An opponent type outside 0 ... 3 plays in spring.
    struct Season {
        int type, season;
    } seasons[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}, {INT_MAX, 0}};
    for (const Season& s : seasons) EXPECT_EQ(ChallengeRules::Season(s.type), s.season) << s.type;

    EXPECT_EQ(ChallengeRules::OpponentNameIndex(0.0), 0u);
    EXPECT_EQ(ChallengeRules::OpponentNameIndex(0.999999999), 512u);
    EXPECT_EQ(ChallengeRules::OpponentScore({5, 3}, 0.0), 5);
    EXPECT_EQ(ChallengeRules::OpponentScore({5, 3}, 0.99), 2);
}

// Frequencies of many seeded draws against the distribution that follows from
// the tables. A uniform r in [0, 1) gives trunc(base - r * spread) = base - k with
// probability 1 / spread for k = 1 ... spread (base itself only for r = 0).
// Tolerance: every bin within 5 standard deviations of its expected count
// (sqrt(N p (1 - p))), plus one draw.
void ExpectFrequencies(const std::map<int, int>& seen, const std::map<int, double>& expected, int draws,
                       const std::string& what) {
    double total = 0.0;
    for (const auto& [value, p] : expected) {
        total += p;
        auto it = seen.find(value);
        const double count = it == seen.end() ? 0.0 : it->second;
        const double mean = p * draws;
        const double tolerance = 5.0 * std::sqrt(draws * p * (1.0 - p)) + 1.0;
        EXPECT_NEAR(count, mean, tolerance) << what << ": value " << value;
    }
    EXPECT_NEAR(total, 1.0, 1e-9) << what;
    for (const auto& [value, count] : seen)
        EXPECT_TRUE(expected.count(value)) << what << ": value " << value << " drawn " << count << " times";
}

TEST(ChallengeDraw, OpponentTypeAndScoreFollowTheTable) {
    // (base, spread) by type, as the table gives them for the opponent's class.
    struct Cells {
        int opponentPoints;
        int cell[4][2];
    } classes[] = {
        {0, {{5, 3}, {2, 1}, {2, 1}, {5, 3}}},            // a beginner
        {275, {{15, 5}, {5, 3}, {4, 2}, {14, 4}}},        // silver
        {503, {{30, 20}, {15, 10}, {20, 10}, {25, 15}}},  // ruby
        {588, {{50, 5}, {50, 10}, {50, 10}, {50, 8}}},    // the top class
    };
    constexpr int kDraws = 200000;
    for (const Cells& c : classes) {
        engine::Random random(20261224u + static_cast<uint32_t>(c.opponentPoints));
        std::map<int, int> types, pairs;  // pairs: type * 1000 + score
        for (int i = 0; i < kDraws; ++i) {
            const ChallengeRules::_tOpponentDraw draw =
                ChallengeRules::DrawOpponent(c.opponentPoints, random);
            types[draw.type] += 1;
            pairs[draw.type * 1000 + draw.score] += 1;
        }
        std::map<int, double> expectedTypes, expectedPairs;
        for (int type = 0; type < 4; ++type) {
            expectedTypes[type] = 0.25;
            const int base = c.cell[type][0], spread = c.cell[type][1];
            for (int k = 1; k <= spread; ++k) expectedPairs[type * 1000 + base - k] += 0.25 / spread;
        }
        const std::string what = "opponent points " + std::to_string(c.opponentPoints);
        ExpectFrequencies(types, expectedTypes, kDraws, what + ", type");
        ExpectFrequencies(pairs, expectedPairs, kDraws, what + ", type and score");
    }
}

TEST(ChallengeDraw, OpponentPointsAndNameFollowTheRule) {
    constexpr int kDraws = 200000;
    struct Case {
        int playerPoints;
        std::map<int, double> expected;
    } cases[] = {
        // r * 20 - 10 truncated: -10 ... -1 and (-1, 1) all give 0 (11 of 20), then 1 ... 9.
        {0,
         {{0, 11.0 / 20},
          {1, 0.05},
          {2, 0.05},
          {3, 0.05},
          {4, 0.05},
          {5, 0.05},
          {6, 0.05},
          {7, 0.05},
          {8, 0.05},
          {9, 0.05}}},
        {100, {}},
        {7000, {}},  // damaged: read as 580
    };
    for (int v = 90; v <= 109; ++v) cases[1].expected[v] = 0.05;
    for (int v = 570; v <= 589; ++v) cases[2].expected[v] = 0.05;
    for (Case& c : cases) {
        engine::Random random(77u + static_cast<uint32_t>(c.playerPoints));
        std::map<int, int> seen;
        for (int i = 0; i < kDraws; ++i)
            seen[ChallengeRules::DrawOpponentPoints(c.playerPoints, random)] += 1;
        ExpectFrequencies(seen, c.expected, kDraws, "player points " + std::to_string(c.playerPoints));
    }

    // Each of the 513 nicknames with probability 1/513.
    engine::Random random(513u);
    std::map<int, int> seen;
    std::map<int, double> expected;
    for (unsigned int i = 0; i < NameData::kNameCount; ++i)
        expected[static_cast<int>(i)] = 1.0 / NameData::kNameCount;
    const int draws = 513 * 400;
    for (int i = 0; i < draws; ++i)
        seen[static_cast<int>(ChallengeRules::DrawOpponentNameIndex(random))] += 1;
    ExpectFrequencies(seen, expected, draws, "nickname index");
}

TEST(ChallengeCourses, SpotRowsOfEachSeasonHoldTheirTreeAndPlace) {
    const struct {
        int season, tree;  // tree 1 ... 50
        int kind;
        float lo, span;  // a fixed x has span 0
    } rows[] = {
        {0, 1, 9, 130, 50},  {0, 9, 6, 80, 0},    {0, 29, 11, 100, 50}, {0, 44, 3, 60, 0},   {0, 50, 15, 80, 200},
        {1, 1, 4, 130, 50},  {1, 11, 3, 130, 100}, {1, 40, 0, 190, 50},  {1, 50, 15, 80, 200},
        {2, 2, 5, 200, 50},  {2, 26, 6, 50, 0},    {2, 33, 3, 90, 0},    {2, 44, 0, 60, 0},
        {3, 1, 9, 230, 50},  {3, 10, 7, 70, 50},   {3, 37, 2, 50, 50},   {3, 43, 4, 50, 50},  {3, 50, 15, 80, 200},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "season " << r.season << " tree " << r.tree);
        const auto& row = ChallengeCourses::ForSeason(r.season)[static_cast<size_t>(r.tree - 1)];
        EXPECT_EQ(row.kind, r.kind);
        EXPECT_EQ(row.lo, r.lo);
        EXPECT_EQ(row.span, r.span);
    }
    // Any season but the four is spring.
    EXPECT_EQ(&ChallengeCourses::ForSeason(4), &ChallengeCourses::ForSeason(0));
    EXPECT_EQ(&ChallengeCourses::ForSeason(-1), &ChallengeCourses::ForSeason(0));
}

}  // namespace
