// The answer handlers of the ranking protocol on recorded answers: what they
// store, what they call back with, and that malformed answers change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DB_MyRanking.h"
#include "DB_Player.h"
#include "DB_Ranking.h"
#include "DataRankingManager.h"
#include "NetTestEnvironment.h"
#include "TrindleNetInterfaceEngine.h"

namespace {

using Engine = TrindleNetInterfaceEngine;
// The kinds select separate lists in the same cache, so a test that fills one kind can check that
// another stayed as it was.
const auto kNormal = DataRankingManager::KIND_NORMAL;
const auto kHard = DataRankingManager::KIND_HARD;
const auto kLv99 = DataRankingManager::KIND_LV99;

// Transfer outcome and HTTP status are set independently, so a test can pose mixed answers such as
// status 200 on a transfer that failed, or 401 with the transfer flag false.
engine::HttpAnswer Answer(long status, const std::string& body, bool succeeded = true) {
    engine::HttpAnswer answer;
    answer.succeeded = succeeded;
    answer.status = status;
    answer.body = body;
    return answer;
}

// Records every call-back outcome of an info record.
template <class Info>
std::vector<bool>& Watch(Info& info) {
    // There is one static vector per Info type, so the call-back needs no capture and stays valid
    // after Watch returns. A second Watch on the same type clears and returns that same vector:
    // check the outcomes of one record before watching the next, since the earlier reference then
    // shows the later results.
    static std::vector<bool> outcomes;
    outcomes.clear();
    info.callback = [](bool ok) { outcomes.push_back(ok); };
    return outcomes;
}

// The texts go into the XML unescaped, so callers can also pass broken or odd content. The extra
// markup lands inside the item, after the score, which is where the own index and the verified
// mark are read from.
std::string Item(const std::string& rank, const std::string& name, const std::string& score,
                 const std::string& extra = "") {
    return "<item><rank>" + rank + "</rank><name>" + name + "</name><score>" + score + "</score>" + extra +
           "</item>";
}

// Wraps the items in a root element. With an empty string it still gives a well-formed answer,
// just one without entries.
std::string List(const std::string& items) {
    return "<ranking>" + items + "</ranking>";
}

// Fills the top-100 list of kind with one known entry.
void LoadKnownList(DataRankingManager::Kind kind) {
    // The entry is rank 7, name "known", score 42, and its me element makes index 0 the player's
    // own. The function returns void because ASSERT_EQ leaves it with a plain return.
    TrindleNetInterface::_rankingInfo info;
    info.kind = kind;
    Engine::HandleRanking(info, Answer(200, List(Item("7", "known", "42", "<me>0</me>"))));
    ASSERT_EQ(info.result, 1);
}

// The base for the handler tests. The handlers are called directly with made-up answers, so no
// request is needed, and the results are read back from the singletons they write to.
class ProtocolAnswers : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so each one starts with its own
    // environment, which also gives access to the log.
    NetTestEnvironment m_env;
};

// Result 1 needs both a completed transfer and status 200. A 401 gives 3 even when the transfer
// flag is false, and the other failures give 2. The name is the first name element under a root of
// any name: known entities are decoded, an unknown one stays as written, blanks are kept, and
// &#x3042; becomes the three UTF-8 bytes E3 81 82.
TEST_F(ProtocolAnswers, LoginStoresTheNameAndCountsOnlyStatus200) {
    struct Case {
        long status;
        bool succeeded;
        std::string body;
        int result;
        bool outcome;
        std::string name;
    } cases[] = {
        {200, true, "<login><name>alice</name></login>", 1, true, "alice"},
        {200, true, "<x><name>a&amp;b&lt;c</name></x>", 1, true, "a&b<c"},
        {200, true, "<login><name> spaced </name></login>", 1, true, " spaced "},
        {200, true, "<login><name>&unknown;</name></login>", 1, true, "&unknown;"},
        {200, true, "<login><name>&#x3042;</name><name>second</name></login>", 1, true, "\xE3\x81\x82"},
        {401, true, "<login><name>alice</name></login>", 3, false, "before"},
        {401, false, "", 3, false, "before"},
        {500, true, "<login><name>alice</name></login>", 2, false, "before"},
        {200, false, "<login><name>alice</name></login>", 2, false, "before"},
        {0, false, "", 2, false, "before"},
    };
    for (const Case& c : cases) {
        TrindleNetInterface::_loginInfo info;
        // A recognisable earlier value, so that the failing cases can show that a refused login
        // leaves the stored name alone.
        info.name = "before";
        std::vector<bool>& outcomes = Watch(info);
        Engine::HandleLogin(info, Answer(c.status, c.body, c.succeeded));
        EXPECT_EQ(info.result, c.result) << c.status << " " << c.body;
        // The succeed field mirrors the transfer, not the verdict: with status 500 on a completed
        // transfer it is true while the result is 2.
        EXPECT_EQ(info.succeed, c.succeeded);
        EXPECT_EQ(info.name, c.name) << c.body;
        // The size check is an ASSERT because the next line reads element 0, which must not happen
        // on an empty vector. It also proves that the call-back ran exactly once.
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0], c.outcome);
    }
}

