/*
 * Picks the data folder when the caller names none: under XDG_DATA_HOME, else under HOME, else
 * beside the working directory.
 */
#include "engine/sdl/DesktopFileService.h"

#include <cstdlib>

namespace engine::sdl {

DesktopFileService::DesktopFileService(std::string assetRoot, std::string dataDir)
    : StdFileService(std::move(assetRoot), dataDir.empty() ? defaultDataDir() : std::move(dataDir), "") {}

std::string DesktopFileService::defaultDataDir(const Environment& env) {
    auto get = [&](const char* name) -> std::string {
        const char* v = env ? env(name) : std::getenv(name);
        return v ? std::string(v) : std::string();
    };
    std::string xdg = get("XDG_DATA_HOME");
    // A relative value is ignored and HOME is tried next. "/data" gives "/data/treeline/"; every
    // result ends in a slash.
    if (!xdg.empty() && xdg.front() == '/') {
        if (xdg.back() != '/') xdg += '/';
        return xdg + "treeline/";
    }
    std::string home = get("HOME");
    if (!home.empty()) {
        if (home.back() != '/') home += '/';
        return home + ".local/share/treeline/";
    }
    return "./treeline-data/";
}

}  // namespace engine::sdl
