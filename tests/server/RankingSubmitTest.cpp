// Submissions and own ranks: keys, ranges, the kept best, the store name and
// authentication on every ranking path.

#include <string>
#include <vector>

#include "RankingServerTest.h"

namespace {

// Every stored result and count, as text, read beside the running service.
std::string StoredRows(const RankingServerProcess& server) {
    // On PostgreSQL the counts of one board and ord may be spread over several rows, so they are
    // summed. A sum of zero means the same as no row and is left out, so that equal contents give
    // equal text.
    if (server.OnPostgres()) {
        return server.Rows("SELECT board, player, score, ord, seq, achieved FROM results ORDER BY board, player") +
               "--\n" + server.Rows("SELECT board, ord, sum(players) FROM result_counts GROUP BY board, ord "
                                    "HAVING sum(players) <> 0 ORDER BY board, ord");
    }
    // The SQLite counts are kept by score and have no ord column. The fixed order of both queries
    // lets a test compare two snapshots as plain strings.
    return server.Rows("SELECT board, player, score, ord, seq, achieved FROM results ORDER BY board, player") +
           "--\n" + server.Rows("SELECT board, score, players FROM result_counts ORDER BY board, score");
}

using RankingSubmitTest = RankingServerTest;

// The values are passed as text, not numbers, so that a test can send malformed ones such as "1e1"
// or an empty score unchanged.
RankingCalls::Fields SubmitFields(const std::string& uuid, const std::string& password, const std::string& score,
                                  const std::string& mode, const std::string& point) {
    return {{"kvs", "YsjgtyuT"}, {"uuid", uuid},   {"password", password}, {"score", score},
            {"mode", mode},      {"point", point}, {"reverse", "1"}};
}

TEST_F(RankingSubmitTest, AcceptedKeyStoresTheResultAndAnswersItsRank) {
    RankingCalls calls = Calls();
    std::string password;
    ASSERT_TRUE(calls.Register("0123456789abcdef", "Kei", password));
    // Mode 2 rather than 0, so that a result stored under a default mode would show up in the
    // checks of the other modes below.
    HttpProbe::_tReply submit = calls.Submit("0123456789abcdef", password, 2, 23);
    EXPECT_EQ(submit.status, 200);
    EXPECT_EQ(RankingCalls::Child(submit.body, "rank"), "1");
    EXPECT_EQ(RankingCalls::Child(submit.body, "score"), "23");

    HttpProbe::_tReply own = calls.Board(RankingCalls::kOnlyRank, "0123456789abcdef", password, 2);
    EXPECT_EQ(own.status, 200);
    EXPECT_EQ(RankingCalls::Child(own.body, "rank"), "1");
    EXPECT_EQ(RankingCalls::Child(own.body, "score"), "23");
    // The other rankings hold nothing for the player: 400 tells the game to submit again.
    for (int mode : {0, 1, 3}) {
        EXPECT_EQ(calls.Board(RankingCalls::kOnlyRank, "0123456789abcdef", password, mode).status, 400) << mode;
    }
}

TEST_F(RankingSubmitTest, KeysThatDoNotMatchAreRefused) {
    RankingCalls calls = Calls();
    const std::string uuid = "keyed-player-uuid";
    std::string password, other;
    ASSERT_TRUE(calls.Register(uuid, "Key", password));
    ASSERT_TRUE(calls.Register("someone-else", "Else", other));
    const int offset = SubmitKey::Offset();
    std::string good = RankingCalls::Key(uuid, password, 30, offset);
    std::string flipped = good;
    // Whatever the last character is, the new one differs: '0' becomes '1', and anything else
    // becomes '0'.
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    std::string upper = good;
    // In ASCII a capital lies 32 below its small letter, so 'a' (97) becomes 'A' (65); digits stay
    // as they are.
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 32 : c);
    struct Case {
        const char* what;
        std::string point;
        int status;
    };
    // A well-formed key that does not fit gets 403, an empty or over-long one 400. A digest made
    // of digits alone has no distinct upper-case form, so that case then uses the good key with a
    // character added, which is wrong too.
    const std::vector<Case> cases = {
        {"last character changed", flipped, 403},
        {"key of another score", RankingCalls::Key(uuid, password, 31, offset), 403},
        {"key of another password", RankingCalls::Key(uuid, other, 30, offset), 403},
        {"key of another uuid", RankingCalls::Key("someone-else", password, 30, offset), 403},
        {"key made with another offset", RankingCalls::Key(uuid, password, 30, offset + 1), 403},
        {"upper-case digest", upper == good ? good + "0" : upper, 403},
        {"key cut short", good.substr(0, 31), 403},
        {"empty key", "", 400},
        {"over-long key", std::string(65, 'a'), 400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calls.Post(RankingCalls::kScore, SubmitFields(uuid, password, "30", "0", c.point)).status,
                  c.status)
            << c.what;
    }
    // Checked before the good key is used, since its result would hide one stored by a refused
    // key. The good key goes with the same fields, so its acceptance shows that the point alone
    // caused the refusals.
    EXPECT_EQ(calls.Board(RankingCalls::kOnlyRank, uuid, password, 0).status, 400) << "nothing was stored";
    EXPECT_EQ(calls.Post(RankingCalls::kScore, SubmitFields(uuid, password, "30", "0", good)).status, 200);
}

