/*
 * Instantiates the danger variant of the shared template in this translation unit.
 */
#include "DangerPlayLayer.h"

template class PlayLayerVariant<GameScene::GAME_SCENE_MODE_DANGER>;

DangerPlayLayer::DangerPlayLayer() = default;
