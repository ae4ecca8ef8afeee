// The account and the in-memory caches of the service's answers.
#include <gtest/gtest.h>

#include "DB_Login.h"
#include "DB_MyRanking.h"
#include "DB_Player.h"
#include "DB_Ranking.h"
#include "DataKestrinManager.h"
#include "NetTestEnvironment.h"

namespace {

const auto kNormal = DataRankingManager::KIND_NORMAL;
const auto kLv99 = DataRankingManager::KIND_LV99;
// A kind for which the caches keep nothing; the tests use it to see that its values are turned
// away.
const auto kChallenge = DataRankingManager::KIND_CHALLENGE;

TEST(RankingCaches, AreOneInstanceEach) {
    EXPECT_EQ(DB_Login::getInstance(), DB_Login::getInstance());
    EXPECT_EQ(DB_Player::getInstance(), DB_Player::getInstance());
    EXPECT_EQ(DB_Ranking::getInstance(), DB_Ranking::getInstance());
    EXPECT_EQ(DB_MyRanking::getInstance(), DB_MyRanking::getInstance());
    // DB_MyRanking derives from DB_Ranking, so the cast makes the pointers comparable. They must
    // differ, or the list around the player would overwrite the top list.
    EXPECT_NE(static_cast<DB_Ranking*>(DB_MyRanking::getInstance()), DB_Ranking::getInstance());
}

// An empty value is answered with false and the output stays as it was. One string goes through
// all three getters, so a single check at the end covers them.
TEST(RankingCaches, AccountGettersLeaveTheOutputAloneWhenEmpty) {
    NetTestEnvironment env;
    DB_Login* login = DB_Login::getInstance();
    std::string out = "untouched";
    EXPECT_FALSE(login->GetPassword(out));
    EXPECT_FALSE(login->GetUUID(out));
    EXPECT_FALSE(DB_Player::getInstance()->GetPlayerName(out));
    EXPECT_EQ(out, "untouched");
    login->SetPassword("pw");
    login->SetUUID("uuid-1");
    DB_Player::getInstance()->SetPlayerName("nm");
    EXPECT_TRUE(login->GetPassword(out));
    EXPECT_EQ(out, "pw");
    EXPECT_TRUE(login->GetUUID(out));
    EXPECT_EQ(out, "uuid-1");
}

TEST(RankingCaches, AccountIsSavedInTheKestrinRecordAndLoadedBack) {
    NetTestEnvironment env;
    NetTestEnvironment::SetAccount("uuid-saved", "pw-saved", "saver");
    EXPECT_TRUE(DB_Login::getInstance()->SavePassword());
    EXPECT_TRUE(DB_Login::getInstance()->SaveUUID());
    DB_Player::getInstance()->SavePlayerName();
    // The account in memory is emptied after saving, and the record is then read again from its
    // file. Without both steps the loads below could succeed on values that never reached the
    // disk.
    NetTestEnvironment::SetAccount("", "", "");

    DataKestrinManager::getInstance()->Reload();  // from the file
    EXPECT_TRUE(DB_Login::getInstance()->LoadPassword());
    EXPECT_TRUE(DB_Login::getInstance()->LoadUUID());
    EXPECT_TRUE(DB_Player::getInstance()->LoadPlayerName());
    std::string text;
    ASSERT_TRUE(DB_Login::getInstance()->GetPassword(text));
    EXPECT_EQ(text, "pw-saved");
    ASSERT_TRUE(DB_Login::getInstance()->GetUUID(text));
    EXPECT_EQ(text, "uuid-saved");
    ASSERT_TRUE(DB_Player::getInstance()->GetPlayerName(text));
    EXPECT_EQ(text, "saver");
}

// LoadUUID succeeds without a saved uuid by falling back on the identifier of the installation,
// and it logs that value. The record's m_uuid must stay empty, so that the fallback does not turn
// into a saved account.
TEST(RankingCaches, WithoutASavedUuidTheInstallationIdentifierIsUsedAndNotSaved) {
    NetTestEnvironment env;
    ASSERT_TRUE(DB_Login::getInstance()->LoadUUID());
    std::string uuid;
    ASSERT_TRUE(DB_Login::getInstance()->GetUUID(uuid));
    EXPECT_GE(uuid.size(), 5u);
    EXPECT_TRUE(env.Logged("uuid = " + uuid));
    EXPECT_TRUE(DataKestrinManager::getInstance()->getData().m_uuid.empty());
}

TEST(RankingCaches, OwnRankIsKeptPerRankingAndNeverForTheChallenge) {
    NetTestEnvironment env;
    DB_Player* player = DB_Player::getInstance();
    player->SetPlayerRanking(5, 40, kLv99);
    player->SetPlayerRanking(1, 1, kChallenge);
    long rank = -9;
    long score = -9;
    ASSERT_TRUE(player->GetPlayerRanking(rank, score, kLv99));
    EXPECT_EQ(rank, 5);
    EXPECT_EQ(score, 40);
    // Set back so that the last check covers both refused reads: the challenge and the kind -1,
    // which lies outside the range.
    rank = -9;
    EXPECT_FALSE(player->GetPlayerRanking(rank, score, kChallenge));
    EXPECT_FALSE(player->GetPlayerRanking(rank, score, static_cast<DataRankingManager::Kind>(-1)));
    EXPECT_EQ(rank, -9);
}

// Rows 0 to 99 can be written, loaded or not, but they are read only once the list is marked as
// loaded.
TEST(RankingCaches, ListEntriesAreBoundedAndReadableOnlyWhenLoaded) {
    NetTestEnvironment env;
    DB_Ranking* cache = DB_Ranking::getInstance();
    struct Case {
        int index;
        bool stored;
    } cases[] = {{-1, false}, {0, true}, {99, true}, {100, false}, {5, true}};
    for (const Case& c : cases)
        EXPECT_EQ(cache->SetRanking(c.index, 1, 2, "n", kNormal), c.stored) << c.index;
    EXPECT_FALSE(cache->SetRanking(0, 1, 2, "n", kChallenge));
    // The number is the highest stored row plus one, not a count of filled rows: only 0, 99 and 5
    // were stored. Writing row 5 after row 99 does not lower it.
    EXPECT_EQ(cache->GetRankingNr(kNormal), 100);

    DB_Ranking::_tDB_Ranking entry;
    EXPECT_FALSE(cache->GetRanking(0, entry, kNormal));  // not loaded yet
    cache->SetLoadRanking(true, kNormal);
    ASSERT_TRUE(cache->GetRanking(5, entry, kNormal));
    EXPECT_TRUE(entry.valid);
    // A row in a gap can be read, but its valid flag is false, so callers have to check both the
    // return value and the flag.
    ASSERT_TRUE(cache->GetRanking(6, entry, kNormal));
    EXPECT_FALSE(entry.valid);
    EXPECT_FALSE(cache->GetRanking(100, entry, kNormal));

    cache->SetNeedLoadRanking(true, kNormal);
    cache->SetMyIndex(5, kNormal);
    // FreeRanking drops the rows, the own index and the loaded flag, but it keeps the need-to-load
    // flag, so a pending request for a new list survives it.
    cache->FreeRanking(kNormal);
    EXPECT_EQ(cache->GetRankingNr(kNormal), 0);
    EXPECT_FALSE(cache->IsLoadRanking(kNormal));
    EXPECT_TRUE(cache->GetNeedLoadRanking(kNormal));
    // Marked as loaded again so that the refusals below come from the dropped index and the
    // emptied rows, not from the flag.
    cache->SetLoadRanking(true, kNormal);
    int me = 0;
    EXPECT_FALSE(cache->GetMyIndex(me, kNormal));
    ASSERT_TRUE(cache->GetRanking(5, entry, kNormal));
    EXPECT_FALSE(entry.valid);
}

// The row and the index are set first and the loaded flag last. Until then both getters refuse,
// though the data is there; afterwards index 3 leads to the score 77.
TEST(RankingCaches, OwnIndexIsAnsweredOnlyForALoadedList) {
    NetTestEnvironment env;
    DB_MyRanking* cache = DB_MyRanking::getInstance();
    cache->SetRanking(3, 10, 77, "me", kNormal);
    cache->SetMyIndex(3, kNormal);
    int me = -1;
    long score = 0;
    EXPECT_FALSE(cache->GetMyIndex(me, kNormal));
    EXPECT_FALSE(cache->GetMyScore(score, kNormal));
    cache->SetLoadRanking(true, kNormal);
    ASSERT_TRUE(cache->GetMyIndex(me, kNormal));
    EXPECT_EQ(me, 3);
    ASSERT_TRUE(cache->GetMyScore(score, kNormal));
    EXPECT_EQ(score, 77);
    cache->SetMyIndex(4, kNormal);  // a row that holds nothing
    EXPECT_FALSE(cache->GetMyScore(score, kNormal));
}

}  // namespace
