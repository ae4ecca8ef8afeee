// The local list of the 20 best results: the ordering, the new-record rule and the
// round trip through the player record's lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BestScoreList.h"
#include "engine/base/Log.h"

namespace {

// The stored list of a fresh install: twenty positions, each zero.
std::vector<int> Zeros() { return std::vector<int>(20, 0); }

// The comparison is reversed against the usual order: the higher score gives -1 and so comes
// first. Equal scores give 0, whatever their keys.
TEST(BestScoreList, CompOrdersBestFirst) {
    // The last row sets the lowest int against the highest, where comparing by subtraction would
    // overflow. The lowest is written as -2147483647 - 1 because 2147483648 does not fit an int.
    struct Case {
        int a, b, expected;
    } cases[] = {{5, 3, -1}, {3, 5, 1}, {4, 4, 0}, {0, -1, -1}, {-2147483647 - 1, 2147483647, 1}};
    for (const Case& c : cases) {
        BestScoreList::_tBestScore a{c.a, "a"}, b{c.b, "b"};
        EXPECT_EQ(comp(&a, &b), c.expected) << c.a << " vs " << c.b;
    }
    // Sorting by it puts the best first.
    std::vector<BestScoreList::_tBestScore> list = {{3, ""}, {9, ""}, {1, ""}, {9, ""}, {4, ""}};
    // Testing for < 0 makes equal entries compare false both ways, as std::sort requires.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return comp(&a, &b) < 0; });
    const int sorted[] = {9, 9, 4, 3, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list[i].m_score, sorted[i]);
}

// A result is a new record only when it is strictly above the best so far, so a 0 on a fresh
// install and a repeat of the best are not.
TEST(BestScoreList, NewRecordRule) {
    struct Case {
        const char* name;
        std::vector<int> stored;
        int score;
        bool newRecord;
        int bestAfter;
    } cases[] = {
        {"fresh install, score 0", Zeros(), 0, false, 0},
        {"fresh install, score 1", Zeros(), 1, true, 1},
        {"equal to the best", {5, 3, 1}, 5, false, 5},
        {"above the best", {5, 3, 1}, 6, true, 6},
        {"below the best", {5, 3, 1}, 4, false, 5},
    };
    for (const Case& c : cases) {
        BestScoreList list;
        // The stored lists may be shorter than twenty and the keys may be missing.
        list.load(c.stored, {});
        EXPECT_EQ(list.record(c.score, "k"), c.newRecord) << c.name;
        EXPECT_EQ(list.best(), c.bestAfter) << c.name;
    }
}

TEST(BestScoreList, TheResultReplacesTheLowestAndKeepsItsKey) {
    std::vector<int> scores;
    std::vector<std::string> keys;
    for (int i = 0; i < 20; ++i) {
        scores.push_back(40 - i);  // 40 ... 21
        keys.push_back("key" + std::to_string(40 - i));
    }
    BestScoreList list;
    list.load(scores, keys);
    // Although 30 is no new record, it still enters the list: it takes the place of 21, the
    // lowest, and is then sorted in. The 30 already listed stays at index 10, the new one lands at
    // 11, and 29 to 22 each move down one place.
    EXPECT_FALSE(list.record(30, "new30"));
    std::vector<int> outScores;
    std::vector<std::string> outKeys;
    list.store(outScores, outKeys);
    ASSERT_EQ(outScores.size(), 20u);
    for (int i = 0; i < 19; ++i) EXPECT_GE(outScores[i], outScores[i + 1]);
    // 21 dropped out; 30 appears twice, the listed one first; every key still matches its score.
    EXPECT_EQ(outScores[19], 22);
    EXPECT_EQ(outScores[10], 30);
    EXPECT_EQ(outKeys[10], "key30");
    EXPECT_EQ(outScores[11], 30);
    EXPECT_EQ(outKeys[11], "new30");
    for (int i = 0; i < 20; ++i)
        if (outKeys[i] != "new30") {
            EXPECT_EQ(outKeys[i], "key" + std::to_string(outScores[i]));
        }

    // A score below every listed one replaces the lowest.
    EXPECT_FALSE(list.record(1, "one"));
    list.store(outScores, outKeys);
    EXPECT_EQ(outScores[19], 1);
    EXPECT_EQ(outKeys[19], "one");
}

TEST(BestScoreList, RecordingLogsTheListBeforeAndAfterTheSort) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it must not outlive this test.
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    BestScoreList list;
    list.load({8, 5, 2}, {});
    list.record(6, "k");
    // Taken off before the first ASSERT, which could leave the test early and leave the sink
    // pointing at a vector that is gone.
    engine::setLogSink(nullptr);
    // Twenty lines before the sort and twenty after it.
    ASSERT_EQ(lines.size(), 40u);
    // Before: the result in place of the last entry; after: best first.
    const int before[] = {8, 5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6};
    const int after[] = {8, 6, 5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(lines[i], "id:" + std::to_string(i) + " [" + std::to_string(before[i]) + "]");
        EXPECT_EQ(lines[20 + i], "id:" + std::to_string(i) + " [" + std::to_string(after[i]) + "]");
    }
}

// Missing scores load as 0 and missing keys as empty. Storing writes the first twenty positions:
// the 22 scores keep their last two nines, and the three keys grow to twenty.
TEST(BestScoreList, LoadPadsShortListsAndStoreKeepsExtraPositions) {
    BestScoreList list;
    list.load({7, 2}, {"a"});
    EXPECT_EQ(list.entry(0).m_score, 7);
    EXPECT_EQ(list.entry(0).m_key, "a");
    EXPECT_EQ(list.entry(1).m_key, "");
    EXPECT_EQ(list.entry(19).m_score, 0);
    std::vector<int> scores(22, 9);
    std::vector<std::string> keys(3, "x");
    list.store(scores, keys);
    EXPECT_EQ(scores.size(), 22u);
    EXPECT_EQ(scores[0], 7);
    EXPECT_EQ(scores[19], 0);
    EXPECT_EQ(scores[20], 9);
    EXPECT_EQ(keys.size(), 20u);
    EXPECT_EQ(keys[0], "a");
}

}  // namespace
