#pragma once
// PlayLayerVariant<Mode>: a variant of the normal game (the hard and danger
// games) that differs from it only in what its row of PlayModeInfo says: the
// player record and ranking, the trees between continue offers, the background
// and its atlas, and the course table. HardPlayLayer and DangerPlayLayer are its
// two instances; everything else (the step machine, scoring, pause, continue,
// clear) is PlayLayer's.
//
//   init()                                         PlayLayer's initialisation
//   ~PlayLayerVariant()                            also drops the mode's background atlas
//   GetMode() / GetDataKind() / GetRankingKind()   the mode's row
//   getContinueCnt(first)                          trees before the first / each later offer
//   getBgImgName() ... getBgSkyImgPosY()           the mode's background
//   loadTextureAtlas() / releaseTextureAtlas()     the mode's background atlas
//   createGameData()                               the mode's course, then tree 0 on screen

#include "PlayLayer.h"
#include "PlayLayerUtil.h"
#include "PlayModeInfo.h"

template <GameScene::GameSceneMode Mode>
class PlayLayerVariant : public PlayLayer {
public:
    // The base's destructor can only reach its own (daytime) atlas.
    ~PlayLayerVariant() override { releaseTextureAtlas(); }
    bool init() override { return PlayLayer::init(); }

    GameScene::GameSceneMode GetMode() override { return Mode; }
    DataPlayerManager::DataKind GetDataKind() override {
        return static_cast<DataPlayerManager::DataKind>(Info().dataKind);
    }
    DataRankingManager::Kind GetRankingKind() override {
        return static_cast<DataRankingManager::Kind>(Info().rankingKind);
    }

    int getContinueCnt(bool first) override { return first ? Info().continueFirst : Info().continueNext; }
    const char* getBgImgName() override { return Info().bgImg; }
    const char* getBgSkyImgName() override { return Info().bgSkyImg; }
    float getBgImgPosY() override { return Info().bgImgPosY; }
    float getBgSkyImgPosY() override { return Info().bgSkyImgPosY; }
    void releaseTextureAtlas() override { PlayLayerUtil::RemoveAtlas(Info().bgAtlas); }
    void loadTextureAtlas() override { PlayLayerUtil::AddAtlas(Info().bgAtlas); }
    void createGameData() override {
        fillCourse(Info().course());
        setTargetNext();
    }

private:
    static const PlayModeInfo& Info() { return *PlayModeInfo::ForMode(Mode); }
};
