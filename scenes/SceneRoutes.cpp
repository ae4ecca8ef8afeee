#include "SceneRoutes.h"

#include "DevelopLayer.h"
#include "ProductionLayer.h"
#include "TitleScene.h"

namespace SceneRoutes {

engine::IntrusivePtr<engine::Scene> RegisterScene() {
    return TitleScene::scene();
}

engine::IntrusivePtr<engine::Scene> InformationScene() {
    return TitleScene::scene();
}

engine::IntrusivePtr<engine::Scene> RankingScene() {
    return TitleScene::scene();
}

bool IsExistInformation(bool fromLogo) {
    (void)fromLogo;
    return false;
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
