#pragma once
// Checks one screen of the manifest through the engine's own loaders: its
// atlases load (no frame name in two of them), every frame it names is in
// the sprite-frame cache and inside its texture, its pictures load, its fonts
// have every character it shows, its sounds decode and looping ones join
// seamlessly. Needs services().files and services().textures installed.
//
//   checkScreen(screen)   one line per problem; empty when everything is there

#include <string>
#include <vector>

#include "AssetManifest.h"

namespace treeline_assets {

std::vector<std::string> checkScreen(const AssetManifest::_tScreen& screen);

}  // namespace treeline_assets
