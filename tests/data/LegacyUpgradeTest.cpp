// Save sets of the earlier release, written by LegacySaveFixture, through the
// start-up upgrade: converted exactly once with the values carried over, and a
// damaged legacy file kept aside while its record starts fresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "DB_Login.h"
#include "DB_Player.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "DataSystemManager.h"
#include "LegacySaveFixture.h"
#include "MessagepackUtil.h"
#include "SaveDataUpgrade.h"
#include "SubmitKey.h"
#include "TempSaveDir.h"

namespace {

// Stored in every legacy record and also fed to SubmitKey::Make, so the expected keys depend on
// it.
constexpr const char* kUuid = "6c9e1b2a-4f3d-4e8a-9b7c-1d2e3f405162";

// Stands in for a program start. The managers are singletons that outlive a test, so call this
// after the save files are in place and before SaveDataUpgrade::Run; otherwise they still hold the
// records of the previous directory.
void Launch() {
    DataPlayerManager::getInstance()->Reload();
    DataSystemManager::getInstance()->Reload();
    DataRankingManager::getInstance()->Reload();
    DataKestrinManager::getInstance()->Reload();
    DB_Login::getInstance()->LoadPassword();
    DB_Login::getInstance()->LoadUUID();
    DB_Player::getInstance()->LoadPlayerName();
}

// Most numbers depend on kind, so that a value carried into the wrong file shows up: kind 2 gives
// a first score of 38, rank 302 and time 1500000002. Only kind 1 has nothing pending. Name,
// password and uuid are the same for each kind.
LegacySaveFixture::_tLegacyRecord Legacy(int kind) {
    LegacySaveFixture::_tLegacyRecord r;
    r.scores = {40 - kind, 12, 3};
    r.name = "きこり";
    r.password = "pw-9";
    r.uuid = kUuid;
    r.pending = kind == 1 ? 0 : 1;
    r.rank = 300 + kind;
    r.rankingTime = 1500000000 + kind;
    r.volume = 0.3f;
    return r;
}

// Comparing two of these maps reveals an added, removed or altered file, but not one rewritten
// with the same bytes.
std::map<std::string, Bytes> Snapshot(const std::string& dir) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files[entry.path().filename()] = TempSaveDir::ReadBytes(entry.path());
    return files;
}

// Reads the file directly instead of asking a manager, so the checks see what is on the disk. A
// failed load is reported but does not stop the test; the record is then returned as far as it was
// filled.
template <class T>
T Stored(const std::string& path) {
    T record;
    EXPECT_TRUE(MessagepackUtil<T>().Load(path.c_str(), record)) << path;
    return record;
}

TEST(LegacyUpgrade, AnEarlierReleasesSaveSetIsConvertedOnceWithItsValues) {
    TempSaveDir dir;
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(LegacySaveFixture::Write(dir.Writable("PlayLayer_" + std::to_string(k)), Legacy(k)));
    Launch();
    ASSERT_TRUE(SaveDataUpgrade::Run());

    // The account is stored once, though all the legacy records carried a copy of it.
    const DataKestrin account = Stored<DataKestrin>(dir.Writable("Kestrin"));
    EXPECT_EQ(account.m_name, "きこり");
    EXPECT_EQ(account.m_password, "pw-9");
    EXPECT_EQ(account.m_uuid, kUuid);
    const DataSystem system = Stored<DataSystem>(dir.Writable("System"));
    EXPECT_EQ(system.m_firstRun, 0) << "an earlier player is not sent through the how-to";
    EXPECT_EQ(system.m_volume, 0.3f);
    // Stops before PlayLayer_3, which is checked separately below.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const DataPlayer p = Stored<DataPlayer>(dir.Writable("PlayLayer_" + std::to_string(k)));
        EXPECT_EQ(p.m_format, 1);
        // Fatal, because the next check indexes the list; the key list is guarded the same way
        // below.
        ASSERT_GE(p.m_score.size(), 3u);
        EXPECT_EQ(p.m_score[0], 40 - k);
        std::string key;
        // The legacy record has no keys, so the upgrade must make them. Among these three files
        // the expected key differs only through the score: 40, 39 and 38.
        ASSERT_TRUE(SubmitKey::Make(0, 40 - k, kUuid, "pw-9", key));
        ASSERT_FALSE(p.m_submitKey.empty());
        EXPECT_EQ(p.m_submitKey[0], key);
        const DataRanking r = Stored<DataRanking>(dir.Writable("RankingData_" + std::to_string(k)));
        EXPECT_EQ(r.m_submitPending, k == 1 ? 0 : 1);
        EXPECT_EQ(r.m_rank, 300 + k);
        EXPECT_EQ(r.m_rankingTime, 1500000000 + k);
    }
    EXPECT_EQ(Stored<DataPlayer>(dir.Writable("PlayLayer_3")).m_format, 0)
        << "the Lv99 record is not converted";

    // Every later launch finds nothing to convert and writes nothing.
    const std::map<std::string, Bytes> after = Snapshot(dir.WritableDir());
    // Launch reloads from the converted files, so Run must decide from what is on the disk and not
    // from what it remembers.
    for (int launch = 0; launch < 2; ++launch) {
        Launch();
        EXPECT_FALSE(SaveDataUpgrade::Run());
        EXPECT_EQ(Snapshot(dir.WritableDir()), after);
    }
}

