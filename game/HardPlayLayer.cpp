/*
 * Answers PlayLayer's questions for the hard mode: the mode, record and ranking are fixed values,
 * while the background, its atlas and the continue counts come from the PlayModeInfo entry that
 * Info() looks up on each call. PlayLayer's init asks for them through virtual calls and runs the
 * game itself.
 */
#include "HardPlayLayer.h"

#include "PlayLayerUtil.h"
#include "PlayModeInfo.h"

namespace {

const PlayModeInfo& Info() { return *PlayModeInfo::ForMode(GameScene::GAME_SCENE_MODE_HARD); }

}  // namespace

// The base's destructor can only reach its own (daytime) atlas.
HardPlayLayer::~HardPlayLayer() { releaseTextureAtlas(); }

bool HardPlayLayer::init() { return PlayLayer::init(); }

GameScene::GameSceneMode HardPlayLayer::GetMode() { return GameScene::GAME_SCENE_MODE_HARD; }

DataPlayerManager::DataKind HardPlayLayer::GetDataKind() { return DataPlayerManager::DATA_KIND_HARD; }

DataRankingManager::Kind HardPlayLayer::GetRankingKind() { return DataRankingManager::KIND_HARD; }

int HardPlayLayer::getContinueCnt(bool first) { return first ? Info().continueFirst : Info().continueNext; }

const char* HardPlayLayer::getBgImgName() { return Info().bgImg; }

const char* HardPlayLayer::getBgSkyImgName() { return Info().bgSkyImg; }

float HardPlayLayer::getBgImgPosY() { return Info().bgImgPosY; }

float HardPlayLayer::getBgSkyImgPosY() { return Info().bgSkyImgPosY; }

void HardPlayLayer::releaseTextureAtlas() { PlayLayerUtil::RemoveAtlas(Info().bgAtlas); }

void HardPlayLayer::loadTextureAtlas() { PlayLayerUtil::AddAtlas(Info().bgAtlas); }

void HardPlayLayer::createGameData() {
    // The course must be filled first, since setTargetNext reads entry 0 to choose and place the
    // first tree.
    fillCourse(Info().course());
    setTargetNext();
}
