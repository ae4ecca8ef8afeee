#pragma once
// SceneRoutes: where the menus lead for the screens that come with later work,
// one function each, so that each points at its real screen once that is built.
// Until then the registration, information and ranking screens open the title,
// no news is announced, the house ad is never ready and there is no maker panel.
// Main thread only.
//
//   RegisterScene()            the name registration screen (for now: the title)
//   InformationScene()         the information scene (for now: the title)
//   RankingScene()             the ranking screen (for now: the title)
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
