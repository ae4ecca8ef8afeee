#pragma once
// SceneRoutes: where the menus lead for the screens that come with other work,
// one function each, so that each points at its real screen once that is built.
// The registration, information and ranking screens are the real ones; until the
// house-ad and maker screens exist the house ad is never ready and there is no
// maker panel.
// Main thread only.
//
//   RegisterScene()            the name registration screen
//   InformationScene()         the information scene
//   RankingScene()             the ranking screen
//   IsExistInformation(logo)   there is news of a changed world rank to announce; logo: asked by the
//                              logo scene (true) or by the title after its ranking refresh (false)
//   HouseAdReady()             the full-screen house-ad page has loaded (and a failed load is restarted)
//   CreateHouseAdPanel()       the house-ad panel (a TitlePanel node), or null when there is none
//   CreateMakerPanel()         the maker panel (a TitlePanel node), or null when there is none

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