// The copies of a save file kept aside ("<name>.bad-<time>"), by name.
std::vector<std::string> AsideCopies(TempSaveDir& dir, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.WritableDir())) {
        const std::string file = entry.path().filename().string();
        // rfind with position 0 matches only at the start of the name, so the live file
        // "PlayLayer_0" is not counted.
        if (file.rfind(name + ".bad-", 0) == 0) found.push_back(file);
    }
    // Directory order is unspecified; sorting lets two listings be compared directly.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(LegacyUpgrade, ADamagedLegacyFileIsKeptAsideAndItsRecordStartsFresh) {
    using Damage = LegacySaveFixture::Damage;
    for (Damage damage : {Damage::Truncated, Damage::LengthTooLarge, Damage::WrongTypeAfterFormat,
                          Damage::NotAnArray, Damage::CutRecord, Damage::Empty}) {
        SCOPED_TRACE(LegacySaveFixture::DamageName(damage));
        // A new directory for each kind of damage, so the count of copies kept aside starts at
        // zero.
        TempSaveDir dir;
        const Bytes damaged = LegacySaveFixture::Damaged(damage, Legacy(0));
        TempSaveDir::WriteBytes(dir.Writable("PlayLayer_0"), damaged);
        // An intact legacy record beside the damaged one, to show that the damage does not spread
        // to it.
        ASSERT_TRUE(LegacySaveFixture::Write(dir.Writable("PlayLayer_2"), Legacy(2)));
        Launch();
        EXPECT_TRUE(DataPlayerManager::getInstance()->IsDamaged(DataPlayerManager::DATA_KIND_NORMAL));

        // False means that nothing was converted, not that the disk is unchanged: the checks below
        // find the damaged file renamed.
        EXPECT_FALSE(SaveDataUpgrade::Run()) << "nothing is converted from a record that could not be read";
        const std::vector<std::string> kept = AsideCopies(dir, "PlayLayer_0");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(TempSaveDir::ReadBytes(dir.Writable(kept[0])), damaged) << "kept as it was";
        EXPECT_FALSE(std::filesystem::exists(dir.Writable("PlayLayer_0")));
        // A reference into the manager's own record, so it is used only before the next Launch
        // reloads it.
        const DataPlayer& fresh =
            DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_NORMAL);
        EXPECT_EQ(fresh.m_format, 1);
        // Twenty zeros, not an empty list: a fresh record is padded to its full length.
        EXPECT_EQ(fresh.m_score, std::vector<int32_t>(20, 0));
        EXPECT_EQ(fresh.m_submitKey, std::vector<std::string>(20));
        EXPECT_EQ(fresh.m_name, "");
        EXPECT_FALSE(std::filesystem::exists(dir.Writable("Kestrin")))
            << "no account made up from the damage";
        // 1 is the default, so the how-to is still shown; a successful conversion would have
        // stored 0.
        EXPECT_EQ(DataSystemManager::getInstance()->getData().m_firstRun, 1);
        // The readable legacy record is left as it was.
        EXPECT_EQ(DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_DANGER).m_score[0],
                  38);

        // A game saves the fresh record; the damaged file stays aside, and the next
        // launch finds nothing damaged.
        DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_NORMAL).m_score[0] = 5;
        DataPlayerManager::getInstance()->Save(DataPlayerManager::DATA_KIND_NORMAL);
        Launch();
        EXPECT_FALSE(DataPlayerManager::getInstance()->IsDamaged(DataPlayerManager::DATA_KIND_NORMAL));
        EXPECT_FALSE(SaveDataUpgrade::Run());
        EXPECT_EQ(DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_NORMAL).m_score[0],
                  5);
        EXPECT_EQ(AsideCopies(dir, "PlayLayer_0"), kept) << "only the damaged file is kept aside";
    }
}

// The rounds run back to back and may get the same time in the suffix, so the names must be kept
// apart by more than the time. The last byte, the round number, tells the files apart.
TEST(LegacyUpgrade, ADamagedFileIsNeverSetAsideOverAnEarlierOne) {
    TempSaveDir dir;
    for (int round = 0; round < 3; ++round) {
        // Four bytes only fill the length header, with no cipher text behind it, so the file
        // counts as damaged.
        TempSaveDir::WriteBytes(dir.Writable("PlayLayer_5"), Bytes{1, 2, 3, static_cast<uint8_t>(round)});
        Launch();
        EXPECT_EQ(DataPlayerManager::getInstance()->SetAsideDamaged(), 1);
    }
    // Each round's file is kept under a name of its own (oldest first).
    const std::vector<std::string> kept = AsideCopies(dir, "PlayLayer_5");
    ASSERT_EQ(kept.size(), 3u);
    // A set ignores the order of names and merges equal contents, so three members prove that no
    // round replaced another's file.
    std::set<Bytes> contents;
    for (const std::string& name : kept) contents.insert(TempSaveDir::ReadBytes(dir.Writable(name)));
    EXPECT_EQ(contents, (std::set<Bytes>{{1, 2, 3, 0}, {1, 2, 3, 1}, {1, 2, 3, 2}}));
}

}  // namespace