// The password arrives in the power element. It is the player's credential, so its text must not
// turn up in the log, whether the answer is accepted or refused.
TEST_F(ProtocolAnswers, RegistrationStoresTheIssuedPasswordAndNeverLogsIt) {
    TrindleNetInterface::_registerInfo info;
    std::vector<bool>& outcomes = Watch(info);
    Engine::HandleRegister(info, Answer(200, "<register><power>s3cr3tPw</power></register>"));
    EXPECT_EQ(info.result, 1);
    EXPECT_EQ(info.password, "s3cr3tPw");
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_FALSE(m_env.Logged("s3cr3tPw"));

    // This clears the vector that outcomes refers to as well, which is why the first registration
    // was checked completely before this point.
    TrindleNetInterface::_registerInfo refused;
    std::vector<bool>& refusedOutcomes = Watch(refused);
    Engine::HandleRegister(refused, Answer(400, "<register><power>other</power></register>"));
    EXPECT_EQ(refused.result, 2);
    EXPECT_TRUE(refused.password.empty());
    EXPECT_EQ(refusedOutcomes, std::vector<bool>{false});
    EXPECT_FALSE(m_env.Logged("other"));

    // A uuid that already has an account: refused, told apart from other failures.
    TrindleNetInterface::_registerInfo taken;
    std::vector<bool>& takenOutcomes = Watch(taken);
    // Status 409 gives result 3 where 400 gave 2, so a caller can tell a taken uuid from a general
    // failure. The body is plain text, so the status alone has to decide.
    Engine::HandleRegister(taken, Answer(409, "this uuid already has an account; register a new uuid\n"));
    EXPECT_EQ(taken.result, 3);
    EXPECT_TRUE(taken.password.empty());
    EXPECT_EQ(takenOutcomes, std::vector<bool>{false});
}

// The me element holds the zero-based position of the player in the list, not the rank. Here it is
// 1, which means bob, the second item. Ranks may repeat: bob and cy both have rank 2, so a rank
// could not identify the row.
TEST_F(ProtocolAnswers, TopListStoresEntriesWithTheOwnIndex) {
    TrindleNetInterface::_rankingInfo info;
    info.kind = kHard;
    std::vector<bool>& outcomes = Watch(info);
    Engine::HandleRanking(info,
                          Answer(200, List(Item("1", "ann", "50") + Item("2", "bob", "49", "<me>1</me>") +
                                           Item("2", "cy", "49"))));
    EXPECT_EQ(info.result, 1);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    DB_Ranking* cache = DB_Ranking::getInstance();
    EXPECT_TRUE(cache->IsLoadRanking(kHard));
    EXPECT_FALSE(cache->GetNeedLoadRanking(kHard));
    EXPECT_EQ(cache->GetRankingNr(kHard), 3);
    // Starts at a value no valid index has, so an output that was left unwritten cannot pass as
    // the right answer.
    int me = -1;
    ASSERT_TRUE(cache->GetMyIndex(me, kHard));
    EXPECT_EQ(me, 1);
    DB_Ranking::_tDB_Ranking entry;
    ASSERT_TRUE(cache->GetRanking(1, entry, kHard));
    EXPECT_TRUE(entry.valid);
    EXPECT_EQ(entry.rank, 2);
    EXPECT_EQ(entry.score, 49);
    EXPECT_EQ(entry.name, "bob");
    // The other lists are untouched.
    EXPECT_FALSE(cache->IsLoadRanking(kNormal));
    // The top list and the list around the player live in two separate instances, so loading one
    // must not mark the same kind as loaded in the other.
    EXPECT_FALSE(DB_MyRanking::getInstance()->IsLoadRanking(kHard));
}

