// Verified scores end to end, headless: autoplay games of the ranked modes against
// our own ranking service on loopback take the seed tickets it hands out, submit
// their bests, and send the bests' proofs, which the service replays. The
// service's clock of seeds is moved on by the test after each ticket was fetched,
// by more than a game takes: the headless games run far faster than real time, and
// the service compares a record's frame times with the time since its seed was issued.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AutoplaySession.h"
#include "BestPlayRecord.h"
#include "DataRankingManager.h"
#include "PlayProofSender.h"
#include "PlayRecord.h"
#include "ProgramRun.h"
#include "RankingServiceProcess.h"
#include "TrindleNetDispatcher.h"
#include "TrindleNetInterfaceEngine.h"
#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;
constexpr long long kGameAllowanceMs = 3600LL * 1000;  // more than any autoplay game lasts

class VerifiedPlay : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("treeline-verified-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
    }
    void TearDown() override {
        m_session.reset();
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    AutoplayOptions Options(const std::string& url, const std::string& folder, int mode, int missAt) const {
        AutoplayOptions options;
        options.headless = true;
        options.rankingUrl = url;
        options.name = "Proofs";
        options.dataDir = (m_dir / folder).string();
        options.mode = mode;
        options.missAt = missAt;
        return options;
    }

    // One game: the session (its ticket fetched), the seed clock moved on by advanceMs, the game
    // played to its result panel and its proof's answer.
    AutoplaySession& Play(const AutoplayOptions& options, RankingServiceProcess* clock, long long advanceMs) {
        m_session.reset();
        m_session = std::make_unique<AutoplaySession>(options);
        if (clock) {
            EXPECT_TRUE(clock->AdvanceSeedClock(advanceMs));
        }
        EXPECT_TRUE(m_session->run()) << "the game did not reach its result panel";
        return *m_session;
    }

    // The kept best of a kind and whether it still holds a ticket.
    static bool KeptTicket(int kind, int& score, PlayTicket& ticket) {
        PlayRecord record;
        bool hasTicket = false;
        if (!BestPlayRecord::Load(kind, score, record, ticket, hasTicket)) return false;
        return hasTicket;
    }

    fs::path m_dir;
    std::unique_ptr<AutoplaySession> m_session;
};

// 200 games, 50 in each ranked mode, each a new best of its player (a planned miss one tree
// later every game, the last one crossing the whole course): all verified by the service.
TEST_F(VerifiedPlay, TwoHundredSeededAutoplayGamesOfTheRankedModesAllVerify) {
    RankingServiceProcess service(TREELINE_RANKING_SERVER, RankingServiceProcess::WithSeedClock());
    ASSERT_TRUE(service.IsRunning());
    int verified = 0;
    for (int mode = 0; mode < 4; ++mode) {
        for (int game = 1; game <= 50; ++game) {
            // Trees crossed: game (the Lv99 board shows the level to come, one above).
            int missAt = mode == 3 ? game + 1 : game;
            if (mode != 3 && game == 50) missAt = -1;
            AutoplaySession& s = Play(Options(service.BaseUrl(), "mode" + std::to_string(mode), mode, missAt),
                                      &service, kGameAllowanceMs);
            const AutoPlayer::_tResult& result = s.player().result();
            ASSERT_TRUE(result.newRecord) << "mode " << mode << " game " << game << ": " << s.resultLine();
            ASSERT_EQ(result.score, game) << "mode " << mode;
            EXPECT_EQ(s.proofLine(), "play proof: verified") << "mode " << mode << " game " << game;
            if (s.proofLine() == "play proof: verified") ++verified;
            // The ticket is given up once proved.
            int score = 0;
            PlayTicket ticket;
            EXPECT_FALSE(KeptTicket(mode, score, ticket)) << "mode " << mode << " game " << game;
        }
    }
    EXPECT_EQ(verified, 200);
}

// Offline, and against a service without verified scores (it answers 404): the game plays and
// is kept as always, with no ticket and no proof; the result line is today's.
TEST_F(VerifiedPlay, OfflineOrWithoutTheServicesEndpointsAGamePlaysUnverifiedAsBefore) {
    RankingServiceProcess plain(TREELINE_RANKING_SERVER, {"--replay-workers", "0"});
    ASSERT_TRUE(plain.IsRunning());
    struct Case {
        const char* what;
        bool offline;
        std::string url;
        const char* line;
    } cases[] = {
        {"offline", true, "", "result: mode=0 score=4 best=4 new_record=1 saved=1"},
        {"no endpoints", false, plain.BaseUrl(), "result: mode=0 score=4 best=4 new_record=1 saved=1"},
    };
    for (const Case& c : cases) {
        AutoplayOptions options = Options(c.url, c.what, 0, 4);
        options.offline = c.offline;
        AutoplaySession& s = Play(options, nullptr, 0);
        EXPECT_EQ(s.resultLine(), c.line) << c.what;
        EXPECT_EQ(s.proofLine(), "") << c.what;
        int score = 0;
        PlayTicket ticket;
        EXPECT_FALSE(KeptTicket(0, score, ticket)) << c.what;
        PlayRecord record;
        EXPECT_TRUE(BestPlayRecord::Load(0, score, record)) << c.what << ": the best's record is kept";
        EXPECT_EQ(score, 4) << c.what;
        if (!c.offline) {
            // Accepted by the ranking as always.
            EXPECT_EQ(
                DataRankingManager::getInstance()->getData(DataRankingManager::KIND_NORMAL).m_submitPending,
                0);
        }
    }
}

