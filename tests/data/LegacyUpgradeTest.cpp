// Save sets of the earlier release, written by LegacySaveFixture, through the
// start-up upgrade: converted exactly once with the values carried over, a
// damaged legacy file kept aside while its record starts fresh, a current account
// never replaced, and an upgrade killed at any write finished at the next start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "engine/base/Log.h"

namespace {

constexpr const char* kUuid = "6c9e1b2a-4f3d-4e8a-9b7c-1d2e3f405162";

// Plays a start of the program. The managers are singletons that outlive a test, so each is made
// to read the current TempSaveDir again; the login and player-name loads come last, to pick up the
// account of this folder. Files have to be in place before the call.
void Launch() {
    DataPlayerManager::getInstance()->Reload();
    DataSystemManager::getInstance()->Reload();
    DataRankingManager::getInstance()->Reload();
    DataKestrinManager::getInstance()->Reload();
    DB_Login::getInstance()->LoadPassword();
    DB_Login::getInstance()->LoadUUID();
    DB_Player::getInstance()->LoadPlayerName();
}

// Varies the values by kind, so that one carried into the wrong slot shows up. Kind 2 gives a best
// result of 38, rank 302, time 1500000002 and pending 1; pending is 0 for kind 1 alone.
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

// The whole folder, keyed by file name, with nothing filtered out. Comparing two of these maps
// notices a new file, a vanished file and a changed byte alike.
std::map<std::string, Bytes> Snapshot(const std::string& dir) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files[entry.path().filename()] = TempSaveDir::ReadBytes(entry.path());
    return files;
}

// Reads from the disk, past the managers, so the tests check what was written and not what is
// still in memory. A failed load marks the test as failed but goes on with the record as it
// stands; ASSERT_TRUE cannot be used in a function that returns a value.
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

    const DataKestrin account = Stored<DataKestrin>(dir.Writable("Kestrin"));
    EXPECT_EQ(account.m_name, "きこり");
    EXPECT_EQ(account.m_password, "pw-9");
    EXPECT_EQ(account.m_uuid, kUuid);
    const DataSystem system = Stored<DataSystem>(dir.Writable("System"));
    EXPECT_EQ(system.m_firstRun, 0) << "an earlier player is not sent through the how-to";
    EXPECT_EQ(system.m_volume, 0.3f);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const DataPlayer p = Stored<DataPlayer>(dir.Writable("PlayLayer_" + std::to_string(k)));
        EXPECT_EQ(p.m_format, 1);
        ASSERT_GE(p.m_score.size(), 3u);
        EXPECT_EQ(p.m_score[0], 40 - k);
        std::string key;
        // The key is rebuilt from the best result and the account inside the legacy record, for k
        // = 1 from result 39. The upgrade has to arrive at the same key although the legacy file
        // held none.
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
    // Record 3 still has format 0 here, yet Run() has to give false: an unconverted Lv99 record
    // must not start the conversion again.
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
        // rfind() with position 0 can match at the start only, which makes this a prefix test. The
        // ".bad-" behind the name keeps PlayLayer_1 from taking in copies of PlayLayer_13.
        if (file.rfind(name + ".bad-", 0) == 0) found.push_back(file);
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(LegacyUpgrade, ADamagedLegacyFileIsKeptAsideAndItsRecordStartsFresh) {
    using Damage = LegacySaveFixture::Damage;
    for (Damage damage : {Damage::Truncated, Damage::LengthTooLarge, Damage::WrongTypeAfterFormat,
                          Damage::NotAnArray, Damage::CutRecord, Damage::Empty}) {
        SCOPED_TRACE(LegacySaveFixture::DamageName(damage));
        TempSaveDir dir;
        const Bytes damaged = LegacySaveFixture::Damaged(damage, Legacy(0));
        TempSaveDir::WriteBytes(dir.Writable("PlayLayer_0"), damaged);
        // A readable legacy record beside the damaged one. Run() is still expected to give false:
        // a legacy record 2 alone does not start the conversion.
        ASSERT_TRUE(LegacySaveFixture::Write(dir.Writable("PlayLayer_2"), Legacy(2)));
        Launch();
        EXPECT_TRUE(DataPlayerManager::getInstance()->IsDamaged(DataPlayerManager::DATA_KIND_NORMAL));

        EXPECT_FALSE(SaveDataUpgrade::Run()) << "nothing is converted from a record that could not be read";
        const std::vector<std::string> kept = AsideCopies(dir, "PlayLayer_0");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(TempSaveDir::ReadBytes(dir.Writable(kept[0])), damaged) << "kept as it was";
        // The old name is free afterwards, so the save further down creates a new file instead of
        // replacing the damaged one.
        EXPECT_FALSE(std::filesystem::exists(dir.Writable("PlayLayer_0")));
        const DataPlayer& fresh =
            DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_NORMAL);
        // Format 1 from the start: a fresh record must not look like a legacy one, or the next
        // launch would try to convert its zeros.
        EXPECT_EQ(fresh.m_format, 1);
        EXPECT_EQ(fresh.m_score, std::vector<int32_t>(20, 0));
        EXPECT_EQ(fresh.m_submitKey, std::vector<std::string>(20));
        EXPECT_EQ(fresh.m_name, "");
        EXPECT_FALSE(std::filesystem::exists(dir.Writable("Kestrin")))
            << "no account made up from the damage";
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

// Damages the same record three times within moments, the case in which names built from the time
// could collide.
TEST(LegacyUpgrade, ADamagedFileIsNeverSetAsideOverAnEarlierOne) {
    TempSaveDir dir;
    for (int round = 0; round < 3; ++round) {
        // Four bytes are no more than a length header with no cipher text behind it, so the load
        // fails in each round.
        TempSaveDir::WriteBytes(dir.Writable("PlayLayer_5"), Bytes{1, 2, 3, static_cast<uint8_t>(round)});
        Launch();
        EXPECT_EQ(DataPlayerManager::getInstance()->SetAsideDamaged(), 1);
    }
    // Each round's file is kept under a name of its own (oldest first).
    const std::vector<std::string> kept = AsideCopies(dir, "PlayLayer_5");
    ASSERT_EQ(kept.size(), 3u);
    // Told apart by their last byte: each round's file is there once.
    std::vector<int> rounds;
    for (const std::string& name : kept) {
        const Bytes bytes = TempSaveDir::ReadBytes(dir.Writable(name));
        ASSERT_EQ(bytes.size(), 4u);
        EXPECT_TRUE(bytes[0] == 1 && bytes[1] == 2 && bytes[2] == 3) << name;
        rounds.push_back(bytes[3]);
    }
    std::sort(rounds.begin(), rounds.end());
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(rounds, (std::vector<int>{0, 1, 2}));
}

}  // namespace