// The own score is found through the own index: me is 0, so the score is that of the first item,
// 30. The top list of the same kind must stay unloaded.
TEST_F(ProtocolAnswers, ListAroundThePlayerGoesToItsOwnCache) {
    TrindleNetInterface::_rankingInfo info;
    info.kind = kNormal;
    Engine::HandleMyRanking(info,
                            Answer(200, List(Item("10", "me", "30", "<me>0</me>") + Item("11", "x", "29"))));
    ASSERT_EQ(info.result, 1);
    long score = 0;
    ASSERT_TRUE(DB_MyRanking::getInstance()->GetMyScore(score, kNormal));
    EXPECT_EQ(score, 30);
    EXPECT_FALSE(DB_Ranking::getInstance()->IsLoadRanking(kNormal));
}

// The verified mark of each row: only <verified>1</verified> marks it; a plain list's rows
// (no such element) and anything else carry none, in both lists. A new list replaces the
// marks of the one before.
TEST_F(ProtocolAnswers, OnlyAVerifiedElementOfOneMarksARow) {
    // The text is read as a number that must equal one: " 1" passes despite the leading blank,
    // while "2", "yes" and an empty element do not mark the row.
    struct Case {
        const char* extra;
        bool verified;
    } cases[] = {{"<verified>1</verified>", true}, {"<verified>0</verified>", false}, {"", false},
                 {"<verified></verified>", false}, {"<verified>2</verified>", false},
                 {"<verified> 1</verified>", true}, {"<verified>yes</verified>", false}};
    // The caches are not emptied between rounds. The first case marks row 0, and the second
    // expects that mark to be gone, which is how the replacement of old marks is tested.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        for (bool around : {false, true}) {
            TrindleNetInterface::_rankingInfo info;
            info.kind = kLv99;
            // The first row carries the case under test. The second is always marked and the third
            // never, so a mark that slips to a neighbouring row is noticed.
            const std::string body = List(Item("1", "a", "60", c.extra) + Item("2", "b", "59", "<verified>1</verified>") +
                                          Item("3", "c", "58"));
            if (around) {
                Engine::HandleMyRanking(info, Answer(200, body));
            } else {
                Engine::HandleRanking(info, Answer(200, body));
            }
            ASSERT_EQ(info.result, 1);
            // DB_MyRanking derives from DB_Ranking. The cast gives both branches of the
            // conditional a common pointer type, so the checks below serve either cache.
            const DB_Ranking* cache =
                around ? static_cast<const DB_Ranking*>(DB_MyRanking::getInstance()) : DB_Ranking::getInstance();
            DB_Ranking::_tDB_Ranking entry;
            ASSERT_TRUE(cache->GetRanking(0, entry, kLv99));
            EXPECT_EQ(entry.verified, c.verified) << (around ? "around" : "top");
            ASSERT_TRUE(cache->GetRanking(1, entry, kLv99));
            EXPECT_TRUE(entry.verified);
            ASSERT_TRUE(cache->GetRanking(2, entry, kLv99));
            EXPECT_FALSE(entry.verified);
        }
    }
}

// The first item has no score and the second only a misspelt one, so both are dropped without
// leaving a gap. The third moves up to index 0 but keeps its rank of 3, because the rank comes
// from the element and not from the position.
TEST_F(ProtocolAnswers, ItemsLackingAFieldAreSkippedSoTheThirdIsStoredFirst) {
    TrindleNetInterface::_rankingInfo info;
    info.kind = kNormal;
    std::string items =
        "<item><rank>1</rank><name>a</name></item>"
        "<item><rank>2</rank><name>b</name><scor>9</scor></item>" +
        Item("3", "c", "8");
    Engine::HandleRanking(info, Answer(200, List(items)));
    EXPECT_EQ(info.result, 1);
    DB_Ranking::_tDB_Ranking entry;
    ASSERT_TRUE(DB_Ranking::getInstance()->GetRanking(0, entry, kNormal));
    EXPECT_EQ(entry.name, "c");
    EXPECT_EQ(entry.rank, 3);
    EXPECT_EQ(DB_Ranking::getInstance()->GetRankingNr(kNormal), 1);
}

