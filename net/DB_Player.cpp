/*
 * Holds the player's name and one rank and score per ranking. The name is copied from the Kestrin
 * record on construction and goes back only through SavePlayerName, while ranks never reach the
 * record. A rank can be read once SetPlayerRanking has raised its flag.
 */
#include "DB_Player.h"

#include "DataKestrinManager.h"

namespace {
// Guards the four-element arrays: kind 3 is the last that fits, and 4 would index past their end.
bool IsRankingKind(DataRankingManager::Kind kind) {
    return static_cast<int>(kind) >= 0 && static_cast<int>(kind) < 4;
}
}  // namespace

DB_Player* DB_Player::getInstance() {
    static DB_Player s_instance;
    return &s_instance;
}

DB_Player::DB_Player() {
    LoadPlayerName();
}

bool DB_Player::LoadPlayerName() {
    m_name = DataKestrinManager::getInstance()->getData().m_name;
    return true;
}

void DB_Player::SetPlayerName(const std::string& name) {
    m_name = name;
}

bool DB_Player::GetPlayerName(std::string& name) const {
    if (m_name.empty()) return false;
    name = m_name;
    return true;
}

void DB_Player::SavePlayerName() {
    DataKestrinManager* manager = DataKestrinManager::getInstance();
    manager->getData().m_name = m_name;
    manager->Save();
}

void DB_Player::SetPlayerRanking(long rank, long score, DataRankingManager::Kind kind) {
    if (!IsRankingKind(kind)) return;
    const int k = static_cast<int>(kind);
    m_rank[k] = rank;
    m_score[k] = score;
    m_valid[k] = true;
}

void DB_Player::ForgetPlayerRankings() {
    // The cleared flags are what make reads fail; -1 and 0 just restore the starting values.
    m_rank.fill(-1);
    m_score.fill(0);
    m_valid.fill(false);
}

bool DB_Player::GetPlayerRanking(long& rank, long& score, DataRankingManager::Kind kind) const {
    if (!IsRankingKind(kind)) return false;
    const int k = static_cast<int>(kind);
    if (!m_valid[k]) return false;
    rank = static_cast<long>(m_rank[k]);
    score = static_cast<long>(m_score[k]);
    return true;
}
