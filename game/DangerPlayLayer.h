#pragma once
// DangerPlayLayer: The danger game (mode 2): the normal game on a course of 50 narrow trees at random places, at night, with its own player record and ranking (2) and a continue offer after every tree.
// Everything else (the step machine, scoring, pause, continue, clear) is PlayLayer's.
//
//   init()                                 PlayLayer's initialisation
//   ~DangerPlayLayer()                          also drops the night background atlas
//   GetMode() / GetDataKind() / GetRankingKind()   2 / 2 / 2
//   getContinueCnt(first)                  the same for the first offer and every later one
//   getBgImgName() ... getBgSkyImgPosY()   the night background
//   loadTextureAtlas() / releaseTextureAtlas()     the night background atlas
//   createGameData()                       the danger course, then tree 0 on screen

#include "PlayLayer.h"

class DangerPlayLayer : public PlayLayer {
public:
    DangerPlayLayer() = default;
    ~DangerPlayLayer() override;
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