// A list holds at most 100 entries, and the surplus is dropped without failing the answer. Names
// run from p1 to p150, so the last one kept is p100 at index 99, and index 100 is refused. Scores
// fall from 199 to 50 and thus never become negative, which would drop an item for another reason.
TEST_F(ProtocolAnswers, OneHundredAndFiftyItemsStoreOneHundred) {
    std::string items;
    for (int i = 1; i <= 150; ++i)
        items += Item(std::to_string(i), "p" + std::to_string(i), std::to_string(200 - i));
    TrindleNetInterface::_rankingInfo info;
    info.kind = kNormal;
    Engine::HandleRanking(info, Answer(200, List(items)));
    EXPECT_EQ(info.result, 1);
    DB_Ranking* cache = DB_Ranking::getInstance();
    EXPECT_EQ(cache->GetRankingNr(kNormal), 100);
    DB_Ranking::_tDB_Ranking entry;
    ASSERT_TRUE(cache->GetRanking(99, entry, kNormal));
    EXPECT_EQ(entry.name, "p100");
    EXPECT_FALSE(cache->GetRanking(100, entry, kNormal));
}

// The empty head element in front adds nothing, while the entry element behind the first item is
// stored like an item because it has the same three fields. That makes two entries.
TEST_F(ProtocolAnswers, SiblingsOfAnyNameAreVisitedAfterTheFirstItem) {
    TrindleNetInterface::_rankingInfo info;
    info.kind = kNormal;
    std::string body = "<r><head/>" + Item("1", "a", "5") +
                       "<entry><rank>2</rank><name>b</name><score>4</score></entry></r>";
    Engine::HandleRanking(info, Answer(200, body));
    EXPECT_EQ(DB_Ranking::getInstance()->GetRankingNr(kNormal), 2);
}

// Leading blanks and a plus sign are accepted and reading stops at the first non-digit, so "
// 12abc" is 12. Text without digits counts as 0 and is still stored. A number that is too large is
// held at INT64_MAX instead of wrapping. A negative rank or score drops the item, and as it is the
// only one here, the whole answer fails.
TEST_F(ProtocolAnswers, NumbersAreReadAsLeadingDecimals) {
    struct Case {
        std::string rank;
        std::string score;
        bool stored;
        int64_t wantRank;
        int64_t wantScore;
    } cases[] = {
        {"12", "34", true, 12, 34},
        {"  12abc", "7x", true, 12, 7},
        {"abc", "x", true, 0, 0},
        {"+3", "0", true, 3, 0},
        {"99999999999999999999999", "1", true, INT64_MAX, 1},
        {"-1", "5", false, 0, 0},
        {"1", "-5", false, 0, 0},
        {"-99999999999999999999999", "5", false, 0, 0},
    };
    for (const Case& c : cases) {
        TrindleNetInterface::_rankingInfo info;
        info.kind = kNormal;
        // Empties the list first, so that an entry left by the previous case cannot be taken for
        // the result of this one.
        DB_Ranking::getInstance()->FreeRanking(kNormal);
        Engine::HandleRanking(info, Answer(200, List(Item(c.rank, "n", c.score))));
        EXPECT_EQ(info.result == 1, c.stored) << c.rank << " " << c.score;
        DB_Ranking::_tDB_Ranking entry;
        if (c.stored && DB_Ranking::getInstance()->GetRanking(0, entry, kNormal)) {
            EXPECT_EQ(entry.rank, c.wantRank) << c.rank;
            EXPECT_EQ(entry.score, c.wantScore) << c.score;
        }
    }
}

