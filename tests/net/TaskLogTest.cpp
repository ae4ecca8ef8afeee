// The lines the ranking tasks write when they are made, and what a task does
// when its request cannot be queued.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BaseWebAPI.h"
#include "DataRankingManager.h"
#include "LoginWebAPI.h"
#include "MyRankingWebAPI.h"
#include "NetTestEnvironment.h"
#include "OnlyRankWebAPI.h"
#include "RankingWebAPI.h"
#include "RegisterWebAPI.h"
#include "SubmitScoreWebAPI.h"
#include "TrindleNetDispatcher.h"

namespace {

using Kind = DataRankingManager::Kind;

// The expected lines pin the format: the kind's number follows the class name without a space,
// then the force flag as 0 or 1. KIND_LV99 with true gives "RankingWebAPI3 force = 1".
// OnlyRankWebAPI takes a flag too, but its line leaves it out.
TEST(RankingTaskLog, ConstructorsWriteTheirLineWithKindAndForce) {
    struct Case {
        std::function<std::unique_ptr<BaseWebAPI>()> make;
        std::string line;
    } cases[] = {
        {[] { return std::make_unique<LoginWebAPI>(); }, "constructor LoginWebAPI"},
        {[] { return std::make_unique<RegisterWebAPI>("nm"); }, "constructor RegisterWebAPI"},
        {[] { return std::make_unique<RankingWebAPI>(DataRankingManager::KIND_NORMAL, false); },
         "constructor RankingWebAPI0 force = 0"},
        {[] { return std::make_unique<RankingWebAPI>(DataRankingManager::KIND_LV99, true); },
         "constructor RankingWebAPI3 force = 1"},
        {[] { return std::make_unique<MyRankingWebAPI>(DataRankingManager::KIND_HARD, true); },
         "constructor MyRankingWebAPI1 force = 1"},
        {[] { return std::make_unique<MyRankingWebAPI>(DataRankingManager::KIND_DANGER, false); },
         "constructor MyRankingWebAPI2 force = 0"},
        {[] { return std::make_unique<OnlyRankWebAPI>(DataRankingManager::KIND_DANGER, true); },
         "constructor OnlyRankWebAPI2"},
        {[] { return std::make_unique<SubmitScoreWebAPI>(DataRankingManager::KIND_LV99, false); },
         "constructor SubmitScoreWebAPI3 force = 0"},
        {[] { return std::make_unique<SubmitScoreWebAPI>(DataRankingManager::KIND_NORMAL, true); },
         "constructor SubmitScoreWebAPI0 force = 1"},
    };
    for (const Case& c : cases) {
        // Each case has its own environment and a cleared log, so a line from an earlier case or
        // from the set-up cannot be counted.
        NetTestEnvironment env;
        env.ClearLog();
        std::unique_ptr<BaseWebAPI> task = c.make();
        const std::vector<std::string> lines = env.LinesWith("constructor");
        // Must be an ASSERT: with no line found, reading lines[0] below would be out of bounds. It
        // also rules out a constructor that writes its line twice.
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0], c.line);
    }
}

TEST(RankingTaskLog, StartsWithTheStandingByTextAndNoResult) {
    // The status text of a fresh process, whatever cases ran before in this one:
    // a "threadsafe" death test runs the statement in this binary started anew.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The comparison runs in the child process, so its result has to travel back as the exit code:
    // 0 for a match, 1 otherwise. The empty pattern accepts whatever the child prints.
    EXPECT_EXIT(std::exit(BaseWebAPI::m_status_str == "待機中" ? 0 : 1), testing::ExitedWithCode(0), "")
        << "the status text a process starts with";
    LoginWebAPI task;
    EXPECT_EQ(task.m_request, 0);
    EXPECT_EQ(task.m_result, 0);
    EXPECT_EQ(task.m_time, 0.0f);
    EXPECT_EQ(task.m_timeout, 20.0f);
    // A task that was not begun reports itself as unfinished, so a loop waiting for true would not
    // end on it.
    EXPECT_FALSE(task.Update(0.1f));  // before Begin()
}

// Nothing can be queued without an implementation: every simple task finishes on
// its next call with m_request 0 and m_result 0, and writes no time-out line.
TEST(RankingTaskLog, ATaskWhoseRequestIsNotQueuedFinishesWithoutAResult) {
    struct Case {
        std::function<std::unique_ptr<BaseWebAPI>()> make;
        const char* what;
    } cases[] = {
        {[] { return std::make_unique<LoginWebAPI>(); }, "login"},
        {[] { return std::make_unique<RegisterWebAPI>("nm"); }, "register"},
        {[] { return std::make_unique<RankingWebAPI>(DataRankingManager::KIND_HARD, true); }, "top"},
        {[] { return std::make_unique<MyRankingWebAPI>(DataRankingManager::KIND_HARD, true); }, "mine"},
        {[] { return std::make_unique<OnlyRankWebAPI>(DataRankingManager::KIND_HARD, true); }, "own"},
        {[] { return std::make_unique<SubmitScoreWebAPI>(DataRankingManager::KIND_HARD, true); }, "submit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetTestEnvironment env;
        // Taking the implementation away has to come before Begin(), so that the task finds none
        // from its first step on.
        TrindleNetDispatcher::getInstance()->SetInterface(nullptr);
        NetTestEnvironment::SetAccount("uuid-1", "pw", "nm");
        std::unique_ptr<BaseWebAPI> task = c.make();
        task->Begin();
        // The bound turns a task that never finishes into a failure instead of a hang. True on the
        // first Update leaves calls at 0; ten false answers bring it to 10 and fail the check.
        // Each step of 30 seconds is longer than the 20 a fresh login task allows, so a task
        // wrongly waiting for an answer would be pushed towards its time-out line, which is
        // checked for below.
        int calls = 0;
        while (!task->Update(30.0f) && calls < 10) ++calls;
        EXPECT_LT(calls, 10);
        EXPECT_EQ(task->m_request, 0);
        EXPECT_EQ(task->m_result, 0);
        EXPECT_FALSE(env.Logged("time out"));
        EXPECT_TRUE(task->Update(0.0f));  // and true again
    }
}

}  // namespace
