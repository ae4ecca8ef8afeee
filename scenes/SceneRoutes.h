#pragma once
// SceneRoutes: where the menus lead for the screens that come with other work,
// one function each, so that each points at its real screen once that is built.
// The registration, information and ranking screens are the real ones; the house
// ad is ProductionLayer, the maker panel DevelopLayer.
// Main thread only.
//
//   RegisterScene()            the name registration screen
//   InformationScene()         the information scene
//   RankingScene()             the ranking screen
//   IsExistInformation(logo)   there is news of a changed world rank to announce; logo: asked by the
//                              logo scene (true) or by the title after its ranking refresh (false)
//   HouseAdReady()             ProductionLayer::isReady(): the house-ad page has loaded (a failed load restarts)
//   CreateHouseAdPanel()       a new ProductionLayer (a TitlePanel node), or null when none can be made
//   CreateMakerPanel()         a new DevelopLayer (a TitlePanel node), or null when none can be made

#include "engine/base/RefCounted.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace SceneRoutes {

engine::IntrusivePtr<engine::Scene> RegisterScene();
engine::IntrusivePtr<engine::Scene> InformationScene();
engine::IntrusivePtr<engine::Scene> RankingScene();
bool IsExistInformation(bool fromLogo);

bool HouseAdReady();
engine::IntrusivePtr<engine::Node> CreateHouseAdPanel();
engine::IntrusivePtr<engine::Node> CreateMakerPanel();

}  // namespace SceneRoutes
