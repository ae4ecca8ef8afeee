/*
 * Instantiates the play layer template for hard mode and defaults its constructor.
 */
#include "HardPlayLayer.h"

template class PlayLayerVariant<GameScene::GAME_SCENE_MODE_HARD>;

HardPlayLayer::HardPlayLayer() = default;
