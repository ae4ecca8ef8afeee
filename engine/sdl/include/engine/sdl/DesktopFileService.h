#pragma once
// File utilities of the desktop: resources under an asset root, the game's files in
// the user's data directory, no directory of older releases.
//
//   DesktopFileService(assetRoot, dataDir)   dataDir "" = defaultDataDir(); created on first use
//   defaultDataDir(env)                    "$XDG_DATA_HOME/treeline/", else "$HOME/.local/share/treeline/"
//
// An XDG_DATA_HOME that is not an absolute path is ignored, as the XDG rules ask.
// Without HOME either, the data directory is "./treeline-data/".

#include <functional>
#include <string>

#include "engine/services/FileService.h"

namespace engine::sdl {

class DesktopFileService : public StdFileService {
public:
    // Reads one environment variable; nullptr when unset.
    using Environment = std::function<const char*(const char* name)>;

    DesktopFileService(std::string assetRoot, std::string dataDir = "");
    static std::string defaultDataDir(const Environment& env = {});
};

}  // namespace engine::sdl
