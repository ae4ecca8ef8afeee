// The top-100 list, the list around the player and world ranks with ties.

#include <algorithm>
#include <string>
#include <vector>

#include "RankingServerTest.h"

namespace {

using RankingListTest = RankingServerTest;

// The test's own record of an account: the password comes from the registration, and the score is
// what the expected orders and ranks are computed from.
struct _tPlayer {
    std::string uuid;
    std::string name;
    std::string password;
    long score = 0;
};

// Registers and submits players in order: each gets name "p<i>" and scores[i].
std::vector<_tPlayer> Populate(const RankingCalls& calls, int mode, const std::vector<long>& scores) {
    // Each player submits before the next one registers, so the index in the returned vector is
    // also the order of submission, which WorldOrder relies on for ties. The checks are EXPECT
    // because fatal gtest assertions need a function returning void.
    std::vector<_tPlayer> players;
    for (size_t i = 0; i < scores.size(); ++i) {
        _tPlayer p{"player-uuid-" + std::to_string(i), "p" + std::to_string(i), "", scores[i]};
        EXPECT_TRUE(calls.Register(p.uuid, p.name, p.password));
        EXPECT_EQ(calls.Submit(p.uuid, p.password, mode, p.score).status, 200);
        players.push_back(p);
    }
    return players;
}

// The world order: better first, among equals whoever submitted first.
std::vector<_tPlayer> WorldOrder(std::vector<_tPlayer> players) {
    // stable_sort keeps equal scores in their incoming order; plain sort might swap them. Scores
    // {30, 30, 20, 40, 30, 0} come out as p3, p0, p1, p4, p2, p5.
    std::stable_sort(players.begin(), players.end(),
                     [](const _tPlayer& a, const _tPlayer& b) { return a.score > b.score; });
    return players;
}

// A rank is one more than the number of strictly better scores, so ties share a rank and the next
// one skips. With scores 40, 30, 30, 30, 20 the 30s have one better and rank 2, the 20 has four
// better and ranks 5.
long WorldRank(const std::vector<_tPlayer>& players, long score) {
    long better = 0;
    for (const auto& p : players) better += p.score > score ? 1 : 0;
    return better + 1;
}

std::vector<RankingCalls::_tItem> List(const RankingCalls& calls, const char* path, const _tPlayer& p, int mode) {
    HttpProbe::_tReply reply = calls.Board(path, p.uuid, p.password, mode);
    EXPECT_EQ(reply.status, 200) << reply.body;
    std::vector<RankingCalls::_tItem> items;
    EXPECT_TRUE(RankingCalls::Items(reply.body, items));
    return items;
}

TEST_F(RankingListTest, EqualResultsShareARank) {
    RankingCalls calls = Calls();
    std::vector<_tPlayer> players = Populate(calls, 0, {30, 30, 20, 40, 30, 0});
    const std::vector<long> expected = {2, 2, 5, 1, 2, 6};
    for (size_t i = 0; i < players.size(); ++i) {
        HttpProbe::_tReply own = calls.Board(RankingCalls::kOnlyRank, players[i].uuid, players[i].password, 0);
        EXPECT_EQ(RankingCalls::Child(own.body, "rank"), std::to_string(expected[i])) << players[i].name;
    }
    std::vector<RankingCalls::_tItem> top = List(calls, RankingCalls::kTop, players[4], 0);
    std::vector<std::string> names;
    for (const auto& item : top) names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::string>{"p3", "p0", "p1", "p4", "p2", "p5"}));
    // "me" is the zero-based place in the list, not the rank: p4 is fourth, at index 3, yet shares
    // rank 2.
    EXPECT_EQ(top[3].me, 3);
    EXPECT_EQ(top[1].rank, 2);
    EXPECT_EQ(top[3].rank, 2);
    EXPECT_EQ(top[4].rank, 5);
}

