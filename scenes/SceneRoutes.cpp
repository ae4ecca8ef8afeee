/*
 * Passes the registration, information and ranking calls straight on to the global scene classes
 * of the same names. The house-ad and maker calls have fixed answers, false and null, which
 * TitleScene handles as nothing to show.
 */
#include "SceneRoutes.h"

#include "InformationScene.h"
#include "RankingScene.h"
#include "RegisterScene.h"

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
    return false;
}

engine::IntrusivePtr<engine::Node> CreateHouseAdPanel() {
    return engine::IntrusivePtr<engine::Node>();
}

engine::IntrusivePtr<engine::Node> CreateMakerPanel() {
    return engine::IntrusivePtr<engine::Node>();
}

}  // namespace SceneRoutes
