#pragma once
// HardPlayLayer: the hard game (mode 1): the normal game on the hard course, at
// night, with its own player record and ranking (1) and a continue offer after
// every two trees. Its operations are PlayLayerVariant's, read from its row of
// PlayModeInfo; everything else (the step machine, scoring, pause, continue,
// clear) is PlayLayer's.
//
//   HardPlayLayer()    nothing runs until init()

#include "PlayLayerVariant.h"

class HardPlayLayer : public PlayLayerVariant<GameScene::GAME_SCENE_MODE_HARD> {
public:
    HardPlayLayer();
};