TEST_F(RankingSubmitTest, KeysUseTheUuidCharactersAtThreeAndFour) {
    RankingCalls calls = Calls();
    // A uuid of four characters contributes one character, one of three none.
    for (const std::string uuid : {"abcd", "abc", "abcdefghij"}) {
        std::string password;
        ASSERT_TRUE(calls.Register(uuid, "U", password));
        // The calling side makes the key from the same short uuid, so a 200 means that both sides
        // cut it alike.
        EXPECT_EQ(calls.Submit(uuid, password, 0, 5).status, 200) << uuid;
    }
}

TEST_F(RankingSubmitTest, KeepsTheBestResultOfEachRankingAndDirection) {
    RankingCalls calls = Calls();
    std::string password;
    ASSERT_TRUE(calls.Register("best-keeper", "Best", password));
    struct Step {
        int mode;
        long score;
        bool higherFirst;
        const char* kept;
    };
    // The steps build on each other and must stay in order. The score of 2 leaves 11 standing
    // although mode 1 was used in between; without reverse, 9 starts a separate best that 12 does
    // not beat and 3 does. The last step finds 11 untouched by that.
    const std::vector<Step> steps = {
        {0, 10, true, "10"}, {0, 5, true, "10"},  {0, 10, true, "10"}, {0, 11, true, "11"},
        {1, 4, true, "4"},   {0, 2, true, "11"},  // another ranking is separate
        {0, 9, false, "9"},  {0, 12, false, "9"}, {0, 3, false, "3"},  // without reverse lower is better
        {0, 1, true, "11"},
    };
    for (const Step& s : steps) {
        HttpProbe::_tReply reply = calls.Submit("best-keeper", password, s.mode, s.score, s.higherFirst);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(RankingCalls::Child(reply.body, "score"), s.kept) << s.mode << " " << s.score;
    }
}

TEST_F(RankingSubmitTest, ASubmissionThatDoesNotImproveAnswersTheBestAndChangesNothing) {
    RankingCalls calls = Calls();
    std::string top, mid, low;
    ASSERT_TRUE(calls.Register("same-top", "Top", top));
    ASSERT_TRUE(calls.Register("same-mid", "Mid", mid));
    ASSERT_TRUE(calls.Register("same-low", "Low", low));
    ASSERT_EQ(calls.Submit("same-top", top, 0, 40).status, 200);
    // Mid reaches 25 before Low does, and this order decides their places in the list although
    // they share a rank.
    ASSERT_EQ(calls.Submit("same-mid", mid, 0, 25).status, 200);
    ASSERT_EQ(calls.Submit("same-low", low, 0, 25).status, 200);
    const std::string before = StoredRows(m_server);
    // Without this check, two failed reads would give the same error text and the comparison below
    // would pass on it.
    ASSERT_NE(before.find("25"), std::string::npos) << before;
    // An equal result and a worse one: the answer is the stored best and its rank.
    for (long score : {25L, 3L, 0L}) {
        HttpProbe::_tReply reply = calls.Submit("same-mid", mid, 0, score);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(RankingCalls::Child(reply.body, "score"), "25") << score;
        EXPECT_EQ(RankingCalls::Child(reply.body, "rank"), "2") << score;
    }
    // Nothing was rewritten: not the result, not its place among equals, not the counts.
    EXPECT_EQ(StoredRows(m_server), before);
    std::vector<RankingCalls::_tItem> items;
    ASSERT_TRUE(RankingCalls::Items(calls.Board(RankingCalls::kTop, "same-low", low, 0).body, items));
    // The items are indexed next, so a shorter list has to end the test here.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].name, "Mid");
    EXPECT_EQ(items[2].name, "Low");
    // Only Top is strictly better than Low, so Low has rank 2 like Mid although it stands third in
    // the list.
    EXPECT_EQ(items[2].rank, 2);
    // A better one still raises it, and moves the counts with it.
    HttpProbe::_tReply raised = calls.Submit("same-low", low, 0, 41);
    // 41 passes Top's 40, so Low goes from 2 to 1, Top from 1 to 2, and Mid, now behind two
    // players, from 2 to 3.
    EXPECT_EQ(RankingCalls::Child(raised.body, "rank"), "1");
    EXPECT_EQ(RankingCalls::Child(calls.Board(RankingCalls::kOnlyRank, "same-top", top, 0).body, "rank"), "2");
    EXPECT_EQ(RankingCalls::Child(calls.Board(RankingCalls::kOnlyRank, "same-mid", mid, 0).body, "rank"), "3");
    EXPECT_NE(StoredRows(m_server), before);
}