TEST_F(RankingListTest, AnImprovedResultMovesThePlayerAndItsOldCountGoes) {
    RankingCalls calls = Calls();
    std::vector<_tPlayer> players = Populate(calls, 3, {80, 70, 60});
    // Raising 80 to 90 must take the player out of the count for 80. If it stayed, 90, 80 and 70
    // would stand above 60 and the last player's rank would be 4.
    ASSERT_EQ(calls.Submit(players[0].uuid, players[0].password, 3, 90).status, 200);
    HttpProbe::_tReply own = calls.Board(RankingCalls::kOnlyRank, players[2].uuid, players[2].password, 3);
    EXPECT_EQ(RankingCalls::Child(own.body, "rank"), "3");  // 90 and 70 above; the old 80 no longer counts
    std::vector<RankingCalls::_tItem> top = List(calls, RankingCalls::kTop, players[0], 3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].name, "p0");
    EXPECT_EQ(top[0].me, 0);
}

TEST_F(RankingListTest, TopListHoldsTheFirstHundredAndMarksThePlayer) {
    RankingCalls calls = Calls();
    std::vector<long> scores;
    // 37 and 101 share no factor, so the first 101 players get each score from 0 to 100 once, in
    // mixed order, and the other 29 repeat the scores of the first 29. That gives the list ties to
    // put in order.
    for (int i = 0; i < 130; ++i) scores.push_back((i * 37) % 101);
    std::vector<_tPlayer> players = Populate(calls, 3, scores);
    std::vector<_tPlayer> world = WorldOrder(players);

    std::vector<RankingCalls::_tItem> top = List(calls, RankingCalls::kTop, world[42], 3);
    ASSERT_EQ(top.size(), 100u);
    // Ranks are expected from WorldRank and not from i + 1, since tied entries share one. Entry
    // 42, the asking player's own, is the one that carries "me".
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].name, world[i].name) << i;
        EXPECT_EQ(top[i].score, world[i].score) << i;
        EXPECT_EQ(top[i].rank, WorldRank(players, world[i].score)) << i;
        EXPECT_EQ(top[i].me, i == 42 ? 42 : -1) << i;
    }
    // A player below the first hundred is listed without "me".
    for (const auto& item : List(calls, RankingCalls::kTop, world[120], 3)) EXPECT_EQ(item.me, -1);

    // Without an account (the client then sends neither uuid nor password) the
    // same list comes, with no item marked as the player's own.
    HttpProbe::_tReply anonymous =
        calls.Post(RankingCalls::kTop, {{"kvs", "YsjgtyuT"}, {"mode", "3"}, {"reverse", "1"}});
    ASSERT_EQ(anonymous.status, 200) << anonymous.body;
    std::vector<RankingCalls::_tItem> seen;
    ASSERT_TRUE(RankingCalls::Items(anonymous.body, seen));
    ASSERT_EQ(seen.size(), top.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].name, top[i].name) << i;
        EXPECT_EQ(seen[i].rank, top[i].rank) << i;
        EXPECT_EQ(seen[i].me, -1) << i;
    }
    // The list around the player has no such form.
    EXPECT_EQ(calls.Post(RankingCalls::kAround, {{"kvs", "YsjgtyuT"}, {"mode", "3"}, {"reverse", "1"}}).status, 401);
}

TEST_F(RankingListTest, ListAroundThePlayerIsCentredAndClampedAtBothEnds) {
    RankingCalls calls = Calls();
    std::vector<long> scores;
    // The 160 players spread evenly over 51 scores, so each score is held by three or four of
    // them.
    for (int i = 0; i < 160; ++i) scores.push_back((i * 53) % 51);  // many ties
    std::vector<_tPlayer> players = Populate(calls, 1, scores);
    std::vector<_tPlayer> world = WorldOrder(players);
    struct Case {
        size_t position;   // the player's place in the world order
        size_t first;      // the world position of the list's first entry
        int me;
    };
    // The first entry is position - 49, held between 0 and 160 - 100 = 60, and "me" is position -
    // first. Position 80 starts at 31 with "me" 49; position 110 would start at 61, is held at 60
    // and gets 50.
    const std::vector<Case> cases = {
        {0, 0, 0}, {10, 0, 10}, {49, 0, 49}, {80, 31, 49}, {110, 60, 50}, {159, 60, 99},
    };
    for (const Case& c : cases) {
        std::vector<RankingCalls::_tItem> around = List(calls, RankingCalls::kAround, world[c.position], 1);
        ASSERT_EQ(around.size(), 100u) << c.position;
        for (size_t i = 0; i < around.size(); ++i) {
            const _tPlayer& expected = world[c.first + i];
            EXPECT_EQ(around[i].name, expected.name) << c.position << " entry " << i;
            EXPECT_EQ(around[i].rank, WorldRank(players, expected.score)) << c.position << " entry " << i;
            EXPECT_EQ(around[i].me, static_cast<int>(i) == c.me ? c.me : -1) << c.position << " entry " << i;
        }
    }
}

