#pragma once
// BasePlayLayer: the abstract play layer of every mode. Its nine operations are
// the only way the game scene, the overlays (pause, clear, result) and the result
// screens reach the game in progress. Subclasses add their own operations after
// these, in their own order.
//
//   ReturnFromClear()      the player has left the clear screen: remove it and show the result
//   IsFinishGame()         the game is over and the scene may leave
//   ResumeGame(onlyEngine) close the pause menu; false: continue the game, true: only resume the engine (before a retry)
//   IsPauseGame()          the pause menu is open
//   ReturnTitle()          leave the game for the title
//   RetryGame(delay)       restart in place; the new game starts delay seconds after its countdown would begin
//   GetMode()              the game mode
//   GetDataKind()          the player record the game reads and saves
//   GetRankingKind()       the ranking the score belongs to
//   _tBasePlayLayerScore   one entry of a play layer's list of 20 best results (score, submit key)

#include <string>

#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "GameScene.h"
#include "engine/scene/ColorLayer.h"

class BasePlayLayer : public engine::ColorLayer {
public:
    struct _tBasePlayLayerScore {
        int m_score = 0;
        std::string m_key;
    };

    virtual void ReturnFromClear() = 0;
    virtual bool IsFinishGame() = 0;
    virtual void ResumeGame(bool onlyEngine) = 0;
    virtual bool IsPauseGame() = 0;
    virtual void ReturnTitle() = 0;
    virtual void RetryGame(float delay) = 0;
    virtual GameScene::GameSceneMode GetMode() = 0;
    virtual DataPlayerManager::DataKind GetDataKind() = 0;
    virtual DataRankingManager::Kind GetRankingKind() = 0;

protected:
    BasePlayLayer() = default;
    ~BasePlayLayer() override = default;
};