// A proof the service refuses gives its ticket up: it is not sent again. Here the seed clock
// is not moved on, so a game of many seconds' frames proves itself within a second.
TEST_F(VerifiedPlay, ARefusedProofIsLoggedWithItsReasonAndNotSentAgain) {
    RankingServiceProcess service(TREELINE_RANKING_SERVER, RankingServiceProcess::WithSeedClock());
    ASSERT_TRUE(service.IsRunning());
    std::vector<std::string> lines;
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    AutoplaySession& s = Play(Options(service.BaseUrl(), "refused", 1, 6), &service, 0);
    engine::setLogSink(nullptr);
    EXPECT_EQ(s.player().result().score, 6);
    EXPECT_EQ(s.proofLine(), "play proof refused: implausible times");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("play proof refused: implausible times") != std::string::npos;
                            }),
              1);
    int score = 0;
    PlayTicket ticket;
    EXPECT_FALSE(KeptTicket(1, score, ticket));
    // The next submission round finds nothing to send.
    PlayProofSender::getInstance()->AfterSubmission(1);
    EXPECT_FALSE(PlayProofSender::getInstance()->IsSending());
}

// A best whose submission failed keeps its record and ticket across a restart; the next
// launch's pending submission sends it, and its proof goes right after.
TEST_F(VerifiedPlay, TheKeptBestWithItsTicketSurvivesARestartAndItsProofGoesWithThePendingSubmission) {
    RankingServiceProcess service(TREELINE_RANKING_SERVER, RankingServiceProcess::WithSeedClock());
    ASSERT_TRUE(service.IsRunning());
    std::string stopped;
    {
        RankingServiceProcess gone(TREELINE_RANKING_SERVER);
        ASSERT_TRUE(gone.IsRunning());
        stopped = gone.BaseUrl();
    }  // its port now refuses connections
    const AutoplayOptions options = Options(service.BaseUrl(), "restart", 2, 7);
    PlayTicket taken;
    {
        m_session = std::make_unique<AutoplaySession>(options);
        // The game has started with its ticket; the service goes away now: the best's submission fails.
        auto* net =
            dynamic_cast<TrindleNetInterfaceEngine*>(TrindleNetDispatcher::getInstance()->GetInterface());
        ASSERT_NE(net, nullptr);
        ASSERT_TRUE(net->SetBaseUrl(stopped));
        ASSERT_TRUE(m_session->run());
        EXPECT_EQ(m_session->resultLine(), "result: mode=2 score=7 best=7 new_record=1 saved=1");
        EXPECT_EQ(m_session->proofLine(), "") << "no proof before the service holds the best";
        EXPECT_EQ(DataRankingManager::getInstance()->getData(DataRankingManager::KIND_DANGER).m_submitPending,
                  1);
        int score = 0;
        ASSERT_TRUE(KeptTicket(2, score, taken)) << "kept with the best's record in its file";
        EXPECT_EQ(score, 7);
        m_session.reset();
    }
    ASSERT_TRUE(service.AdvanceSeedClock(kGameAllowanceMs));

    // The next launch, through the menus: the logo's round sends the pending best, then its proof.
    AutoplayOptions next = options;
    next.direct = false;
    next.mode = 0;
    next.missAt = 1;
    m_session = std::make_unique<AutoplaySession>(next);
    ASSERT_TRUE(m_session->runUntil(
        [] {
            return PlayProofSender::getInstance()->LastOutcome(2) != "" &&
                   !PlayProofSender::getInstance()->IsSending();
        },
        60 * 60 * 5));
    EXPECT_EQ(PlayProofSender::getInstance()->LastOutcome(2), "verified");
    EXPECT_EQ(DataRankingManager::getInstance()->getData(DataRankingManager::KIND_DANGER).m_submitPending, 0);
    int score = 0;
    PlayTicket after;
    EXPECT_FALSE(KeptTicket(2, score, after)) << "given up once proved";
}

// The program as a player starts it against a service: the proof's outcome on a line of its own,
// before the result line. Headless, the game's frames are far more than the time since its seed
// was issued, and the service says so.
TEST_F(VerifiedPlay, TheProgramPrintsTheProofsOutcomeBeforeTheResultLine) {
    RankingServiceProcess service(TREELINE_RANKING_SERVER);
    ASSERT_TRUE(service.IsRunning());
    const std::string command = std::string(TREELINE_AUTOPLAY_PROGRAM) +
                                " --autoplay --headless --mode 0 --miss-at 3 --name Program --data-dir " +
                                (m_dir / "program").string() + " --ranking-url " + service.BaseUrl() +
                                " 2>/dev/null";
    const ProgramRun run = RunCommand(command);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "play proof refused: implausible times\n"
              "result: mode=0 score=3 best=3 new_record=1 saved=1\n");
}

}  // namespace