// An odd own index does not fail the answer; it only decides whether GetMyIndex answers. The limit
// is the capacity of 100 and not the number of entries: with a single item 99 is still answered,
// while 100 and -1 are not. Text without digits reads as 0.
TEST_F(ProtocolAnswers, OwnIndexOutsideTheListIsKeptButNotAnswered) {
    struct Case {
        std::string me;
        bool answered;
        int index;
    } cases[] = {
        {"0", true, 0},   {"99", true, 99}, {"100", false, 0},
        {"-1", false, 0}, {"x", true, 0},   {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        TrindleNetInterface::_rankingInfo info;
        info.kind = kNormal;
        Engine::HandleMyRanking(info, Answer(200, List(Item("1", "a", "1", "<me>" + c.me + "</me>"))));
        ASSERT_EQ(info.result, 1);
        // None of the cases expects -7, so an index that was never written shows up in the
        // comparison.
        int index = -7;
        EXPECT_EQ(DB_MyRanking::getInstance()->GetMyIndex(index, kNormal), c.answered) << c.me;
        if (c.answered) {
            EXPECT_EQ(index, c.index);
        }
        long score = 0;
        DB_MyRanking::getInstance()->GetMyScore(score, kNormal);  // must not read outside the list
    }
}

// Acceptance depends on the status alone: "garbage" with a 200 still gives result 1. The body only
// decides whether a standing is stored, and that takes both rank and score. Unlike the login, a
// 401 has no result of its own here and gives 2 like the 403.
TEST_F(ProtocolAnswers, SubmissionIsAcceptedOnEvery200AndStoresTheOwnRank) {
    struct Case {
        long status;
        std::string body;
        int result;
        bool outcome;
        bool ranked;
    } cases[] = {
        {200, "<standing><rank>4</rank><score>30</score></standing>", 1, true, true},
        {200, "garbage", 1, true, false},
        {200, "<standing><rank>4</rank></standing>", 1, true, false},
        {403, "key mismatch", 2, false, false},
        {401, "", 2, false, false},
    };
    for (const Case& c : cases) {
        TrindleNetInterface::_scoreInfo info;
        info.kind = kNormal;
        std::vector<bool>& outcomes = Watch(info);
        long rankBefore = -9;
        long scoreBefore = -9;
        // The player's standing outlives each round. The first case stores rank 4, so the later
        // ones must find that 4 again, and comparing with the values read just before proves they
        // wrote nothing.
        bool hadRank = DB_Player::getInstance()->GetPlayerRanking(rankBefore, scoreBefore, kNormal);
        Engine::HandleSubmitScore(info, Answer(c.status, c.body));
        EXPECT_EQ(info.result, c.result) << c.body;
        EXPECT_EQ(outcomes, std::vector<bool>{c.outcome}) << c.body;
        long rank = -9;
        long score = -9;
        bool has = DB_Player::getInstance()->GetPlayerRanking(rank, score, kNormal);
        if (c.ranked) {
            ASSERT_TRUE(has);
            EXPECT_EQ(rank, 4);
            EXPECT_EQ(score, 30);
        } else {
            EXPECT_EQ(has, hadRank);
            EXPECT_EQ(rank, rankBefore);
        }
    }
}

// A 400 to the request for the own rank gives result 2 and also sets m_submitPending for that
// kind, so that the best result gets submitted again. The flag has to reach the saved data, or it
// would be lost with a reload.
TEST_F(ProtocolAnswers, OwnRankStatus400MarksTheBestResultForSubmissionAgain) {
    DataRankingManager* manager = DataRankingManager::getInstance();
    // Clears the flag in memory and in the saved data, so that the 1 found after the answer, and
    // again after Reload, can only come from the handler.
    manager->getData(kHard).m_submitPending = 0;
    ASSERT_TRUE(manager->Save(kHard));

    TrindleNetInterface::_onlyRankInfo info;
    info.kind = kHard;
    std::vector<bool>& outcomes = Watch(info);
    Engine::HandleOnlyRank(info, Answer(400, "no result"));
    EXPECT_EQ(info.result, 2);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(manager->getData(kHard).m_submitPending, 1);
    manager->Reload();  // the flag was saved
    EXPECT_EQ(manager->getData(kHard).m_submitPending, 1);

    // The normal case for comparison: a 200 with both fields stores them as the player's standing,
    // here rank 12 and score 7.
    TrindleNetInterface::_onlyRankInfo ok;
    ok.kind = kHard;
    Engine::HandleOnlyRank(ok, Answer(200, "<s><rank>12</rank><score>7</score></s>"));
    EXPECT_EQ(ok.result, 1);
    long rank = 0;
    long score = 0;
    ASSERT_TRUE(DB_Player::getInstance()->GetPlayerRanking(rank, score, kHard));
    EXPECT_EQ(rank, 12);
    EXPECT_EQ(score, 7);
}

// Answers no handler may take as success (the submission handler excepted: a 200
// counts as accepted) and that must leave every cache as it was.
TEST_F(ProtocolAnswers, MalformedAnswersChangeNothing) {
    // Five thousand opened and never closed elements, used below both inside a root and alone,
    // show that deep nesting ends in a refusal and not in a crash.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<a>";
    // The NUL is added as a single character because a literal converted to std::string would end
    // at it. This way the body keeps its full length with the NUL in the middle of the name.
    std::string nul = std::string("<r><name>x") + '\0' + "y</name></r>";
    // One mebibyte, 1,048,576 characters, of nothing but opening brackets.
    std::string hugeJunk(1 << 20, '<');
    // Some of these bodies are well-formed XML but still hold nothing usable: empty elements,
    // elements with a child in place of text, or items with an empty name or a negative rank. In
    // some the only name sits inside an item, which must not satisfy the login, as that looks for
    // the name directly under the root.
    const std::vector<std::string> bodies = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\"?>",
        "<!-- only a comment -->",
        "<login><name>bob</name>",
        "<ranking><item><rank>1</rank><name>a</name><score>1</score></item>",
        "<r><name></name><power></power><rank></rank><score></score></r>",
        "<r><name><b>x</b></name><power><b>p</b></power></r>",
        "<r><item><rank><x/></rank><name>a</name><score>1</score></item></r>",
        "<r><item/><item><rank/><name/><score/></item></r>",
        "<r><item><rank>1</rank><name></name><score>1</score></item></r>",
        "<r><item><rank>-1</rank><name>a</name><score>1</score></item></r>",
        "<r>" + deep,
        deep,
        nul,
        hugeJunk,
        "\xEF\xBB\xBF<r attr='1' attr='2'></r>",
    };
    // With a known list in place, a handler that clears the cache before it parses would be
    // caught, as well as one that stores something wrong.
    LoadKnownList(kNormal);
    DB_Ranking::_tDB_Ranking before;
    ASSERT_TRUE(DB_Ranking::getInstance()->GetRanking(0, before, kNormal));

    for (const std::string& body : bodies) {
        // Cut to 60 characters, since some bodies are thousands of characters long and would flood
        // the message of a failed check.
        SCOPED_TRACE(body.substr(0, 60));
        TrindleNetInterface::_loginInfo login;
        login.name = "kept";
        std::vector<bool>& loginOutcomes = Watch(login);
        Engine::HandleLogin(login, Answer(200, body));
        EXPECT_EQ(loginOutcomes, std::vector<bool>{false});
        EXPECT_EQ(login.result, 2);
        EXPECT_EQ(login.name, "kept");

        TrindleNetInterface::_registerInfo reg;
        std::vector<bool>& regOutcomes = Watch(reg);
        Engine::HandleRegister(reg, Answer(200, body));
        EXPECT_EQ(regOutcomes, std::vector<bool>{false});
        EXPECT_TRUE(reg.password.empty());

        TrindleNetInterface::_rankingInfo list;
        list.kind = kNormal;
        std::vector<bool>& listOutcomes = Watch(list);
        Engine::HandleRanking(list, Answer(200, body));
        EXPECT_EQ(listOutcomes, std::vector<bool>{false});
        DB_Ranking::_tDB_Ranking after;
        ASSERT_TRUE(DB_Ranking::getInstance()->GetRanking(0, after, kNormal));
        EXPECT_EQ(after.name, before.name);
        EXPECT_EQ(DB_Ranking::getInstance()->GetRankingNr(kNormal), 1);

        TrindleNetInterface::_onlyRankInfo own;
        own.kind = kHard;
        long rank = 0;
        long score = 0;
        // Whether a standing exists for this kind may depend on what ran earlier, so the test
        // compares with the state found now instead of expecting none.
        bool hadRank = DB_Player::getInstance()->GetPlayerRanking(rank, score, kHard);
        std::vector<bool>& ownOutcomes = Watch(own);
        Engine::HandleOnlyRank(own, Answer(200, body));
        EXPECT_EQ(ownOutcomes, std::vector<bool>{false});
        EXPECT_EQ(DB_Player::getInstance()->GetPlayerRanking(rank, score, kHard), hadRank);

        TrindleNetInterface::_scoreInfo submit;
        submit.kind = kHard;
        std::vector<bool>& submitOutcomes = Watch(submit);
        Engine::HandleSubmitScore(submit, Answer(200, body));
        // The submission handler goes by the status, so it reports success even for these bodies,
        // but it must not store a standing from them.
        EXPECT_EQ(submitOutcomes, std::vector<bool>{true});
        EXPECT_EQ(DB_Player::getInstance()->GetPlayerRanking(rank, score, kHard), hadRank);
    }
}