TEST_F(RankingSubmitTest, ResultsOutsideTheModesRangeAreRefused) {
    RankingCalls calls = Calls();
    const std::string uuid = "range-checker";
    std::string password;
    ASSERT_TRUE(calls.Register(uuid, "Range", password));
    const int offset = SubmitKey::Offset();
    struct Case {
        std::string score;
        std::string mode;
        int status;
    };
    // Modes 0 to 2 take scores up to 50 and mode 3 up to 100. 4294967301 is 2^32 + 5, which a
    // parser that wraps at 32 bits would accept as 5.
    const std::vector<Case> cases = {
        {"0", "0", 200},   {"50", "0", 200},  {"51", "0", 400},  {"50", "1", 200}, {"51", "2", 400},
        {"100", "3", 200}, {"101", "3", 400}, {"-1", "0", 400},  {"+5", "0", 400}, {" 5", "0", 400},
        {"5 ", "0", 400},  {"1e1", "0", 400}, {"", "0", 400},    {"5", "4", 400},  {"5", "-1", 400},
        {"5", "", 400},    {"5", "x", 400},   {"4294967301", "0", 400},
    };
    for (const Case& c : cases) {
        // atol reads " 5" and "+5" as 5, "1e1" as 1 and empty text as 0. The key thus fits the
        // number a lenient parser would see, and the refusal has to come from the form or range of
        // the score, not from the key.
        long value = std::atol(c.score.c_str());
        std::string point = RankingCalls::Key(uuid, password, value, offset);
        EXPECT_EQ(calls.Post(RankingCalls::kScore, SubmitFields(uuid, password, c.score, c.mode, point)).status,
                  c.status)
            << "score '" << c.score << "' mode '" << c.mode << "'";
    }
}

TEST_F(RankingSubmitTest, EveryRankingPathChecksStoreAndAccount) {
    RankingCalls calls = Calls();
    const std::string uuid = "auth-checker";
    std::string password;
    ASSERT_TRUE(calls.Register(uuid, "Auth", password));
    // Without a stored result the own-rank path would answer the good case with 400 instead of
    // 200.
    ASSERT_EQ(calls.Submit(uuid, password, 0, 8).status, 200);
    const std::string point = RankingCalls::Key(uuid, password, 8, SubmitKey::Offset());
    for (const char* path : {RankingCalls::kTop, RankingCalls::kAround, RankingCalls::kScore, RankingCalls::kOnlyRank}) {
        // An empty argument leaves its field out altogether. All four paths get the same set of
        // fields, so a single table of cases serves them all.
        auto fields = [&](const std::string& kvs, const std::string& id, const std::string& pw) {
            RankingCalls::Fields f;
            if (!kvs.empty()) f.push_back({"kvs", kvs});
            if (!id.empty()) f.push_back({"uuid", id});
            if (!pw.empty()) f.push_back({"password", pw});
            f.push_back({"score", "8"});
            f.push_back({"mode", "0"});
            f.push_back({"point", point});
            f.push_back({"reverse", "1"});
            return f;
        };
        struct Case {
            const char* what;
            RankingCalls::Fields fields;
            int status;
        };
        // The other store differs from the good one only in the case of its first letter, so the
        // name is compared exactly: an unknown name gives 404, a missing one 400.
        const std::vector<Case> cases = {
            {"good", fields("YsjgtyuT", uuid, password), 200},
            {"wrong password", fields("YsjgtyuT", uuid, password + "x"), 401},
            {"unknown uuid", fields("YsjgtyuT", "auth-nobody", password), 401},
            // Only the top list is answered for nobody in particular.
            {"no credentials", fields("YsjgtyuT", "", ""), std::string(path) == RankingCalls::kTop ? 200 : 401},
            {"no password", fields("YsjgtyuT", uuid, ""), 401},
            {"other store", fields("ysjgtyuT", uuid, password), 404},
            {"no store", fields("", uuid, password), 400},
        };
        for (const Case& c : cases) EXPECT_EQ(calls.Post(path, c.fields).status, c.status) << path << ": " << c.what;
    }
}

// The service started with another key offset checks keys with that one.
TEST(RankingKeyOffsetTest, KeyOffsetOptionChangesTheKeysAccepted) {
    RankingServerProcess server;
    ASSERT_TRUE(server.Start({"--key-offset", "-123456"})) << server.Log();
    RankingCalls calls(server.Port(), -123456);
    std::string password;
    ASSERT_TRUE(calls.Register("offset-player", "Off", password));
    EXPECT_EQ(calls.Submit("offset-player", password, 0, 40).status, 200);
    RankingCalls buildOffset(server.Port(), SubmitKey::Offset());
    // 45 would improve on the stored 40 and the password is right, so the key made with the
    // build's offset is the one reason left for the 403.
    EXPECT_EQ(buildOffset.Submit("offset-player", password, 0, 45).status, 403);
    EXPECT_TRUE(server.Stop()) << server.Log();
}

}  // namespace
