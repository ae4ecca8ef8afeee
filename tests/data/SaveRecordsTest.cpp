/*
 * Checks the stored records (results, settings, rankings, account), the ranking rules built on
 * them and the upgrade of older save sets. A test builds a folder with TempSaveDir, puts files
 * there as records, payloads or raw bytes, reloads the managers and then looks at what they hold
 * or reads the files back from the disk. The managers are singletons shared by the tests, so files
 * have to be in place before ReloadRecords(), and ReloadAccount() follows it where the login
 * matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "DB_Login.h"
#include "DB_Player.h"
#include "DataFileLocation.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "DataSystemManager.h"
#include "MessagepackUtil.h"
#include "SaveDataUpgrade.h"
#include "SubmitKey.h"
#include "TempSaveDir.h"
#include "engine/base/Log.h"

namespace {

using DataKind = DataPlayerManager::DataKind;
using Kind = DataRankingManager::Kind;

// These four give references to the singletons, so a change made through getData() stays in the
// manager until the next reload throws it away, saved or not.
DataPlayerManager& Players() {
    return *DataPlayerManager::getInstance();
}
DataSystemManager& System() {
    return *DataSystemManager::getInstance();
}
DataRankingManager& Rankings() {
    return *DataRankingManager::getInstance();
}
DataKestrinManager& Kestrin() {
    return *DataKestrinManager::getInstance();
}

// Cut at 31 characters. The pattern must hold exactly one integer conversion, as in "PlayLayer_%d"
// with 13 for "PlayLayer_13".
std::string Numbered(const char* pattern, int n) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// The managers load at first use; each test starts them again from its own files.
void ReloadRecords() {
    Players().Reload();
    System().Reload();
    Rankings().Reload();
    Kestrin().Reload();
}

// The login and player-name objects have loads of their own, apart from the managers' Reload().
// Call this after ReloadRecords(), so that they take the account from the folder of the current
// test.
void ReloadAccount() {
    DB_Login::getInstance()->LoadPassword();
    DB_Login::getInstance()->LoadUUID();
    DB_Player::getInstance()->LoadPlayerName();
}

// A failed save ends this helper only, since ASSERT_TRUE just returns from a void function; the
// calling test is marked as failed but goes on.
template <class T>
void Store(const std::string& path, const T& record) {
    ASSERT_TRUE(MessagepackUtil<T>().Save(record, path.c_str())) << path;
}

template <class T>
T Stored(const std::string& path) {
    T record;
    EXPECT_TRUE(MessagepackUtil<T>().Load(path.c_str(), record)) << path;
    return record;
}

// Enciphers and stores bytes that need not be a valid record, which Store() cannot do: short
// arrays or wrong types.
void StorePayload(const std::string& path, const Bytes& payload) {
    // data() of an empty vector may be null, so an empty payload is passed as a valid pointer with
    // size 0.
    static const uint8_t nothing = 0;
    FileInterfaceEngine store;
    ASSERT_TRUE(store.Save(payload.empty() ? &nothing : payload.data(), payload.size(), path.c_str()));
}

// Two digits make a byte: "1f0a" gives 0x1f, 0x0a. A single digit at the end is dropped, and a
// pair such as "zz" makes std::stoul throw.
Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The stored bytes of a file before enciphering (without the padding).
Bytes Payload(const std::string& path) {
    // Load() hands over an array that this function must free with delete[]. EXPECT_NE does not
    // stop the function, so null needs the check of its own before the range is copied.
    FileInterfaceEngine store;
    unsigned long size = 0;
    char* buffer = store.Load(path.c_str(), size);
    EXPECT_NE(buffer, nullptr) << path;
    if (buffer == nullptr) return {};
    Bytes payload(buffer, buffer + size);
    delete[] buffer;
    return payload;
}

// A submit key of the stored form (two characters of the uuid, 30 digest digits).
std::string Key(int n) {
    // 32 characters in all: Key(13) is "f8", 29 zeros and a "d". Different numbers give different
    // keys, so a key stored in the wrong record would be noticed.
    char key[40];
    std::snprintf(key, sizeof key, "f8%030x", n);
    return key;
}

std::set<std::string> FilesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
}

TEST(SaveRecords, FreshInstallationHasTheDefaults) {
    TempSaveDir dir(true);
    // The default ranking time is the moment the record is made, which no fixed value can match.
    // The clock is read before and after the reload, and the stored time has to lie between the
    // two.
    const int64_t before = std::time(nullptr);
    ReloadRecords();
    const int64_t after = std::time(nullptr);
    for (int k = 0; k < DataPlayerManager::kRecordCount; ++k) {
        const DataPlayer& p = Players().getData(static_cast<DataKind>(k));
        EXPECT_EQ(p.m_format, 1) << k;
        EXPECT_EQ(p.m_score, std::vector<int32_t>(20, 0)) << k;
        EXPECT_EQ(p.m_submitKey, std::vector<std::string>(20, "")) << k;
        EXPECT_EQ(p.m_volume, 1.0f) << k;
        EXPECT_EQ(p.m_rank, -1) << k;
        EXPECT_GE(p.m_rankingTime, before);
        EXPECT_LE(p.m_rankingTime, after);
        EXPECT_EQ(p.m_challengePoint, 0);
    }
    EXPECT_EQ(System().getData().m_firstRun, 1);
    EXPECT_EQ(System().getData().m_noticeVersion, 0);
    EXPECT_EQ(System().getData().m_volume, 1.0f);
    EXPECT_EQ(System().getData().m_volume2, 1.0f);
    EXPECT_EQ(System().getData().m_lv99Checkpoint, 0);
    for (int k = 0; k < DataRankingManager::kRankingCount; ++k) {
        const DataRanking& r = Rankings().getData(static_cast<Kind>(k));
        EXPECT_EQ(r.m_submitPending, 1);
        EXPECT_EQ(r.m_rank, -1);
        EXPECT_EQ(r.m_rankScore, -1);
        EXPECT_GE(r.m_rankingTime, before);
        EXPECT_LE(r.m_rankingTime, after);
    }
    EXPECT_TRUE(Kestrin().getData().m_uuid.empty());
    EXPECT_TRUE(Kestrin().getData().m_name.empty());
    // Loading writes nothing.
    EXPECT_TRUE(FilesIn(dir.WritableDir()).empty());
}

TEST(SaveRecords, EveryRecordSurvivesSaveAndReload) {
    TempSaveDir dir;
    ReloadRecords();
    for (int k = 0; k < DataPlayerManager::kRecordCount; ++k) {
        DataPlayer& p = Players().getData(static_cast<DataKind>(k));
        // Results fall from 50 - k to 31 - k, so with k = 13 the last one is still 18 and no
        // result is 0, the value used as padding.
        for (int i = 0; i < 20; ++i) p.m_score[i] = 50 - k - i;  // best first
        p.m_submitKey[0] = Key(k);
        p.m_challengePoint = k * 3;
        p.m_reserved = 7;
        p.m_name = Numbered("old %d", k);
        // Beyond the range of 32 bits (2147483647 at most when signed), so a time cut down on its
        // way to the file would show.
        p.m_rankingTime = 5000000000LL + k;
        Players().Save(static_cast<DataKind>(k));
    }
    System().getData().m_noticeVersion = 6;
    System().getData().m_firstRun = 0;
    System().getData().m_volume = 0.3f;
    System().getData().m_volume2 = 0.3f;
    System().getData().m_lv99Checkpoint = 40;
    EXPECT_TRUE(System().Save());
    for (int k = 0; k < DataRankingManager::kRankingCount; ++k) {
        DataRanking& r = Rankings().getData(static_cast<Kind>(k));
        r.m_submitPending = 0;
        r.m_rank = 1000 + k;
        r.m_rankingTime = 123 + k;
        r.m_rankScore = 30 + k;
        EXPECT_TRUE(Rankings().Save(static_cast<Kind>(k)));
    }
    Kestrin().getData().m_name = "Taro";
    Kestrin().getData().m_password = "pass";
    Kestrin().getData().m_uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    EXPECT_TRUE(Kestrin().Save());

    // Saving the account also leaves a "Kestrin.last-good" beside it. The counts 14 and 4 are
    // written out here, so a change of the managers' constants shows as a change of the files on
    // the disk.
    std::set<std::string> expected = {"System", "Kestrin", "Kestrin.last-good"};
    for (int k = 0; k < 14; ++k) expected.insert(Numbered("PlayLayer_%d", k));
    for (int k = 0; k < 4; ++k) expected.insert(Numbered("RankingData_%d", k));
    EXPECT_EQ(FilesIn(dir.WritableDir()), expected);

    // From here on the values come from the files; without the reload the checks would only see
    // the memory they were set in.
    ReloadRecords();
    for (int k = 0; k < DataPlayerManager::kRecordCount; ++k) {
        const DataPlayer& p = Players().getData(static_cast<DataKind>(k));
        EXPECT_EQ(p.m_score[0], 50 - k);
        EXPECT_EQ(p.m_score[19], 31 - k);
        EXPECT_EQ(p.m_score.size(), 20u);
        EXPECT_EQ(p.m_submitKey[0], Key(k));
        EXPECT_EQ(p.m_challengePoint, k * 3);
        EXPECT_EQ(p.m_reserved, 7);
        EXPECT_EQ(p.m_name, Numbered("old %d", k));
        EXPECT_EQ(p.m_rankingTime, 5000000000LL + k);
    }
    EXPECT_EQ(System().getData().m_noticeVersion, 6);
    EXPECT_EQ(System().getData().m_firstRun, 0);
    EXPECT_EQ(System().getData().m_volume, 0.3f);
    EXPECT_EQ(System().getData().m_lv99Checkpoint, 40);
    for (int k = 0; k < DataRankingManager::kRankingCount; ++k) {
        const DataRanking& r = Rankings().getData(static_cast<Kind>(k));
        EXPECT_EQ(r.m_submitPending, 0);
        EXPECT_EQ(r.m_rank, 1000 + k);
        EXPECT_EQ(r.m_rankingTime, 123 + k);
        EXPECT_EQ(r.m_rankScore, 30 + k);
    }
    EXPECT_EQ(Kestrin().getData().m_name, "Taro");
    EXPECT_EQ(Kestrin().getData().m_password, "pass");
    EXPECT_EQ(Kestrin().getData().m_uuid, "0f8fad5b-d9cb-469f-a165-70867728950e");
}

TEST(SaveRecords, AShortArrayCountsAsLoadedAndListsArePadded) {
    TempSaveDir dir(true);
    // [0, [7, 6], "amy"] in the writable directory; a full record in the legacy one.
    StorePayload(dir.Writable("PlayLayer_0"), Bytes{0x93, 0x00, 0x92, 0x07, 0x06, 0xa3, 'a', 'm', 'y'});
    // Would show up as "legacy" and "pw" if the short record above counted as a failure and the
    // second directory were read.
    DataPlayer legacy;
    legacy.m_name = "legacy";
    legacy.m_password = "pw";
    Store(dir.Legacy("PlayLayer_0"), legacy);
    // More than 20 results stay as they are.
    DataPlayer many;
    // Longer than the usual 20, with the same value in each place, to show that padding only fills
    // up and never cuts.
    many.m_score.assign(25, 3);
    Store(dir.Writable("PlayLayer_5"), many);
    ReloadRecords();

    const DataPlayer& p = Players().getData(DataPlayerManager::DATA_KIND_NORMAL);
    // Loading keeps the stored format; turning 0 into 1 is the work of the upgrade.
    EXPECT_EQ(p.m_format, 0);
    std::vector<int32_t> scores(20, 0);
    scores[0] = 7;
    scores[1] = 6;
    EXPECT_EQ(p.m_score, scores);
    EXPECT_EQ(p.m_name, "amy");
    EXPECT_EQ(p.m_password, "");  // the legacy directory was not tried
    EXPECT_EQ(p.m_submitKey, std::vector<std::string>(20, ""));
    EXPECT_EQ(p.m_volume, 1.0f);
    EXPECT_EQ(Players().getData(static_cast<DataKind>(5)).m_score, std::vector<int32_t>(25, 3));
    EXPECT_EQ(Players().getData(static_cast<DataKind>(5)).m_submitKey.size(), 20u);
}

TEST(SaveRecords, UnreadableFilesFallBackToTheLegacyDirectory) {
    TempSaveDir dir(true);
    ReloadRecords();  // the managers exist before the files do: the reload below is their only read
    // Volume stored as an integer: the read fails after two fields.
    StorePayload(dir.Writable("System"), Bytes{0x94, 0x07, 0x00, 0x01, 0x01});
    StorePayload(dir.Legacy("System"), Bytes{0x91, 0x03});
    // Missing in the writable directory, present in the legacy one.
    DataKestrin account;
    account.m_name = "Hanako";
    Store(dir.Legacy("Kestrin"), account);
    // Damaged in both: the defaults (a read that fails half-way changes nothing).
    TempSaveDir::WriteBytes(dir.Writable("RankingData_2"), Bytes{1, 2, 3});
    // The first element reads as 0, then a float stands where an integer is due. The pending flag
    // must therefore come back as its default 1 and not as this 0.
    StorePayload(dir.Legacy("RankingData_2"), Bytes{0x92, 0x00, 0xca, 0, 0, 0, 0});
    ReloadRecords();

    // 3 is from the legacy file; 7 would be the value read from the writable one before its volume
    // failed.
    EXPECT_EQ(System().getData().m_noticeVersion, 3);
    EXPECT_EQ(System().getData().m_firstRun, 1) << "nothing is taken from the failed first read";
    EXPECT_EQ(System().getData().m_volume, 1.0f);
    EXPECT_EQ(Kestrin().getData().m_name, "Hanako");
    EXPECT_EQ(Rankings().getData(DataRankingManager::KIND_DANGER).m_submitPending, 1);
    EXPECT_EQ(Rankings().getData(DataRankingManager::KIND_DANGER).m_rank, -1);

    // Saving always goes to the writable directory.
    ASSERT_TRUE(Kestrin().Save());
    EXPECT_EQ(Stored<DataKestrin>(dir.Writable("Kestrin")).m_name, "Hanako");
}

// Whole save files of an earlier release: MessagePack written by hand, enciphered
// with OpenSSL's Blowfish under the default key (halves byte-reversed). They load
// field by field, and saving the loaded records gives the very same files back.
TEST(SaveRecords, FilesOfAnEarlierReleaseLoadAndAreWrittenBackUnchanged) {
    const std::string uuid = "6a1f0c2e-93b4-4d7a-b1c5-0e8f2d4a9c37";
    struct Case {
        const char* name;
        const char* file;
    } files[] = {
        // [6, 0, 0.7, 0.7, 0, 0, 30]
        {"System", "1000000007565069561663580a9fc59628d24097"},
        // [0, 1234, 1650000000, 88]
        {"RankingData_1", "0b000000f64465a8e1b48b9ab99a83144e16fe91"},
        // [0, "Taro", "pw-0123", uuid (raw16)]
        {"Kestrin",
         "3600000087b7a0b69ee2596a067e97d2700137af32336877ec87152537b7a0ba5414ea0e7da187f5"
         "5285f0907c9cd9d07dd9e0e93ace5aa061b585c3"},
        // [1, [50, 29, 14, 3, 0 x 16], "", "", "", 0, -1, 5000000000, 1.0, 40, 0,
        //  ["ab" + 30 x "c" (raw16), "1f" + 30 x "0" (raw16), "" x 18]]
        // (enciphered by our own store, which the three files above hold to OpenSSL's bytes)
        {"PlayLayer_2",
         "890000003ee32d926ac2309ca559c9f0c3ee8b5fa0cd3aecfef6873a4bdbaefbb0be27db866a9d7c"
         "c34fa25191eacd2edab9923c7f85d15ed641eb79b88de1390dcc129bb88de1390dcc129bb88de139"
         "0dcc129b903915c71124538c285c19df49687f3ad63d5ed56e17ff89d63d5ed56e17ff89f6947188"
         "d6367d91ad88c20f431e35d6ad88c20f431e35d684caf753e8a450bf"},
    };
    TempSaveDir dir;
    for (const Case& c : files) TempSaveDir::WriteBytes(dir.Writable(c.name), FromHex(c.file));
    ReloadRecords();

    const DataSystem& system = System().getData();
    EXPECT_EQ(system.m_noticeVersion, 6);
    EXPECT_EQ(system.m_firstRun, 0);
    EXPECT_EQ(system.m_volume, 0.7f);
    EXPECT_EQ(system.m_volume2, 0.7f);
    EXPECT_EQ(system.m_reserved1, 0);
    EXPECT_EQ(system.m_reserved2, 0);
    EXPECT_EQ(system.m_lv99Checkpoint, 30);
    const DataRanking& ranking = Rankings().getData(DataRankingManager::KIND_HARD);
    EXPECT_EQ(ranking.m_submitPending, 0);
    EXPECT_EQ(ranking.m_rank, 1234);
    EXPECT_EQ(ranking.m_rankingTime, 1650000000);
    EXPECT_EQ(ranking.m_rankScore, 88);
    EXPECT_EQ(Kestrin().getData().m_name, "Taro");
    EXPECT_EQ(Kestrin().getData().m_password, "pw-0123");
    EXPECT_EQ(Kestrin().getData().m_uuid, uuid);
    const DataPlayer& player = Players().getData(DataPlayerManager::DATA_KIND_DANGER);
    std::vector<int32_t> scores(20, 0);
    scores[0] = 50;
    scores[1] = 29;
    scores[2] = 14;
    scores[3] = 3;
    EXPECT_EQ(player.m_format, 1);
    EXPECT_EQ(player.m_score, scores);
    EXPECT_EQ(player.m_rank, -1);
    EXPECT_EQ(player.m_rankingTime, 5000000000LL);
    EXPECT_EQ(player.m_volume, 1.0f);
    EXPECT_EQ(player.m_challengePoint, 40);
    std::vector<std::string> keys(20, "");
    keys[0] = "ab" + std::string(30, 'c');
    keys[1] = "1f" + std::string(30, '0');
    EXPECT_EQ(player.m_submitKey, keys);

    // The originals are removed first; otherwise a save that wrote nothing would leave them there
    // and the comparison would pass.
    for (const Case& c : files) std::filesystem::remove(dir.Writable(c.name));
    EXPECT_TRUE(System().Save());
    EXPECT_TRUE(Rankings().Save(DataRankingManager::KIND_HARD));
    EXPECT_TRUE(Kestrin().Save());
    Players().Save(DataPlayerManager::DATA_KIND_DANGER);
    // Equal down to the header and the padding, so an earlier release finds the files exactly as
    // it wrote them.
    for (const Case& c : files)
        EXPECT_EQ(TempSaveDir::ReadBytes(dir.Writable(c.name)), FromHex(c.file)) << c.name;
}

// The two directions are not inverse to each other: player kinds 4, 12, 13 and 14 all go to
// ranking kind 4, while ranking kind 4 goes back to 14 only.
TEST(SaveRecords, KindsMapBetweenPlayerRecordsAndRankings) {
    struct Case {
        int dataKind;
        int kind;  // getRankingKindFromPlayerKind(dataKind)
    } toRanking[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {12, 4}, {13, 4}, {14, 4}};
    for (const Case& c : toRanking) {
        EXPECT_EQ(DataPlayerManager::getRankingKindFromPlayerKind(static_cast<DataKind>(c.dataKind)), c.kind)
            << c.dataKind;
    }
    // The same struct read the other way: kind is the input and dataKind the expected result.
    Case toPlayer[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {14, 4}};
    for (const Case& c : toPlayer) {
        EXPECT_EQ(DataPlayerManager::getPlayerKindFromRankingKind(static_cast<Kind>(c.kind)), c.dataKind)
            << c.kind;
    }
}

TEST(SaveRecords, DataKindNoneReadsRecordZeroAndSavesNothing) {
    TempSaveDir dir;
    ReloadRecords();
    // Addresses are compared, because fresh records hold the same defaults and equal values would
    // prove little. Kinds without a record of their own get the very object of record 0, so a
    // change through such a reference changes record 0.
    DataPlayer* zero = &Players().getData(DataPlayerManager::DATA_KIND_NORMAL);
    EXPECT_EQ(&Players().getData(DataPlayerManager::DATA_KIND_NONE), zero);
    EXPECT_EQ(&Players().getData(DataRankingManager::KIND_CHALLENGE), zero);
    EXPECT_EQ(&Players().getData(DataRankingManager::KIND_LV99),
              &Players().getData(DataPlayerManager::DATA_KIND_LV99));
    // Reading falls back to record 0, but saving does not: otherwise a call with one of these
    // kinds would write PlayLayer_0.
    Players().Save(DataPlayerManager::DATA_KIND_NONE);
    Players().Save(DataRankingManager::KIND_CHALLENGE);
    EXPECT_FALSE(Rankings().Save(DataRankingManager::KIND_CHALLENGE));
    EXPECT_TRUE(FilesIn(dir.WritableDir()).empty());

    // The ranking kind HARD stands for player record 1. DATA_KIND_CHALLENGE is a player kind with
    // a file of its own, 13, unlike the ranking kind KIND_CHALLENGE above.
    Players().Save(DataRankingManager::KIND_HARD);
    Players().Save(DataPlayerManager::DATA_KIND_CHALLENGE);
    EXPECT_EQ(FilesIn(dir.WritableDir()), (std::set<std::string>{"PlayLayer_1", "PlayLayer_13"}));
}

// Gives full paths, sorted as the set of FilesIn() is; dir has to end with a slash, as the name is
// simply appended.
std::vector<std::string> SetAsideCopies(const std::string& dir, const std::string& name) {
    std::vector<std::string> copies;
    for (const std::string& f : FilesIn(dir)) {
        if (f.rfind(name + ".bad-", 0) == 0) copies.push_back(dir + f);
    }
    return copies;
}

// A file that does not load is kept aside before the next save can overwrite it.
TEST(SaveRecords, AFileThatDoesNotLoadIsKeptAsideAndTheGameStartsFromDefaults) {
    TempSaveDir dir;
    ReloadRecords();
    Players().getData(DataPlayerManager::DATA_KIND_NORMAL).m_score[0] = 50;
    Players().Save(DataPlayerManager::DATA_KIND_NORMAL);
    const std::string path = dir.Writable("PlayLayer_0");
    Bytes damaged = TempSaveDir::ReadBytes(path);
    // Byte 3 is the highest byte of the four-byte length, which is stored low byte first; 0x7f
    // there states more than two billion bytes.
    damaged[3] = 0x7f;  // a stated length beyond the data; the enciphered data is intact
    TempSaveDir::WriteBytes(path, damaged);

    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    ReloadRecords();
    engine::setLogSink(nullptr);
    EXPECT_EQ(Players().getData(DataPlayerManager::DATA_KIND_NORMAL).m_score[0], 0);
    // One damaged file gives one line; the missing files of the other records are no reason to
    // log.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    std::vector<std::string> copies = SetAsideCopies(dir.WritableDir(), "PlayLayer_0");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(TempSaveDir::ReadBytes(copies[0]), damaged);
    Players().Save(DataPlayerManager::DATA_KIND_NORMAL);
    EXPECT_EQ(TempSaveDir::ReadBytes(copies[0]), damaged) << "the save left the copy alone";
    // With the header repaired, the copy gives the best of 50 back.
    Bytes repaired = damaged;
    // The record is far shorter than 2^24 bytes, so this byte was 0 before the damage and the file
    // is whole again.
    repaired[3] = 0;
    TempSaveDir::WriteBytes(path, repaired);
    EXPECT_EQ(Stored<DataPlayer>(path).m_score[0], 50);

    // Damaged again and again: only the newest few copies stay.
    for (int i = 0; i < 2 * DataFileLocation::kBadCopies; ++i) {
        TempSaveDir::WriteBytes(path, damaged);
        ReloadRecords();
    }
    EXPECT_EQ(SetAsideCopies(dir.WritableDir(), "PlayLayer_0").size(),
              static_cast<size_t>(DataFileLocation::kBadCopies));
}

// A folder or a huge file where a save file belongs: refused unread, set aside, saves work again.
TEST(SaveRecords, AFolderOrAHugeFileInPlaceOfASaveFile) {
    TempSaveDir dir;
    // A folder that is not empty cannot be replaced by renaming a file onto it, so without being
    // set aside it would block each later save.
    std::filesystem::create_directories(dir.Writable("System") + "/inside");
    {
        std::ofstream(dir.Writable("Kestrin"), std::ios::binary);
    }
    std::filesystem::resize_file(dir.Writable("Kestrin"), 1ull << 30);
    ReloadRecords();
    ReloadAccount();
    EXPECT_EQ(System().getData().m_firstRun, DataSystem().m_firstRun);
    EXPECT_EQ(Kestrin().getData().m_name, "");
    EXPECT_EQ(SetAsideCopies(dir.WritableDir(), "System").size(), 1u);
    EXPECT_EQ(SetAsideCopies(dir.WritableDir(), "Kestrin").size(), 1u);
    EXPECT_TRUE(System().Save());
    EXPECT_TRUE(Kestrin().Save());
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Writable("System")));
}

TEST(SaveRecords, FailedWritesAreReportedWhereTheManagersReturnAResult) {
    TempSaveDir dir;
    ReloadRecords();
    // The disk refuses every write but the hard ranking's.
    engine::services().files->setFaultHook([&](const char*, const std::string& path) {
        return path == dir.Writable("RankingData_1");
    });
    EXPECT_FALSE(System().Save());
    EXPECT_FALSE(Rankings().Save(DataRankingManager::KIND_NORMAL));
    EXPECT_FALSE(Kestrin().Save());
    EXPECT_FALSE(Players().Save(DataPlayerManager::DATA_KIND_NORMAL));
    EXPECT_TRUE(Rankings().Save(DataRankingManager::KIND_HARD));
    // With the hook gone, the save of the same player record works again: a refusal has no lasting
    // effect.
    engine::services().files->setFaultHook(nullptr);
    EXPECT_TRUE(Players().Save(DataPlayerManager::DATA_KIND_NORMAL));
}

TEST(RankingRules, SubmitScoreIsTheBestResultAndItsKey) {
    TempSaveDir dir;
    ReloadRecords();
    for (int k = 0; k < 4; ++k) {
        // The score to submit is taken from the player records, not from the rankings, and each
        // kind gets its own value so that mixed-up kinds show.
        Players().getData(static_cast<DataKind>(k)).m_score[0] = 40 + k;
        Players().getData(static_cast<DataKind>(k)).m_submitKey[0] = Numbered("k%d", k);
    }
    for (int k = 0; k < 4; ++k) {
        long score = -5;
        std::string key;
        ASSERT_TRUE(Rankings().GetSubmitScore(static_cast<Kind>(k), score, key));
        EXPECT_EQ(score, 40 + k);
        EXPECT_EQ(key, Numbered("k%d", k));
    }
    // Start values that no record holds, so the checks can see that a refused call leaves both
    // outputs alone.
    long score = -5;
    std::string key = "untouched";
    EXPECT_FALSE(Rankings().GetSubmitScore(DataRankingManager::KIND_CHALLENGE, score, key));
    EXPECT_EQ(score, -5);
    EXPECT_EQ(key, "untouched");
}

TEST(RankingRules, FormatsSortOrderAndSubmitKeys) {
    for (int k = 0; k <= 4; ++k) {
        const Kind kind = static_cast<Kind>(k);
        const DataRankingManager::_tRankingInfo& info = Rankings().GetRankingInfo(kind);
        EXPECT_EQ(info.format, 0) << k;
        EXPECT_EQ(info.param1, 1) << k;
        EXPECT_EQ(info.param2, 0) << k;
        EXPECT_TRUE(Rankings().GetRankingSort(kind));
    }
    // The challenge kind is given entry 3 and not a copy of it; the addresses are compared, as
    // equal contents would prove nothing here.
    EXPECT_EQ(&Rankings().GetRankingInfo(DataRankingManager::KIND_CHALLENGE), &DataRankingManager::m_info[3]);

    for (int k = 0; k < 4; ++k) {
        std::string key, expected;
        // The first argument of Make() is 0 for each kind, so the same result and account give the
        // same key in all four.
        ASSERT_TRUE(Rankings().CreateSubmitKey(static_cast<Kind>(k), 57, key, "0123456789", "pw"));
        ASSERT_TRUE(SubmitKey::Make(0, 57, "0123456789", "pw", expected));
        EXPECT_EQ(key, expected);
        EXPECT_EQ(key.size(), 32u);
    }
    std::string key = "untouched";
    EXPECT_FALSE(Rankings().CreateSubmitKey(DataRankingManager::KIND_CHALLENGE, 57, key, "0123456789", "pw"));
    EXPECT_FALSE(Rankings().CreateSubmitKey(DataRankingManager::KIND_NORMAL, 57, key, "", "pw"));
    EXPECT_EQ(key, "untouched");
}

TEST(RankingRules, SubmitKeyFromTheAccountInDbLogin) {
    TempSaveDir dir;
    DataKestrin account;
    account.m_uuid = "abcdefghij";
    account.m_password = "secret";
    Store(dir.Writable("Kestrin"), account);
    ReloadRecords();
    ReloadAccount();
    std::string key, expected;
    // This overload takes uuid and password from DB_Login, which is why ReloadAccount() has to run
    // first; left out, the key could be built from the account of an earlier test.
    ASSERT_TRUE(Rankings().CreateSubmitKey(DataRankingManager::KIND_DANGER, 12, key));
    ASSERT_TRUE(SubmitKey::Make(0, 12, "abcdefghij", "secret", expected));
    EXPECT_EQ(key, expected);
}

TEST(RankingRules, ScratchRecordForKindsWithoutARanking) {
    TempSaveDir dir;
    ReloadRecords();
    // Written into a scratch record that is reset at each call. A reference for such a kind must
    // not be kept to carry values over.
    Rankings().getData(DataRankingManager::KIND_CHALLENGE).m_rank = 5;
    EXPECT_EQ(Rankings().getData(DataRankingManager::KIND_CHALLENGE).m_rank, -1);
    EXPECT_EQ(Rankings().getData(static_cast<Kind>(-1)).m_rank, -1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Rankings().getData(static_cast<Kind>(k)).m_rank, -1);
}

// A save set of an earlier release: the account, volume and ranking state live
// in the player records.
class LegacySaveSet : public ::testing::Test {
protected:
    static constexpr const char* kUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

    // Runs before each test of the class and leaves the managers holding a legacy set. Record 1,
    // for example, has results 31 and 10, rank 201, time 1600000001 and pending 1. Both reloads
    // come after the last file, and no Kestrin, System or ranking file exists yet.
    void SetUp() override {
        for (int k = 0; k < 4; ++k) {
            DataPlayer p;
            p.m_format = 0;
            p.m_score = {0, 0};
            // Only the first three get a result. Record 3 keeps its zeros, which is the case in
            // which the upgrade adds the first Lv99 key.
            if (k < 3) p.m_score = {30 + k, 10};
            p.m_name = "Jiro";
            p.m_password = "pw-old";
            p.m_uuid = kUuid;
            p.m_submitPending = k % 2;
            p.m_rank = 200 + k;
            p.m_rankingTime = 1600000000 + k;
            p.m_volume = 0.4f;
            p.m_challengePoint = 9;
            Store(m_dir.Writable(Numbered("PlayLayer_%d", k)), p);
        }
        ReloadRecords();
        ReloadAccount();
    }

    static std::string KeyFor(int result) {
        std::string key;
        EXPECT_TRUE(SubmitKey::Make(0, result, kUuid, "pw-old", key));
        return key;
    }

    TempSaveDir m_dir;
};

TEST_F(LegacySaveSet, ConversionMovesAccountVolumeAndRankingState) {
    ASSERT_TRUE(SaveDataUpgrade::Run());

    DataKestrin account = Stored<DataKestrin>(m_dir.Writable("Kestrin"));
    EXPECT_EQ(account.m_name, "Jiro");
    EXPECT_EQ(account.m_password, "pw-old");
    EXPECT_EQ(account.m_uuid, kUuid);
    std::string value;
    // No reload lies between Run() and these calls, so the upgrade itself must have passed the
    // account on to the login and name objects.
    EXPECT_TRUE(DB_Login::getInstance()->GetPassword(value));
    EXPECT_EQ(value, "pw-old");
    EXPECT_TRUE(DB_Login::getInstance()->GetUUID(value));
    EXPECT_EQ(value, kUuid);
    EXPECT_TRUE(DB_Player::getInstance()->GetPlayerName(value));
    EXPECT_EQ(value, "Jiro");

    DataSystem system = Stored<DataSystem>(m_dir.Writable("System"));
    EXPECT_EQ(system.m_firstRun, 0);
    EXPECT_EQ(system.m_volume, 0.4f);

    for (int k = 0; k < 3; ++k) {
        DataPlayer p = Stored<DataPlayer>(m_dir.Writable(Numbered("PlayLayer_%d", k)));
        EXPECT_EQ(p.m_format, 1) << k;
        ASSERT_FALSE(p.m_submitKey.empty());
        // Record 2, for instance, must hold the key of result 32, its best, and not of the 10
        // behind it.
        EXPECT_EQ(p.m_submitKey[0], KeyFor(30 + k)) << k;
        // The legacy fields stay.
        EXPECT_EQ(p.m_name, "Jiro");
        EXPECT_EQ(p.m_password, "pw-old");
        EXPECT_EQ(p.m_uuid, kUuid);
        EXPECT_EQ(p.m_rank, 200 + k);
        EXPECT_EQ(p.m_volume, 0.4f);
        EXPECT_EQ(p.m_challengePoint, 9);

        DataRanking r = Stored<DataRanking>(m_dir.Writable(Numbered("RankingData_%d", k)));
        EXPECT_EQ(r.m_submitPending, k % 2) << k;
        EXPECT_EQ(r.m_rank, 200 + k) << k;
        EXPECT_EQ(r.m_rankingTime, 1600000000 + k) << k;
        // The legacy record has no score that belongs to its rank, so the field keeps its default.
        EXPECT_EQ(r.m_rankScore, -1) << k;
    }
    // Lv99 is not converted, but gets the key of result 0.
    DataPlayer lv99 = Stored<DataPlayer>(m_dir.Writable("PlayLayer_3"));
    EXPECT_EQ(lv99.m_format, 0);
    EXPECT_EQ(lv99.m_submitKey[0], KeyFor(0));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Writable("RankingData_3")));
}

TEST_F(LegacySaveSet, ConversionRunsOnceAndLaterSavesKeepTheLegacyFields) {
    ASSERT_TRUE(SaveDataUpgrade::Run());
    // The reload makes the second run judge by the files: that the conversion is done must stand
    // on the disk, in the format of the records.
    ReloadRecords();
    EXPECT_FALSE(SaveDataUpgrade::Run());

    Players().getData(DataPlayerManager::DATA_KIND_NORMAL).m_score[0] = 45;
    // Saving the new best must write the old account, rank and volume fields along with it, though
    // the upgrade has copied them elsewhere.
    Players().Save(DataPlayerManager::DATA_KIND_NORMAL);
    ReloadRecords();
    const DataPlayer& p = Players().getData(DataPlayerManager::DATA_KIND_NORMAL);
    EXPECT_EQ(p.m_score[0], 45);
    EXPECT_EQ(p.m_format, 1);
    EXPECT_EQ(p.m_name, "Jiro");
    EXPECT_EQ(p.m_password, "pw-old");
    EXPECT_EQ(p.m_uuid, kUuid);
    EXPECT_EQ(p.m_submitPending, 0);
    EXPECT_EQ(p.m_rank, 200);
    EXPECT_EQ(p.m_rankingTime, 1600000000);
    EXPECT_EQ(p.m_volume, 0.4f);
}

TEST_F(LegacySaveSet, ConversionChangesOnlyTheFirstRunFlagAndVolumeOfTheSettings) {
    DataSystem settings;
    settings.m_noticeVersion = 6;
    settings.m_volume2 = 0.9f;
    settings.m_reserved1 = 3;
    settings.m_reserved2 = 4;
    settings.m_lv99Checkpoint = 20;
    Store(m_dir.Writable("System"), settings);
    // SetUp() had loaded the settings before this file existed. Without the reload the upgrade
    // would save the defaults over it.
    System().Reload();
    ASSERT_TRUE(SaveDataUpgrade::Run());

    DataSystem system = Stored<DataSystem>(m_dir.Writable("System"));
    EXPECT_EQ(system.m_noticeVersion, 6);
    EXPECT_EQ(system.m_firstRun, 0);
    EXPECT_EQ(system.m_volume, 0.4f);
    EXPECT_EQ(system.m_volume2, 0.9f);
    EXPECT_EQ(system.m_reserved1, 3);
    EXPECT_EQ(system.m_reserved2, 4);
    EXPECT_EQ(system.m_lv99Checkpoint, 20);
}

// The only file of a save set of an earlier release: "PlayLayer_0" in the legacy
// format with 9 elements (no submit keys yet), enciphered with OpenSSL's Blowfish:
// [0, [30, 10], "Jiro", "pw-old", uuid (raw16), 1, 200, 1600000000, 0.4].
// The conversion writes files that earlier releases read the same way.
TEST(SaveDataUpgrade, LegacyFileOfAnEarlierReleaseIsConvertedByteForByte) {
    const std::string uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    TempSaveDir dir;
    TempSaveDir::WriteBytes(
        dir.Writable("PlayLayer_0"),
        FromHex("450000008f8bda9f521a0dd1e6219fbadcc23c7d15842b6c277e96c36631f57a2396e9dc89a32397"
                "d0f904b1437becf1d9e244ade65138c86e3b627ce0c7428696b96521ce497ef8106e0d47"));
    ReloadRecords();
    ReloadAccount();
    ASSERT_TRUE(SaveDataUpgrade::Run());

    // [0, 0, 0.4, 1.0, 0, 0, 0]
    EXPECT_EQ(TempSaveDir::ReadBytes(dir.Writable("System")),
              FromHex("10000000871c6b0be41cf6e79b564a8434efdc42"));
    // [0, "Jiro", "pw-old", uuid]
    EXPECT_EQ(TempSaveDir::ReadBytes(dir.Writable("Kestrin")),
              FromHex("3500000048835090672098850cbab482a42a3393e18d16e7edea89fa3b811c227f288fdaebed34e3"
                      "64e1728469790837486ca3e08339ce96f8449ef1"));
    // [1, 200, 1600000000, -1]
    EXPECT_EQ(TempSaveDir::ReadBytes(dir.Writable("RankingData_0")),
              FromHex("0a000000760cafed55161c02d70ff0fd49198c65"));

    // The player record: current format, 20 results, the legacy fields as they
    // were, elements 10 and 11 added, and the key of the best result first.
    std::string key;
    // The key is computed and not written out, so this part rests on SubmitKey, while the three
    // files above are held to fixed bytes.
    ASSERT_TRUE(SubmitKey::Make(0, 30, uuid, "pw-old", key));
    ASSERT_EQ(key.size(), 32u);
    // The two legacy results 30 and 10 are followed by 18 zeros to make 20, and the one key by 19
    // empty strings to make 20. The comparison is made before enciphering, so a failure shows the
    // fields themselves.
    Bytes expected = Concat({{0x9c, 0x01, 0xdc, 0x00, 0x14, 0x1e, 0x0a},
                             Bytes(18, 0x00),
                             {0xa4},
                             Text("Jiro"),
                             {0xa6},
                             Text("pw-old"),
                             {0xda, 0x00, 0x24},
                             Text(uuid),
                             {0x01, 0xcc, 0xc8, 0xce, 0x5f, 0x5e, 0x10, 0x00, 0xca, 0x3e, 0xcc,
                              0xcc, 0xcd, 0x00, 0x00, 0xdc, 0x00, 0x14, 0xda, 0x00, 0x20},
                             Text(key),
                             Bytes(19, 0xa0)});
    EXPECT_EQ(Payload(dir.Writable("PlayLayer_0")), expected);
}

TEST(SaveDataUpgrade, CurrentSaveSetOnlyGetsTheFirstLv99Key) {
    TempSaveDir dir;
    DataKestrin account;
    account.m_uuid = "abcdefghij";
    account.m_password = "secret";
    Store(dir.Writable("Kestrin"), account);
    ReloadRecords();
    ReloadAccount();
    // The Lv99 key is written although the result is false: false only means that no legacy set
    // was converted.
    EXPECT_FALSE(SaveDataUpgrade::Run());
    // The account file loaded without its last-good copy gets one.
    std::set<std::string> files = {"Kestrin", "Kestrin.last-good", "PlayLayer_3"};
    EXPECT_EQ(FilesIn(dir.WritableDir()), files);
    std::string expected;
    ASSERT_TRUE(SubmitKey::Make(0, 0, "abcdefghij", "secret", expected));
    EXPECT_EQ(Stored<DataPlayer>(dir.Writable("PlayLayer_3")).m_submitKey[0], expected);

    // With a result (or a key) already there, nothing is written.
    std::filesystem::remove(dir.Writable("PlayLayer_3"));
    // Changed in memory and not reloaded, since Run() goes by what the managers hold. An empty key
    // beside a result of 12 is left empty: the first key belongs to result 0 alone.
    Players().getData(DataPlayerManager::DATA_KIND_LV99).m_submitKey[0].clear();
    Players().getData(DataPlayerManager::DATA_KIND_LV99).m_score[0] = 12;
    EXPECT_FALSE(SaveDataUpgrade::Run());
    EXPECT_FALSE(std::filesystem::exists(dir.Writable("PlayLayer_3")));
}

}  // namespace