namespace {

DataKestrin Account(const std::string& name, const std::string& password, const std::string& uuid) {
    DataKestrin a;
    a.m_name = name;
    a.m_password = password;
    a.m_uuid = uuid;
    return a;
}

bool SameAccount(const DataKestrin& a, const DataKestrin& b) {
    return a.m_name == b.m_name && a.m_password == b.m_password && a.m_uuid == b.m_uuid;
}

// A legacy record 0 and what the account file holds beside it: the account in
// "Kestrin" afterwards, and the account kept aside (or none).
TEST(LegacyUpgrade, TheAccountIsTakenOnlyWhereTheAccountFileHoldsNone) {
    const DataKestrin now = Account("いまの", "pw-now-1", "0f8fad5b-d9cb-469f-a165-70867728950e");
    const DataKestrin none;
    // A name alone does not count as an account: the expected result keeps this name and takes
    // password and uuid from the legacy record.
    const DataKestrin onlyName = Account("なまえ", "", "");
    const DataKestrin old = Account("きこり", "pw-9", kUuid);
    // Whole is Legacy(0) as it is, OnlyFormat a record cut down to its format number, EmptyAccount
    // a full record with blank name, password and uuid. All three have format 0 and so start the
    // conversion.
    enum class OldRecord { Whole, OnlyFormat, EmptyAccount };
    // One row per combination of account file and old record. The pointers refer to the accounts
    // declared above, and keptAside is null where no account may be set aside; only two complete
    // and different accounts lead to a copy.
    struct Case {
        const char* what;
        const DataKestrin* current;  // null: no account file
        OldRecord record;
        DataKestrin after;
        const DataKestrin* keptAside;
    } cases[] = {
        {"no account file", nullptr, OldRecord::Whole, old, nullptr},
        {"an empty account file", &none, OldRecord::Whole, old, nullptr},
        {"a name without an account", &onlyName, OldRecord::Whole, Account("なまえ", "pw-9", kUuid), nullptr},
        {"the same account", &old, OldRecord::Whole, old, nullptr},
        {"another account", &now, OldRecord::Whole, now, &old},
        {"an account and an old record of [0]", &now, OldRecord::OnlyFormat, now, nullptr},
        {"no account and an old record of [0]", nullptr, OldRecord::OnlyFormat, none, nullptr},
        {"an account and an old record with empty account fields", &now, OldRecord::EmptyAccount, now, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempSaveDir dir;
        if (c.current) {
            ASSERT_TRUE(MessagepackUtil<DataKestrin>().Save(*c.current, dir.Writable("Kestrin").c_str()));
        }
        LegacySaveFixture::_tLegacyRecord record = Legacy(0);
        if (c.record == OldRecord::EmptyAccount) record.name = record.password = record.uuid = "";
        if (c.record == OldRecord::OnlyFormat) {
            // An array of one element, the 0 of the format. The cast is needed where char is
            // signed, as 0x91 would be a narrowing conversion inside braces.
            ASSERT_TRUE(LegacySaveFixture::WritePayload(dir.Writable("PlayLayer_0"), {char(0x91), 0x00}));
        } else {
            ASSERT_TRUE(LegacySaveFixture::Write(dir.Writable("PlayLayer_0"), record));
        }
        // What the settings and the rankings held before: an old record of [0] leaves them be.
        DataSystem settings;
        settings.m_volume = settings.m_volume2 = 0.6f;
        ASSERT_TRUE(MessagepackUtil<DataSystem>().Save(settings, dir.Writable("System").c_str()));
        DataRanking ranking;
        ranking.m_rank = 77;
        ranking.m_rankingTime = 1400000000;
        ASSERT_TRUE(MessagepackUtil<DataRanking>().Save(ranking, dir.Writable("RankingData_0").c_str()));

        std::vector<std::string> lines;
        // The sink writes into a local vector, so it is taken off again before a check can leave
        // the loop body; left in place it would refer to a vector that is gone.
        engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
        Launch();
        const bool converted = SaveDataUpgrade::Run();
        engine::setLogSink(nullptr);
        EXPECT_TRUE(converted);

        DataKestrin stored;
        if (std::filesystem::exists(dir.Writable("Kestrin"))) stored = Stored<DataKestrin>(dir.Writable("Kestrin"));
        EXPECT_TRUE(SameAccount(stored, c.after)) << stored.m_name << " " << stored.m_uuid;
        // Memory has to agree with the disk, or the next save of the account would undo the
        // upgrade.
        EXPECT_TRUE(SameAccount(DataKestrinManager::getInstance()->getData(), c.after));
        std::string password;
        DB_Login::getInstance()->GetPassword(password);
        EXPECT_EQ(password, c.after.m_password);

        const std::string aside = dir.Writable(SaveDataUpgrade::KeptAccountName());
        ASSERT_EQ(std::filesystem::exists(aside), c.keptAside != nullptr);
        if (c.keptAside) {
            EXPECT_TRUE(SameAccount(Stored<DataKestrin>(aside), *c.keptAside));
            const bool logged = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.find(aside) != std::string::npos;
            });
            EXPECT_TRUE(logged) << "the kept account is named in the log";
            // The log may name the file of the kept account, but no line may hold its password.
            for (const std::string& l : lines) EXPECT_EQ(l.find(old.m_password), std::string::npos) << l;
        }
        const DataSystem system = Stored<DataSystem>(dir.Writable("System"));
        // A record of [0] has no volume, rank or time to give, and defaults must not overwrite
        // what was stored before: 0.6 and rank 77 stay, where a full record brings 0.3 and rank
        // 300.
        EXPECT_EQ(system.m_volume, c.record == OldRecord::OnlyFormat ? 0.6f : 0.3f);
        EXPECT_EQ(system.m_firstRun, 0);
        const DataRanking r = Stored<DataRanking>(dir.Writable("RankingData_0"));
        EXPECT_EQ(r.m_rank, c.record == OldRecord::OnlyFormat ? 77 : 300);
        EXPECT_EQ(r.m_rankingTime, c.record == OldRecord::OnlyFormat ? 1400000000 : 1500000000);
        EXPECT_EQ(Stored<DataPlayer>(dir.Writable("PlayLayer_0")).m_format, 1);
    }
}

