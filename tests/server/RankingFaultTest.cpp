// The service killed without warning while clients submit: every submission it
// answered is in the store when it comes back, and the counts behind the ranks
// still agree with the results.

#include <string>
#include <vector>

#include "RankingServerTest.h"
#include "SubmitLoad.h"

namespace {

using RankingFaultTest = RankingServerTest;

TEST_F(RankingFaultTest, AKillUnderLoadLosesNoAnsweredSubmission) {
    constexpr int kPlayers = 24;
    RankingCalls calls = Calls();
    std::vector<std::string> players, passwords(kPlayers);
    for (int p = 0; p < kPlayers; ++p) {
        players.push_back("killed-" + std::to_string(p));
        ASSERT_TRUE(calls.Register(players[p], "k" + std::to_string(p), passwords[p]));
    }
    SubmitLoad load(players, passwords, {m_server.Port()});
    load.Start();
    ASSERT_TRUE(load.WaitForAnswers(300, 60)) << "the service did not keep up";
    m_server.Kill();
    load.Stop();

    ASSERT_TRUE(m_server.Start()) << m_server.Log();
    EXPECT_EQ(m_server.Log().find("did not match"), std::string::npos) << "counts and results disagreed";
    calls = Calls();
    std::vector<long> stored(kPlayers);
    for (int p = 0; p < kPlayers; ++p) {
        HttpProbe::_tReply own = calls.Board(RankingCalls::kOnlyRank, players[p], passwords[p], 3);
        stored[p] = own.status == 200 ? std::stol(RankingCalls::Child(own.body, "score")) : -1;
        EXPECT_GE(stored[p], load.Answered(p)) << "player " << p << " lost an answered result";
    }
    // The ranks agree with the results that are stored.
    for (int p = 0; p < kPlayers; ++p) {
        long better = 0;
        for (long s : stored) better += s > stored[p] ? 1 : 0;
        HttpProbe::_tReply own = calls.Board(RankingCalls::kOnlyRank, players[p], passwords[p], 3);
        EXPECT_EQ(RankingCalls::Child(own.body, "rank"), std::to_string(better + 1)) << "player " << p;
    }
}

}  // namespace
