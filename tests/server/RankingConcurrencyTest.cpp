// Many clients submitting at once: every accepted result is kept, the counts
// behind the ranks stay exact, and they still agree with the results after a
// restart.

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "RankingServerTest.h"

namespace {

// The service's own lines of its log (not the request lines).
std::string ServiceMessages(const std::string& log) {
    std::string messages;
    size_t at = 0;
    while ((at = log.find("treeline-ranking: ", at)) != std::string::npos) {
        size_t end = log.find('\n', at);
        messages += log.substr(at, end - at) + "\n";
        at = end;
    }
    return messages;
}

TEST(RankingConcurrencyTest, SimultaneousSubmissionsKeepRanksExact) {
    RankingServerProcess server;
    ASSERT_TRUE(server.Start({"--threads", "4"})) << server.Log();
    RankingCalls calls(server.Port(), SubmitKey::Offset());
    constexpr int kPlayers = 24;
    constexpr int kRounds = 12;
    std::vector<std::string> passwords(kPlayers);
    for (int p = 0; p < kPlayers; ++p) {
        ASSERT_TRUE(calls.Register("busy-" + std::to_string(p), "b" + std::to_string(p), passwords[p]));
    }
    // Each player submits from two clients at once, in an order that goes up
    // and down, so that the same player's writes meet in one batch.
    auto score = [](int p, int round, int client) { return ((p * 7 + round * 13 + client * 29) % 51); };
    std::atomic<int> refused{0};
    std::vector<std::thread> clients;
    for (int client = 0; client < 2; ++client) {
        for (int p = 0; p < kPlayers; ++p) {
            clients.emplace_back([&, client, p] {
                for (int round = 0; round < kRounds; ++round) {
                    if (calls.Submit("busy-" + std::to_string(p), passwords[p], 2, score(p, round, client)).status !=
                        200) {
                        ++refused;
                    }
                }
            });
        }
    }
    for (auto& c : clients) c.join();
    EXPECT_EQ(refused.load(), 0) << ServiceMessages(server.Log());

    std::vector<long> best(kPlayers, -1);
    for (int p = 0; p < kPlayers; ++p) {
        for (int client = 0; client < 2; ++client) {
            for (int round = 0; round < kRounds; ++round) best[p] = std::max<long>(best[p], score(p, round, client));
        }
    }
    auto expectedRank = [&](long s) {
        long better = 0;
        for (long b : best) better += b > s ? 1 : 0;
        return better + 1;
    };
    auto check = [&](const char* when) {
        for (int p = 0; p < kPlayers; ++p) {
            HttpProbe::_tReply own = calls.Board(RankingCalls::kOnlyRank, "busy-" + std::to_string(p), passwords[p], 2);
            EXPECT_EQ(RankingCalls::Child(own.body, "score"), std::to_string(best[p])) << when << " player " << p;
            EXPECT_EQ(RankingCalls::Child(own.body, "rank"), std::to_string(expectedRank(best[p])))
                << when << " player " << p;
        }
        std::vector<RankingCalls::_tItem> top;
        EXPECT_TRUE(RankingCalls::Items(calls.Board(RankingCalls::kTop, "busy-0", passwords[0], 2).body, top));
        EXPECT_EQ(top.size(), static_cast<size_t>(kPlayers)) << when;
    };
    check("before restart");
    ASSERT_TRUE(server.Stop()) << server.Log();
    ASSERT_TRUE(server.Start({"--threads", "4"})) << server.Log();
    calls = RankingCalls(server.Port(), SubmitKey::Offset());
    check("after restart");
    EXPECT_EQ(server.Log().find("did not match"), std::string::npos) << "counts and results disagreed on disk";
    EXPECT_TRUE(server.Stop()) << server.Log();
}

}  // namespace
