#pragma once
// DangerPlayLayer: the danger game (mode 2): the normal game on a course of 50
// narrow trees at random places, at night, with its own player record and ranking
// (2) and a continue offer after every tree. Its operations are PlayLayerVariant's,
// read from its row of PlayModeInfo; everything else (the step machine, scoring,
// pause, continue, clear) is PlayLayer's.
//
//   DangerPlayLayer()    nothing runs until init()

#include "PlayLayerVariant.h"

class DangerPlayLayer : public PlayLayerVariant<GameScene::GAME_SCENE_MODE_DANGER> {
public:
    DangerPlayLayer();
};
