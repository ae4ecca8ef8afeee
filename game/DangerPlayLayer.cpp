/*
 * Supplies the danger game's answers to the questions PlayLayer asks through its virtual methods.
 * Continue counts, background, atlas and course come from the mode's PlayModeInfo record, while
 * the mode, data and ranking kinds are fixed here.
 */
#include "DangerPlayLayer.h"

#include "PlayLayerUtil.h"
#include "PlayModeInfo.h"

namespace {

// The lookup result is dereferenced unchecked, so the danger mode must have a record.
const PlayModeInfo& Info() { return *PlayModeInfo::ForMode(GameScene::GAME_SCENE_MODE_DANGER); }

}  // namespace

// The base's destructor can only reach its own (daytime) atlas.
DangerPlayLayer::~DangerPlayLayer() { releaseTextureAtlas(); }

bool DangerPlayLayer::init() { return PlayLayer::init(); }

GameScene::GameSceneMode DangerPlayLayer::GetMode() { return GameScene::GAME_SCENE_MODE_DANGER; }

DataPlayerManager::DataKind DangerPlayLayer::GetDataKind() { return DataPlayerManager::DATA_KIND_DANGER; }

DataRankingManager::Kind DangerPlayLayer::GetRankingKind() { return DataRankingManager::KIND_DANGER; }

int DangerPlayLayer::getContinueCnt(bool first) { return first ? Info().continueFirst : Info().continueNext; }

const char* DangerPlayLayer::getBgImgName() { return Info().bgImg; }

const char* DangerPlayLayer::getBgSkyImgName() { return Info().bgSkyImg; }

float DangerPlayLayer::getBgImgPosY() { return Info().bgImgPosY; }

float DangerPlayLayer::getBgSkyImgPosY() { return Info().bgSkyImgPosY; }

void DangerPlayLayer::releaseTextureAtlas() { PlayLayerUtil::RemoveAtlas(Info().bgAtlas); }

// Uses the same bgAtlas entry as releaseTextureAtlas(), so what is added is what gets removed.
void DangerPlayLayer::loadTextureAtlas() { PlayLayerUtil::AddAtlas(Info().bgAtlas); }

void DangerPlayLayer::createGameData() {
    // The course must be filled before setTargetNext() brings up its first tree.
    fillCourse(Info().course());
    setTargetNext();
}
