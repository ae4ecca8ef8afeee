#pragma once
// What sets the normal, hard and danger games apart, one row per mode: the
// records they read and save, how many trees lie between continue offers, the
// background and the course table.
//
//   PlayModeInfo::ForMode(mode)   the row of mode 0 (normal), 1 (hard) or 2 (danger); null for any other
//
// Fields: mode, dataKind (player record), rankingKind (online ranking),
// continueFirst / continueNext (trees before the first offer / after each offer),
// bgImg / bgSkyImg (frames of the two background strips) and their heights
// bgImgPosY / bgSkyImgPosY (measured down from the top of the 640 layout),
// bgAtlas (the background atlas, ".plist"; its texture has the same name in ".png"),
// course (the course table).

#include "CourseTables.h"

struct PlayModeInfo {
    int mode;
    int dataKind;
    int rankingKind;
    int continueFirst;
    int continueNext;
    const char* bgImg;
    const char* bgSkyImg;
    float bgImgPosY;
    float bgSkyImgPosY;
    const char* bgAtlas;
    const CourseTables::Rows& (*course)();

    static const PlayModeInfo* ForMode(int mode);
};
