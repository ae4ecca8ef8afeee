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

// Without a complete account Login returns a code for the next step instead of sending: 2 when
// there is no usable name either, 3 when a name exists but the uuid or the password is missing.
TEST(RankingClientRefusals, LoginWithoutPasswordSendsNothingAndTellsWhetherANameExists) {
    NetTestEnvironment env;
    TrindleNetHelper* helper = TrindleNetHelper::getInstance();
    NetTestEnvironment::SetAccount("uuid-1", "", "");
    EXPECT_EQ(helper->Login(), 2);
    NetTestEnvironment::SetAccount("uuid-1", "", "named");
    EXPECT_EQ(helper->Login(), 3);
    NetTestEnvironment::SetAccount("", "pw", "named");
    EXPECT_EQ(helper->Login(), 3);
    // A blank name is no name: that player goes to the name registration.
    NetTestEnvironment::SetAccount("uuid-1", "", "   ");
    EXPECT_EQ(helper->Login(), 2);
    // A refused login must not look like a running one, so its progress stays 0. The log is
    // searched for the text that would show a request was made.
    EXPECT_EQ(helper->GetLoginInfo().progress, 0);
    EXPECT_FALSE(env.Logged("Request URL"));
}

// Each refusal is a return value of 0 with nothing sent. Half an account, a uuid without a
// password or the reverse, counts as none.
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
    // From here the account is complete, so the refusals below can only come from the empty key,
    // the kind or the empty name.
    NetTestEnvironment::SetAccount("uuid-1", "pw", "n");
    EXPECT_EQ(helper->SubmitScore(1, 0, noKey, true), 0);
    // One value below zero, the value 4 and one far outside: the kind is checked at both ends
    // before anything is requested.
    for (long kind : {-1L, 4L, 99L}) {
        EXPECT_EQ(helper->Ranking(kind, true), 0);
        EXPECT_EQ(helper->MyRanking(kind, true), 0);
        EXPECT_EQ(helper->SubmitScore(1, kind, key, true), 0);
        EXPECT_EQ(helper->OnlyRank(kind, true), 0);
    }
    EXPECT_EQ(helper->Register(""), 0);
    EXPECT_FALSE(env.Logged("Request URL"));
}

TEST(RankingClientRefusals, ABlankNameIsNotRegistered) {
    NetTestEnvironment env;
    TrindleNetHelper* helper = TrindleNetHelper::getInstance();
    NetTestEnvironment::SetAccount("uuid-1", "", "");
    // Blank means that nothing would be visible, which covers white space, zero-width characters,
    // fillers and an accent without a letter. One visible character is enough to undo it: the same
    // accent after an e is not blank. Damaged UTF-8 is not blank either.
    struct Case {
        const char* name;
        bool blank;
    } cases[] = {
        {"", true},
        {" ", true},
        {"        ", true},
        {"\t\n", true},
        {"\xe3\x80\x80\xe3\x80\x80", true},  // ideographic spaces
        {"\xc2\xa0\xe2\x80\x89", true},      // no-break and thin space
        {"\xe2\x80\x8b\xef\xbb\xbf", true},  // zero-width space, byte order mark
        {"\xe3\x85\xa4", true},              // Hangul filler
        {"\xcc\x81", true},                   // a lone combining accent
        {"e\xcc\x81", false},
        {"a", false},
        {" a ", false},
        {"\xe3\x81\x82", false},
        {"\xe3\x80", false},  // cut short: not text the service would take, but not blank
        {"\xff", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrindleNetHelper::IsBlankName(c.name), c.blank) << '"' << c.name << '"';
        // Only blank names are passed on to Register. The others would get past this refusal and
        // could start a request, which the log check at the end forbids.
        if (c.blank) {
            EXPECT_EQ(helper->Register(c.name), 0) << '"' << c.name << '"';
        }
    }
    EXPECT_FALSE(env.Logged("Request URL"));
    EXPECT_EQ(helper->GetRegisterInfo().progress, 0);
}

// Account, key and kind are all valid, so the missing implementation is the only reason left.
// Login then returns 0 rather than 2 or 3, because the account itself is complete.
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
    // The refused calls leave the record idle: progress is 0 and the timeout still stands at 10.
    EXPECT_EQ(helper->GetRankingInfo().progress, 0);
    EXPECT_EQ(helper->GetRankingInfo().timeout, 10);
}

}  // namespace
