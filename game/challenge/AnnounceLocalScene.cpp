/*
 * Builds the record for the next match and wraps the versus card in a scene. sceneForNextMatch
 * fills a record from the player's stored data and random draws, and scene() passes it through
 * initWithMode to the AnnounceLocalLayer child. The static instance pointer is the shared state:
 * initWithMode sets it on success and the destructor clears it, so a second announcement is
 * refused while one is live.
 */
#include "AnnounceLocalScene.h"

#include "ChallengeRules.h"
#include "CommonGlobal.h"
#include "DB_Player.h"
#include "DataPlayerManager.h"
#include "ExitAdKey.h"
#include "IconAd.h"
#include "NameData.h"
#include "engine/base/Random.h"

AnnounceLocalScene* AnnounceLocalScene::m_g_AnnounceSceneInstance = nullptr;

namespace {

constexpr int kLayerTag = 0;

}  // namespace

engine::IntrusivePtr<engine::Scene> AnnounceLocalScene::scene(AnnounceLocalSceneMode mode, void* arg) {
    engine::IntrusivePtr<engine::Scene> scene = engine::Scene::create();
    if (!scene) return scene;
    engine::IntrusivePtr<AnnounceLocalScene> layer = engine::create<AnnounceLocalScene>();
    if (layer) {
        layer->initWithMode(mode, arg);
        scene->addChild(layer);
    }
    return scene;
}

void AnnounceLocalScene::BuildRecord(AnnounceLocalLayer::_tAnnounceLocalLayerArg& record) {
    std::string name;
    record.m_playerName = DB_Player::getInstance()->GetPlayerName(name) ? name : std::string();
    const DataPlayer& player =
        DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_CHALLENGE);
    record.m_playerPoint = ChallengeRules::ReadPoints(player.m_challengePoint);
    engine::Random& random = engine::Random::shared();
    // Needs m_playerPoint, so it follows the line that sets it. The points and then the name index
    // come from the same shared generator, so swapping them would change which draw feeds which.
    record.m_opponentPoint = ChallengeRules::DrawOpponentPoints(record.m_playerPoint, random);
    record.m_opponentName = NameData::getInstance()->GetName(ChallengeRules::DrawOpponentNameIndex(random));
}

engine::IntrusivePtr<engine::Scene> AnnounceLocalScene::sceneForNextMatch() {
    AnnounceLocalLayer::_tAnnounceLocalLayerArg record;
    BuildRecord(record);
    // The record is a local, but its address may be passed because setRecord copies it before
    // scene() returns.
    return scene(ANNOUNCE_LOCAL_SCENE_MODE_MATCH, &record);
}

bool AnnounceLocalScene::init() {
    if (!engine::Layer::init()) return false;
    if (!ExitAdKey::Attach(this)) return false;
    IconAd::Load(CommonGlobal::getInstance()->m_icon_url.c_str());
    return true;
}

bool AnnounceLocalScene::initWithMode(AnnounceLocalSceneMode mode, void* arg) {
    if (arg == nullptr || m_g_AnnounceSceneInstance != nullptr || mode != ANNOUNCE_LOCAL_SCENE_MODE_MATCH)
        return false;
    engine::IntrusivePtr<AnnounceLocalLayer> layer = engine::create<AnnounceLocalLayer>();
    if (!layer) return false;
    layer->setRecord(*static_cast<const AnnounceLocalLayer::_tAnnounceLocalLayerArg*>(arg));
    addChild(layer, 0, kLayerTag);
    schedule([](float) {}, "AnnounceLocalScene::update");
    m_g_AnnounceSceneInstance = this;
    return true;
}

AnnounceLocalLayer* AnnounceLocalScene::getAnnounceLayer() const {
    return dynamic_cast<AnnounceLocalLayer*>(getChildByTag(kLayerTag));
}

AnnounceLocalScene::~AnnounceLocalScene() {
    // A refused second instance must not clear the pointer to the live one, hence the comparison.
    if (m_g_AnnounceSceneInstance == this) m_g_AnnounceSceneInstance = nullptr;
}
