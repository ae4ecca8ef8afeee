#pragma once
// Runs NeedScoreMyRankingWebAPI for the rankings 0, 1, 2 and 3 in turn;
// m_request and m_result are those of the last one.
//
//   AllNeedScoreMyRankingWebAPI(force)
//   Begin() / Update(dt)   as every task

#include "EachRankingWebAPI.h"
#include "NeedScoreMyRankingWebAPI.h"

class AllNeedScoreMyRankingWebAPI : public EachRankingWebAPI<NeedScoreMyRankingWebAPI> {
public:
    using EachRankingWebAPI::EachRankingWebAPI;
};
