#include "SceneRoutes.h"

#include "DevelopLayer.h"
#include "InformationScene.h"
#include "ProductionLayer.h"
#include "RankingScene.h"
#include "RegisterScene.h"
#include "TitleScene.h"

namespace SceneRoutes {

engine::IntrusivePtr<engine::Scene> RegisterScene() {
    return ::RegisterScene::scene();
}

engine::IntrusivePtr<engine::Scene> InformationScene() {
    return ::InformationScene::scene();
}

engine::IntrusivePtr<engine::Scene> RankingScene() {
    return ::RankingScene::scene();
}

bool IsExistInformation(bool fromLogo) {
    return ::InformationScene::IsExistInformation(fromLogo);
}

bool HouseAdReady() {
    return ProductionLayer::isReady();
}

engine::IntrusivePtr<engine::Node> CreateHouseAdPanel() {
    return engine::create<ProductionLayer>();
}

engine::IntrusivePtr<engine::Node> CreateMakerPanel() {
    return engine::create<DevelopLayer>();
}

}  // namespace SceneRoutes
