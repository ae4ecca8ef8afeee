#include "SceneRoutes.h"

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
    return false;
}

engine::IntrusivePtr<engine::Node> CreateHouseAdPanel() {
    return engine::IntrusivePtr<engine::Node>();
}

engine::IntrusivePtr<engine::Node> CreateMakerPanel() {
    return engine::IntrusivePtr<engine::Node>();
}

}  // namespace SceneRoutes
