#include "SaveDataUpgrade.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "DB_Login.h"
#include "DB_Player.h"
#include "DataFileLocation.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "DataSystemManager.h"
#include "SaveRecordRules.h"
#include "engine/base/Log.h"

namespace {

constexpr int64_t kAbsent64 = std::numeric_limits<int64_t>::min();
constexpr int32_t kAbsent32 = std::numeric_limits<int32_t>::min();

// Which legacy fields the file of a player record really holds: the record read
// again over markers that no field takes, so that a field the file lacks (an old
// record cut short, one holding only its format) is never written anywhere.
struct _tLegacyFields {
    bool read = false;
    bool volume = false, pending = false, rank = false, rankingTime = false;
    DataPlayer record;
};

_tLegacyFields ReadLegacy(int dataKind) {
    _tLegacyFields f;
    DataPlayer& r = f.record;
    r.m_volume = std::numeric_limits<float>::quiet_NaN();
    r.m_submitPending = kAbsent32;
    r.m_rank = kAbsent64;
    r.m_rankingTime = kAbsent64;
    const std::string name = "PlayLayer_" + std::to_string(dataKind);
    const auto any = [](const DataPlayer&) { return true; };
    const std::string legacy = DataFileLocation::Legacy(name);
    f.read = DataFileLocation::LoadSound(DataFileLocation::Writable(name), r, any) ||
             (!legacy.empty() && DataFileLocation::LoadSound(legacy, r, any));
    f.volume = !std::isnan(r.m_volume);
    f.pending = r.m_submitPending != kAbsent32;
    f.rank = r.m_rank != kAbsent64;
    f.rankingTime = r.m_rankingTime != kAbsent64;
    return f;
}

bool HasAccount(const std::string& uuid, const std::string& password) {
    return !uuid.empty() && !password.empty() && SaveRecordRules::IsAccountToken(uuid) &&
           SaveRecordRules::IsAccountToken(password);
}

// The account of the legacy record goes into the Kestrin record only where that holds
// none; a different account already there stays, and the legacy one is kept in a
// file of its own. Returns false when a write failed.
bool CarryAccount(const DataPlayer& old) {
    DataKestrinManager* kestrin = DataKestrinManager::getInstance();
    DataKestrin& current = kestrin->getData();
    const bool oldAccount = HasAccount(old.m_uuid, old.m_password);
    const bool oldName = !old.m_name.empty() && SaveRecordRules::IsName(old.m_name);
    const bool currentAccount = !current.m_uuid.empty() && !current.m_password.empty();
    bool changed = false;
    if (oldAccount && !currentAccount) {
        current.m_uuid = old.m_uuid;
        current.m_password = old.m_password;
        if (current.m_name.empty() && oldName) current.m_name = old.m_name;
        changed = true;
    } else if (oldAccount && (current.m_uuid != old.m_uuid || current.m_password != old.m_password)) {
        DataKestrin earlier;
        earlier.m_name = oldName ? old.m_name : std::string();
        earlier.m_password = old.m_password;
        earlier.m_uuid = old.m_uuid;
        const std::string kept = DataFileLocation::Writable(SaveDataUpgrade::KeptAccountName());
        if (!DataFileLocation::SaveRecord(earlier, SaveDataUpgrade::KeptAccountName())) return false;
        engine::log("the earlier release's account differs from the current one; the current one stays, "
                    "the earlier one is kept in %s",
                    kept.c_str());
    } else if (!oldAccount && !currentAccount && current.m_name.empty() && oldName) {
        current.m_name = old.m_name;  // a name typed before a registration that never finished
        changed = true;
    }
    if (changed && !kestrin->Save()) return false;
    DB_Login::getInstance()->LoadPassword();
    DB_Login::getInstance()->LoadUUID();
    DB_Player::getInstance()->LoadPlayerName();
    return true;
}

// Every write but the last can be made again with the same result: a run killed at
// any point finds record 0 still in the legacy format and converts again, and the
// conversion is done once record 0 is marked current, which is written last.
bool ConvertLegacy() {
    DataPlayerManager* players = DataPlayerManager::getInstance();
    DataPlayer& first = players->getData(DataPlayerManager::DATA_KIND_NORMAL);
    if (first.m_format != 0) return false;

    const _tLegacyFields legacy = ReadLegacy(DataPlayerManager::DATA_KIND_NORMAL);
    if (!CarryAccount(first)) return false;

    DataSystemManager* system = DataSystemManager::getInstance();
    system->getData().m_firstRun = 0;
    if (legacy.read && legacy.volume) system->getData().m_volume = first.m_volume;
    if (!system->Save()) return false;

    DataRankingManager* rankings = DataRankingManager::getInstance();
    const DataPlayerManager::DataKind order[] = {DataPlayerManager::DATA_KIND_NORMAL,
                                                 DataPlayerManager::DATA_KIND_DANGER,
                                                 DataPlayerManager::DATA_KIND_HARD};
    for (DataPlayerManager::DataKind dataKind : order) {
        DataRankingManager::Kind kind = DataPlayerManager::getRankingKindFromPlayerKind(dataKind);
        DataPlayer& record = players->getData(dataKind);
        const _tLegacyFields fields =
            dataKind == DataPlayerManager::DATA_KIND_NORMAL ? legacy : ReadLegacy(dataKind);
        DataRanking& ranking = rankings->getData(kind);
        if (fields.read) {
            if (fields.pending) ranking.m_submitPending = record.m_submitPending;
            if (fields.rank) ranking.m_rank = record.m_rank;
            if (fields.rankingTime) ranking.m_rankingTime = record.m_rankingTime;
        }
        if (!rankings->Save(kind)) return false;
        if (!record.m_score.empty() && !record.m_submitKey.empty()) {
            if (!rankings->CreateSubmitKey(kind, record.m_score[0], record.m_submitKey[0])) {
                record.m_submitKey[0].clear();  // a key of the old rule would not match the score
            }
        }
        // Record 0 marks the conversion done: it goes last, after the other two.
        if (dataKind == DataPlayerManager::DATA_KIND_NORMAL) continue;
        record.m_format = 1;
        if (!players->Save(dataKind)) return false;
    }
    first.m_format = 1;
    if (!players->Save(DataPlayerManager::DATA_KIND_NORMAL)) {
        first.m_format = 0;  // converted again at the next start
        return false;
    }
    return true;
}

void MakeFirstLv99Key() {
    DataPlayerManager* players = DataPlayerManager::getInstance();
    DataPlayer& lv99 = players->getData(DataPlayerManager::DATA_KIND_LV99);
    if (lv99.m_score.empty() || lv99.m_submitKey.empty()) return;
    // Applies only to a result of 0 without a key. After a success the key is no longer empty, so
    // later runs leave here without saving; after a failure it stays empty and the next run tries
    // again.
    if (lv99.m_score[0] != 0 || !lv99.m_submitKey[0].empty()) return;
    if (!DataRankingManager::getInstance()->CreateSubmitKey(DataRankingManager::KIND_LV99, 0, lv99.m_submitKey[0])) {
        lv99.m_submitKey[0].clear();
    }
    players->Save(DataPlayerManager::DATA_KIND_LV99);
}

}  // namespace

const char* SaveDataUpgrade::KeptAccountName() { return "Kestrin.earlier"; }

bool SaveDataUpgrade::Run() {
    // A player record that cannot be read is never converted nor written over:
    // its file is kept aside and the record starts fresh.
    DataPlayerManager::getInstance()->SetAsideDamaged();
    // Conversion goes first so that the Lv99 key is made from the reloaded account. The returned
    // value reports the conversion only, not whether a Lv99 key was made.
    bool converted = ConvertLegacy();
    MakeFirstLv99Key();
    return converted;
}
