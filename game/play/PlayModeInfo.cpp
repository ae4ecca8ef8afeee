/*
 * Holds one constant row of settings per mode and finds a row by its mode number; callers get
 * pointers into static data, which they must not free.
 */
#include "PlayModeInfo.h"

namespace {

const PlayModeInfo kModes[] = {
    {0, 0, 0, 3, 4, "bg_game_1.png", "bg_game_0.png", 467.0f, 216.0f, "Image/bg_game/bg_game1@2x.plist",
     &CourseTables::Normal},
    {1, 1, 1, 2, 2, "bg_game_night_1.png", "bg_game_night_0.png", 561.0f, 305.5f,
     "Image/bg_game/bg_game2@2x.plist", &CourseTables::Hard},
    {2, 2, 2, 1, 1, "bg_game_night_1.png", "bg_game_night_0.png", 561.0f, 305.5f,
     "Image/bg_game/bg_game2@2x.plist", &CourseTables::Danger},
};

}  // namespace

const PlayModeInfo* PlayModeInfo::ForMode(int mode) {
    for (const PlayModeInfo& info : kModes)
        if (info.mode == mode) return &info;
    return nullptr;
}
