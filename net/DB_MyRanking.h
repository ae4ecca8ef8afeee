#pragma once
// The last downloaded list around the player of each ranking (Kind 0 to 3): the
// same store as the top-100 cache, a separate instance, plus the player's result.
//
//   getInstance()             the around-the-player cache
//   GetMyScore(score, kind)   the score of the player's row when the list is loaded and that row is valid
//   (every operation of DB_Ranking)

#include "DB_Ranking.h"

class DB_MyRanking : public DB_Ranking {
public:
    static DB_MyRanking* getInstance();

    bool GetMyScore(long& score, DataRankingManager::Kind kind) const;

private:
    DB_MyRanking() = default;
};
