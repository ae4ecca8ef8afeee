#pragma once
// Runs RankingWebAPI for the rankings 0, 1, 2 and 3 in turn, one frame apart;
// m_request and m_result are those of the last one.
//
//   AllNeedRankingWebAPI(force)   force: download even fresh lists
//   Begin() / Update(dt)          as every task

#include "EachRankingWebAPI.h"
#include "RankingWebAPI.h"

class AllNeedRankingWebAPI : public EachRankingWebAPI<RankingWebAPI> {
public:
    using EachRankingWebAPI::EachRankingWebAPI;
};