// Every file of a folder, by name (the files the store names as its own temporaries
// are left out: the next start removes them; so is the installation's random id).
// The names of the files that differ between two folders' records.
std::string Differing(const std::map<std::string, Bytes>& a, const std::map<std::string, Bytes>& b) {
    std::string names;
    // Two passes, since each map may have names the other lacks. With a = {X, Y}, b = {X, Z} and
    // the same X, the result is "Y Z(missing) "; equal maps give an empty string.
    for (const auto& [name, bytes] : a) {
        auto it = b.find(name);
        if (it == b.end() || it->second != bytes) names += name + " ";
    }
    for (const auto& [name, bytes] : b)
        if (a.find(name) == a.end()) names += name + "(missing) ";
    return names;
}

// Snapshot() with two exceptions: leftover temporaries and the random id differ from folder to
// folder and would show up as differences that the upgrade did not cause.
std::map<std::string, Bytes> Records(const std::string& dir) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp-") != std::string::npos || name == "InstallationId") continue;
        files[name] = TempSaveDir::ReadBytes(entry.path());
    }
    return files;
}

// A failed ASSERT_TRUE leaves this helper only, and the caller goes on. The second account sends
// the upgrade down the path in which the legacy account is kept aside.
void WriteLegacySet(TempSaveDir& dir, bool withOtherAccount) {
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(LegacySaveFixture::Write(dir.Writable("PlayLayer_" + std::to_string(k)), Legacy(k)));
    if (withOtherAccount) {
        const DataKestrin now = Account("いまの", "pw-now-1", "0f8fad5b-d9cb-469f-a165-70867728950e");
        ASSERT_TRUE(MessagepackUtil<DataKestrin>().Save(now, dir.Writable("Kestrin").c_str()));
    }
}

