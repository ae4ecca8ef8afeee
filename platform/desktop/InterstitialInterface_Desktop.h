#pragma once
// InterstitialInterface_Desktop: interstitials on the desktop are house
// promotions (HousePromotion, interstitial kind) the player closes at will.
//
//   Load / IsLoading / IsLoaded / Display / IsClose   the promotion's cycle
//   Promotion()                                       the promotion behind them

#include "HousePromotion.h"
#include "InterstitialInterface.h"

class InterstitialInterface_Desktop : public InterstitialInterface {
public:
    InterstitialInterface_Desktop() : m_promotion(HousePromotion::Kind::Interstitial) {}

    void Load() override { m_promotion.Load(); }
    bool IsLoading() override { return m_promotion.IsLoading(); }
    bool IsLoaded() override { return m_promotion.IsLoaded(); }
    void Display() override { m_promotion.Display(); }
    bool IsClose() override { return m_promotion.IsClose(); }
    HousePromotion& Promotion() { return m_promotion; }

private:
    HousePromotion m_promotion;
};