TEST_F(RankingListTest, WithoutReverseLowerResultsRankFirst) {
    RankingCalls calls = Calls();
    // Populate has no argument for the direction, so the players are entered here, with Submit's
    // last argument false.
    std::vector<_tPlayer> players;
    const std::vector<long> scores = {12, 3, 7, 3};
    for (size_t i = 0; i < scores.size(); ++i) {
        _tPlayer p{"lower-uuid-" + std::to_string(i), "l" + std::to_string(i), "", scores[i]};
        ASSERT_TRUE(calls.Register(p.uuid, p.name, p.password));
        ASSERT_EQ(calls.Submit(p.uuid, p.password, 0, p.score, false).status, 200);
        players.push_back(p);
    }
    // No "reverse" field is sent, which selects the ranking where lower is better. The two 3s
    // share rank 1, the 7 has two better results and ranks 3, the 12 ranks 4.
    HttpProbe::_tReply reply = calls.Post(RankingCalls::kTop, {{"kvs", "YsjgtyuT"},
                                                               {"uuid", players[2].uuid},
                                                               {"password", players[2].password},
                                                               {"mode", "0"}});
    std::vector<RankingCalls::_tItem> top;
    ASSERT_TRUE(RankingCalls::Items(reply.body, top));
    ASSERT_EQ(top.size(), 4u);
    const std::vector<std::string> names = {"l1", "l3", "l2", "l0"};
    const std::vector<long> ranks = {1, 1, 3, 4};
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].name, names[i]) << i;
        EXPECT_EQ(top[i].rank, ranks[i]) << i;
    }
    EXPECT_EQ(top[2].me, 2);
    // The same mode with reverse=1 is another ranking, still empty.
    EXPECT_EQ(calls.Board(RankingCalls::kOnlyRank, players[2].uuid, players[2].password, 0).status, 400);
}

TEST_F(RankingListTest, ShortRankingsListEveryone) {
    RankingCalls calls = Calls();
    std::vector<_tPlayer> players = Populate(calls, 2, {5, 9, 7});
    std::vector<RankingCalls::_tItem> around = List(calls, RankingCalls::kAround, players[0], 2);
    ASSERT_EQ(around.size(), 3u);
    // With three results the window covers the whole ranking, in the order 9, 7, 5; p0 is last, at
    // index 2 with rank 3.
    EXPECT_EQ(around[2].name, "p0");
    EXPECT_EQ(around[2].me, 2);
    EXPECT_EQ(around[2].rank, 3);

    // A player without a result in the ranking: the top list has no "me", the
    // list around the player and the own rank have nothing to centre on.
    _tPlayer newcomer{"newcomer-uuid", "new", "", 0};
    ASSERT_TRUE(calls.Register(newcomer.uuid, newcomer.name, newcomer.password));
    for (const auto& item : List(calls, RankingCalls::kTop, newcomer, 2)) EXPECT_EQ(item.me, -1);
    EXPECT_EQ(calls.Board(RankingCalls::kAround, newcomer.uuid, newcomer.password, 2).status, 400);
    EXPECT_EQ(calls.Board(RankingCalls::kOnlyRank, newcomer.uuid, newcomer.password, 2).status, 400);
    // An empty ranking answers an empty list.
    HttpProbe::_tReply empty = calls.Board(RankingCalls::kTop, newcomer.uuid, newcomer.password, 0);
    // Nobody has submitted in mode 0 here. An empty top list is a valid answer with 200, unlike
    // the own rank and the list around the player, which need a result of that player.
    EXPECT_EQ(empty.status, 200);
    std::vector<RankingCalls::_tItem> none;
    EXPECT_TRUE(RankingCalls::Items(empty.body, none));
    EXPECT_TRUE(none.empty());
}

}  // namespace