// An answer without a single usable item counts as a failure, not as an empty list. In the last
// body the first item lacks name and score, the second has an empty name and the third a negative
// rank, so all three are dropped and nothing is left to store.
TEST_F(ProtocolAnswers, ListWithoutUsableItemKeepsTheEarlierList) {
    LoadKnownList(kNormal);
    const std::vector<std::string> bodies = {
        "<ranking/>",
        "<ranking><other/></ranking>",
        List("<item><rank>1</rank></item>" + Item("2", "", "3") + Item("-4", "a", "1")),
    };
    for (const std::string& body : bodies) {
        TrindleNetInterface::_rankingInfo info;
        info.kind = kNormal;
        std::vector<bool>& outcomes = Watch(info);
        Engine::HandleRanking(info, Answer(200, body));
        EXPECT_EQ(outcomes, std::vector<bool>{false}) << body;
        DB_Ranking::_tDB_Ranking entry;
        ASSERT_TRUE(DB_Ranking::getInstance()->GetRanking(0, entry, kNormal));
        EXPECT_EQ(entry.name, "known");
        int me = -1;
        // The own index belongs to the earlier list and must survive together with its entries.
        EXPECT_TRUE(DB_Ranking::getInstance()->GetMyIndex(me, kNormal));
    }
}

TEST_F(ProtocolAnswers, AnswerBodiesAreLoggedExceptRegistrationAndFailedLoginOrTopList) {
    // An unscoped enum, so that the failure message can print the operation as a plain number.
    enum Op { kLogin, kRegister, kTop, kMine, kSubmit, kOwn };
    struct Case {
        Op op;
        long status;
        bool succeeded;
        bool logged;
    } cases[] = {
        {kLogin, 200, true, true},     {kLogin, 500, true, false},    {kLogin, 401, true, false},
        {kRegister, 200, true, false}, {kRegister, 500, true, false}, {kTop, 200, true, true},
        {kTop, 500, true, false},      {kMine, 200, true, true},      {kMine, 400, true, true},
        {kSubmit, 200, true, true},    {kSubmit, 403, true, true},    {kOwn, 200, true, true},
        {kOwn, 400, true, true},       {kOwn, 200, false, false},     {kSubmit, 200, false, false},
    };
    // Well-formed but without any field a handler looks for. A top list with status 200 is logged
    // although nothing in it can be stored, so logging follows the operation, the status and the
    // transfer, not the success of the parsing.
    const std::string body = "<r><marker-body/></r>";
    for (const Case& c : cases) {
        // Without this, the marker logged by an earlier case would still be found in the cases
        // that expect no logging.
        m_env.ClearLog();
        engine::HttpAnswer answer = Answer(c.status, body, c.succeeded);
        // None of these records gets a call-back, so the handlers also have to cope with that
        // field left unset.
        TrindleNetInterface::_loginInfo login;
        TrindleNetInterface::_registerInfo reg;
        TrindleNetInterface::_rankingInfo list;
        TrindleNetInterface::_scoreInfo submit;
        TrindleNetInterface::_onlyRankInfo own;
        switch (c.op) {
            case kLogin:
                Engine::HandleLogin(login, answer);
                break;
            case kRegister:
                Engine::HandleRegister(reg, answer);
                break;
            case kTop:
                Engine::HandleRanking(list, answer);
                break;
            case kMine:
                Engine::HandleMyRanking(list, answer);
                break;
            case kSubmit:
                Engine::HandleSubmitScore(submit, answer);
                break;
            case kOwn:
                Engine::HandleOnlyRank(own, answer);
                break;
        }
        EXPECT_EQ(m_env.Logged("marker-body"), c.logged) << c.op << " " << c.status << " " << c.succeeded;
    }
}

// The body would be stored for a valid kind, so the refusal can only come from the kind. Without
// that check the number would select a list that does not exist.
TEST_F(ProtocolAnswers, AListForAKindWithoutRankingIsRefused) {
    TrindleNetInterface::_rankingInfo info;
    info.kind = 4;
    std::vector<bool>& outcomes = Watch(info);
    Engine::HandleRanking(info, Answer(200, List(Item("1", "a", "1"))));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

}  // namespace
