#pragma once
// Makes SDL draw offscreen and play into the dummy audio driver unless the
// environment already names drivers (ctest and scripts/test do), so running a test
// binary by hand on a desktop neither opens windows nor makes sound.

#include <cstdlib>

namespace fixtures {

inline void useOffscreenDrivers() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace fixtures
