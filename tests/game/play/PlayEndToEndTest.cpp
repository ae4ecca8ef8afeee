// Whole games against our own ranking service on loopback: the autoplay player
// plays headless with real save files in a fresh directory, the result screen
// submits through the real ranking client, and the service's answers (or its
// absence) decide what the result screen shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "AutoplaySession.h"
#include "DB_Ranking.h"
#include "DataRankingManager.h"
#include "PlayLayer.h"
#include "ProgramRun.h"
#include "RankingServiceProcess.h"
#include "RankingWebAPI.h"
#include "ResultLayer.h"
#include "engine/text/BitmapText.h"

namespace {

constexpr int kFramesPerSecond = 60;
const char* const kName = "Autoplay";

class PlayEndToEnd : public testing::Test {
protected:
    AutoplaySession& start(AutoplayOptions options) {
        options.headless = true;
        options.name = kName;
        m_session = std::make_unique<AutoplaySession>(options);
        return *m_session;
    }
    bool until(const std::function<bool()>& pred, float seconds = 600.0f) {
        return m_session->runUntil(pred, static_cast<int>(seconds * kFramesPerSecond));
    }
    ResultLayer* result() {
        PlayLayer* play = m_session->playLayer();
        return play ? static_cast<ResultLayer*>(play->getChildByTag(PlayLayer::TAG_RESULT_LAYER)) : nullptr;
    }
    int resultState() { return result() ? result()->getState() : -1; }

    std::unique_ptr<AutoplaySession> m_session;
};

TEST_F(PlayEndToEnd, AClearedCourseSubmitsTheNewBestAndTheServiceListsIt) {
    RankingServiceProcess service(TREELINE_RANKING_SERVER);
    ASSERT_TRUE(service.IsRunning());
    AutoplayOptions options;
    options.rankingUrl = service.BaseUrl();
    AutoplaySession& s = start(options);

    bool rankUpShown = false, errorShown = false;
    std::string newRank;
    ASSERT_TRUE(until([&] {
        if (ResultLayer* r = result()) {
            if (r->getState() == 16) {
                rankUpShown = true;
                if (auto* group = r->getChildByTag(ResultLayer::TAG_RANKUP_GROUP))
                    if (auto* label = dynamic_cast<engine::BitmapText*>(group->getChildByTag(ResultLayer::TAG_NEW_RANK)))
                        newRank = label->getString();
            }
            errorShown = errorShown || r->getState() == 8;
        }
        return s.player().isFinished();
    }));
    EXPECT_EQ(s.player().resultLine(), "result: mode=0 score=50 best=50 new_record=1 saved=1");
    EXPECT_EQ(s.player().counters().clears, 1);
    EXPECT_TRUE(rankUpShown);
    EXPECT_FALSE(errorShown);
    EXPECT_EQ(newRank, "1");  // the first result the service holds
    // Accepted: nothing pending, and the announced rank was stored by the next button.
    const DataRanking& ranking = DataRankingManager::getInstance()->getData(DataRankingManager::KIND_NORMAL);
    EXPECT_EQ(ranking.m_submitPending, 0);
    EXPECT_EQ(ranking.m_rank, 1);
    EXPECT_EQ(ranking.m_rankScore, 50);

    // The service's top 100 now holds the result under the player's name.
    RankingWebAPI top(DataRankingManager::KIND_NORMAL, true);
    top.Begin();
    ASSERT_TRUE(until([&] { return top.Update(1.0f / kFramesPerSecond); }, 30.0f));
    ASSERT_TRUE(top.IsSucceeded());
    DB_Ranking::_tDB_Ranking first;
    ASSERT_TRUE(DB_Ranking::getInstance()->GetRanking(0, first, DataRankingManager::KIND_NORMAL));
    EXPECT_EQ(first.score, 50);
    EXPECT_EQ(first.name, kName);
    EXPECT_EQ(first.rank, 1);
}

TEST_F(PlayEndToEnd, ASubmissionToAStoppedServiceShowsTheErrorAndAllowsTwoRetries) {
    std::string url;
    {
        RankingServiceProcess service(TREELINE_RANKING_SERVER);
        ASSERT_TRUE(service.IsRunning());
        url = service.BaseUrl();
    }  // stopped: its port now refuses connections
    AutoplayOptions options;
    options.rankingUrl = url;
    options.missAt = 3;
    options.submitRetries = 5;  // the player would retry as often as offered
    AutoplaySession& s = start(options);

    int errors = 0;
    int lastState = -1;
    bool retryOfferedOnThird = true;
    float nextXOnThird = 0.0f;
    ASSERT_TRUE(until([&] {
        int st = resultState();
        if (st == 8 && lastState != 8) {
            ++errors;
            if (errors == 3) {
                retryOfferedOnThird = result()->getChildByTag(ResultLayer::TAG_RETRY_LOADING)->isVisible();
                nextXOnThird = result()->getChildByTag(ResultLayer::TAG_ERROR_NEXT)->getPositionX();
            }
        }
        lastState = st;
        return s.player().isFinished();
    }));
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(s.player().counters().submitRetries, 2);
    EXPECT_EQ(result()->getRetryCount(), 2);
    EXPECT_FALSE(retryOfferedOnThird);
    EXPECT_EQ(nextXOnThird, 160.0f);  // only the next button, centred
    EXPECT_EQ(s.player().resultLine(), "result: mode=0 score=3 best=3 new_record=1 saved=1");
    // Still pending: the next run will submit it.
    EXPECT_EQ(DataRankingManager::getInstance()->getData(DataRankingManager::KIND_NORMAL).m_submitPending, 1);
}

// The program itself, as a player would start it: its last output line and exit status.
ProgramRun RunAutoplayProgram(const std::string& arguments) {
    return RunCommand(std::string(TREELINE_AUTOPLAY_PROGRAM) + " " + arguments + " 2>/dev/null");
}

TEST(AutoplayProgram, PrintsOneResultLineAndKeepsTheSaveFilesBetweenRuns) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("treeline-autoplay-program-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string common = "--autoplay --headless --offline --data-dir " + dir.string();
    struct Case {
        std::string arguments;
        std::string line;
        int status;
    } cases[] = {
        {common + " --miss-at 4", "result: mode=0 score=4 best=4 new_record=1 saved=1", 0},
        {common + " --miss-at 2", "result: mode=0 score=2 best=4 new_record=0 saved=1", 0},  // the same save files
        {common + " --miss-at 5", "result: mode=0 score=5 best=5 new_record=1 saved=1", 0},
        {common + " --mode 1 --miss-at 3", "result: mode=1 score=3 best=3 new_record=1 saved=1", 0},
        {common + " --mode 2 --miss-at 1 --continue no", "result: mode=2 score=1 best=1 new_record=1 saved=1", 0},
        {common + " --mode 7", "", 2},
        {common + " --continue maybe", "", 2},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunAutoplayProgram(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_EQ(run.lastLine, c.line) << c.arguments;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "PlayLayer_0"));
    EXPECT_TRUE(std::filesystem::exists(dir / "PlayLayer_1"));
    EXPECT_TRUE(std::filesystem::exists(dir / "PlayLayer_2"));
    std::filesystem::remove_all(dir);
}

}  // namespace
