#pragma once
// HardPlayLayer: The hard game (mode 1): the normal game on the hard course, at night, with its own player record and ranking (1) and a continue offer after every two trees.
// Everything else (the step machine, scoring, pause, continue, clear) is PlayLayer's.
//
//   init()                                 PlayLayer's initialisation
//   ~HardPlayLayer()                          also drops the night background atlas
//   GetMode() / GetDataKind() / GetRankingKind()   1 / 1 / 1
//   getContinueCnt(first)                  the same for the first offer and every later one
//   getBgImgName() ... getBgSkyImgPosY()   the night background
//   loadTextureAtlas() / releaseTextureAtlas()     the night background atlas
//   createGameData()                       the hard course, then tree 0 on screen

#include "PlayLayer.h"

class HardPlayLayer : public PlayLayer {
public:
    HardPlayLayer() = default;
    ~HardPlayLayer() override;
    bool init() override;

    GameScene::GameSceneMode GetMode() override;
    DataPlayerManager::DataKind GetDataKind() override;
    DataRankingManager::Kind GetRankingKind() override;

    int getContinueCnt(bool first) override;
    const char* getBgImgName() override;
    const char* getBgSkyImgName() override;
    float getBgImgPosY() override;
    float getBgSkyImgPosY() override;
    void releaseTextureAtlas() override;
    void loadTextureAtlas() override;
    void createGameData() override;
};
