// The ranking client's refusals: what it does without an account, without a
// registered implementation, and for rankings that do not exist.
#include <gtest/gtest.h>

#include "NetTestEnvironment.h"
#include "TrindleNetDispatcher.h"
#include "TrindleNetHelper.h"

namespace {

TEST(RankingClientRefusals, IsOneInstance) {
    EXPECT_EQ(TrindleNetHelper::getInstance(), TrindleNetHelper::getInstance());
}

TEST(RankingClientRefusals, LoginWithoutPasswordSendsNothingAndTellsWhetherANameExists) {
    NetTestEnvironment env;
    TrindleNetHelper* helper = TrindleNetHelper::getInstance();
    NetTestEnvironment::SetAccount("uuid-1", "", "");
    EXPECT_EQ(helper->Login(), 2);
    NetTestEnvironment::SetAccount("uuid-1", "", "named");
    EXPECT_EQ(helper->Login(), 3);
    NetTestEnvironment::SetAccount("", "pw", "named");
    EXPECT_EQ(helper->Login(), 3);
    EXPECT_EQ(helper->GetLoginInfo().progress, 0);
    EXPECT_FALSE(env.Logged("Request URL"));
}

TEST(RankingClientRefusals, OperationsNeedAnAccountAKeyAndARanking) {
    NetTestEnvironment env;
    TrindleNetHelper* helper = TrindleNetHelper::getInstance();
    std::string key = "k";
    std::string noKey;
    struct Case {
        const char* uuid;
        const char* password;
    } accounts[] = {{"", ""}, {"uuid-1", ""}, {"", "pw"}};
    for (const Case& a : accounts) {
        NetTestEnvironment::SetAccount(a.uuid, a.password, "n");
        EXPECT_EQ(helper->Ranking(0, true), 0);
        EXPECT_EQ(helper->MyRanking(0, true), 0);
        EXPECT_EQ(helper->SubmitScore(1, 0, key, true), 0);
        EXPECT_EQ(helper->OnlyRank(0, true), 0);
    }
    NetTestEnvironment::SetAccount("uuid-1", "pw", "n");
    EXPECT_EQ(helper->SubmitScore(1, 0, noKey, true), 0);
    for (long kind : {-1L, 4L, 99L}) {
        EXPECT_EQ(helper->Ranking(kind, true), 0);
        EXPECT_EQ(helper->MyRanking(kind, true), 0);
        EXPECT_EQ(helper->SubmitScore(1, kind, key, true), 0);
        EXPECT_EQ(helper->OnlyRank(kind, true), 0);
    }
    EXPECT_EQ(helper->Register(""), 0);
    EXPECT_FALSE(env.Logged("Request URL"));
}

TEST(RankingClientRefusals, WithoutAnImplementationNothingIsQueued) {
    NetTestEnvironment env;
    TrindleNetDispatcher::getInstance()->SetInterface(nullptr);
    NetTestEnvironment::SetAccount("uuid-1", "pw", "n");
    TrindleNetHelper* helper = TrindleNetHelper::getInstance();
    std::string key = "k";
    EXPECT_EQ(helper->Login(), 0);
    EXPECT_EQ(helper->Register("n"), 0);
    EXPECT_EQ(helper->Ranking(0, true), 0);
    EXPECT_EQ(helper->MyRanking(0, true), 0);
    EXPECT_EQ(helper->SubmitScore(1, 0, key, true), 0);
    EXPECT_EQ(helper->OnlyRank(0, true), 0);
    EXPECT_EQ(helper->GetRankingInfo().progress, 0);
    EXPECT_EQ(helper->GetRankingInfo().timeout, 10);
}

}  // namespace
