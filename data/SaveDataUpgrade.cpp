/*
 * Converts player records of the older format, moving account, volume and ranking state into the
 * records that hold them now, and then gives an unplayed Lv99 record its first submit key. Format
 * 0 in the normal player record triggers the conversion. The account is stored and reloaded before
 * any key is made, since keys are computed from the account that DB_Login holds.
 */
#include "SaveDataUpgrade.h"

#include "DB_Login.h"
#include "DB_Player.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "DataSystemManager.h"

namespace {

bool ConvertLegacy() {
    DataPlayerManager* players = DataPlayerManager::getInstance();
    DataPlayer& first = players->getData(DataPlayerManager::DATA_KIND_NORMAL);
    // The normal record alone decides for all three kinds; the others are converted without
    // looking at their own format. Nothing has been changed or saved at this point.
    if (first.m_format != 0) return false;

    DataKestrinManager* kestrin = DataKestrinManager::getInstance();
    kestrin->getData().m_name = first.m_name;
    kestrin->getData().m_password = first.m_password;
    kestrin->getData().m_uuid = first.m_uuid;
    kestrin->Save();

    // CreateSubmitKey in the loop below asks DB_Login for the account, so these reloads must come
    // before it.
    DB_Login::getInstance()->LoadPassword();
    DB_Login::getInstance()->LoadUUID();
    DB_Player::getInstance()->LoadPlayerName();

    DataSystemManager* system = DataSystemManager::getInstance();
    system->getData().m_firstRun = 0;
    system->getData().m_volume = first.m_volume;
    system->Save();

    DataRankingManager* rankings = DataRankingManager::getInstance();
    const DataPlayerManager::DataKind order[] = {DataPlayerManager::DATA_KIND_NORMAL,
                                                 DataPlayerManager::DATA_KIND_DANGER,
                                                 DataPlayerManager::DATA_KIND_HARD};
    for (DataPlayerManager::DataKind dataKind : order) {
        DataRankingManager::Kind kind = DataPlayerManager::getRankingKindFromPlayerKind(dataKind);
        DataPlayer& record = players->getData(dataKind);
        // Once saved, this mark on the normal record keeps the next run from converting again.
        record.m_format = 1;
        // Only entry 0 gets a new key, as it is the one GetSubmitScore hands out; both lists need
        // an entry for that.
        if (!record.m_score.empty() && !record.m_submitKey.empty()) {
            if (!rankings->CreateSubmitKey(kind, record.m_score[0], record.m_submitKey[0])) {
                record.m_submitKey[0].clear();  // a key of the old rule would not match the score
            }
        }
        players->Save(dataKind);
        DataRanking& ranking = rankings->getData(kind);
        // The ranking's m_rankScore is not set here and keeps the value it was loaded with.
        ranking.m_submitPending = record.m_submitPending;
        ranking.m_rank = record.m_rank;
        ranking.m_rankingTime = record.m_rankingTime;
        rankings->Save(kind);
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
