/*
 * Restarts the game at once when no ad is due, and otherwise leaves the restart to a poll that
 * waits for the ad to close.
 */
#include "ResultRetry.h"

#include "BasePlayLayer.h"
#include "CommonGlobal.h"
#include "GameScene.h"
#include "InterstitialDispatcher.h"
#include "InterstitialPacing.h"
#include "PlayLayerUtil.h"

namespace ResultRetry {

namespace {

void RetryRunningGame() {
    // Without a live game scene or play layer nothing restarts, yet the hit sound and the callers'
    // return values stay the same.
    if (BasePlayLayer* play = GameScene::RunningPlayLayer()) play->RetryGame(0.0f);
}

}  // namespace

bool Begin() {
    const bool adDue = InterstitialPacing::Step(CommonGlobal::getInstance()->m_interstitial_count,
                                                InterstitialDispatcher::getInstance()->IsLoaded());
    if (!adDue) RetryRunningGame();
    PlayLayerUtil::PlayEffect("Sound/hit.wav");
    return adDue;
}

bool RetryWhenAdClosed() {
    if (!InterstitialDispatcher::getInstance()->IsClose()) return false;
    RetryRunningGame();
    PlayLayerUtil::PlayEffect("Sound/hit.wav");
    return true;
}

}  // namespace ResultRetry
