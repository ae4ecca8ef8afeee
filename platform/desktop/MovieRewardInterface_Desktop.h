#pragma once
// MovieRewardInterface_Desktop: rewarded "videos" on the desktop are house
// promotions (HousePromotion, rewarded kind): the reward is granted when the
// countdown has been watched to the end before the player closes the panel.
//
//   Load / IsLoading / IsLoaded / Display / IsClose / IsReward   the promotion's cycle
//   Promotion()                                                 the promotion behind them

#include "HousePromotion.h"
#include "MovieRewardInterface.h"

class MovieRewardInterface_Desktop : public MovieRewardInterface {
public:
    explicit MovieRewardInterface_Desktop(float rewardSeconds = HousePromotion::kRewardSeconds)
        : m_promotion(HousePromotion::Kind::Rewarded, rewardSeconds) {}

    void Load() override { m_promotion.Load(); }
    bool IsLoading() override { return m_promotion.IsLoading(); }
    bool IsLoaded() override { return m_promotion.IsLoaded(); }
    void Display() override { m_promotion.Display(); }
    bool IsClose() override { return m_promotion.IsClose(); }
    bool IsReward() override { return m_promotion.IsReward(); }
    HousePromotion& Promotion() { return m_promotion; }

private:
    HousePromotion m_promotion;
};