// The start-up upgrade killed at each change it makes to the disk (before the
// change: the temporary file's creation, its writing, its flush, the rename, a
// file set aside): the next start ends with the very files of an upgrade that was
// never interrupted.
TEST(LegacyUpgrade, AnUpgradeKilledAtAnyWriteEndsAsAWholeOneAtTheNextStart) {
    for (bool withOtherAccount : {false, true}) {
        SCOPED_TRACE(withOtherAccount ? "beside another account" : "alone");
        std::map<std::string, Bytes> reference;
        int steps = 0;
        {
            TempSaveDir dir;
            WriteLegacySet(dir, withOtherAccount);
            Launch();
            // Counts the changes of a complete run; returning true lets each one go ahead. The
            // hook is set after Launch(), here and in the child below, so that step n means the
            // same change in both.
            engine::services().files->setFaultHook([&](const char*, const std::string&) {
                ++steps;
                return true;
            });
            ASSERT_TRUE(SaveDataUpgrade::Run());
            engine::services().files->setFaultHook(nullptr);
            reference = Records(dir.WritableDir());
        }
        // If the hook no longer saw the changes, steps would be 0 and the loop below would pass
        // without testing anything.
        ASSERT_GT(steps, 20);
        for (int kill = 0; kill < steps; ++kill) {
            SCOPED_TRACE(kill);
            TempSaveDir dir;
            WriteLegacySet(dir, withOtherAccount);
            // The child can die in the middle of the upgrade while the parent lives on to inspect
            // the folder. It works on its own copy of the memory, so the parent's managers see
            // nothing of what it loaded.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Launch();
                int step = 0;
                engine::services().files->setFaultHook([&](const char*, const std::string&) {
                    // _exit() runs no destructors and no exit handlers, so dir is not destroyed in
                    // the child and the folder stays as it was at that moment.
                    if (step++ == kill) ::_exit(0);  // dies here, as under kill -9
                    return true;
                });
                // Getting past this call means that the chosen step never came; the exit code 3
                // then fails the check in the parent.
                SaveDataUpgrade::Run();
                ::_exit(3);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "killed at its write";

            // Either the legacy save set still starts the conversion, or it is whole.
            const DataPlayer first = Stored<DataPlayer>(dir.Writable("PlayLayer_0"));
            // Format 1 in record 0 ends the conversion for good, so it may reach the disk only
            // when the other files are complete. A kill before that leaves format 0, and the next
            // start converts again.
            if (first.m_format == 1) {
                EXPECT_EQ(Differing(Records(dir.WritableDir()), reference), "");
            }

            // The next start: the store is registered again, the upgrade runs.
            FileDispatcher::getInstance()->SetInterface(new FileInterfaceEngine);
            Launch();
            // The result is not checked: it depends on whether the kill came before or after
            // record 0 was written.
            SaveDataUpgrade::Run();
            EXPECT_EQ(Differing(Records(dir.WritableDir()), reference), "");
            // Records() passes over temporaries, so the leftovers of the killed run are looked for
            // separately.
            for (const auto& entry : std::filesystem::directory_iterator(dir.WritableDir())) {
                EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                    << "left by the killed run: " << entry.path();
            }
        }
    }
}

}  // namespace
