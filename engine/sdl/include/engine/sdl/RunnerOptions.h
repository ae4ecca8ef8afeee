#pragma once
// Command-line options of the desktop runner.
//
//   RunnerOptions::parse(argc, argv, out, error)   fill out; false with error on a malformed option
//   RunnerOptions::usage()                         one line per option, for --help texts
//
//   --window WxH       window size in pixels (default 640x1136, shrunk to fit the display)
//   --fullscreen       start in desktop-sized fullscreen (F11 toggles)
//   --screenshot FILE  write frame N (see --frames, default 1) as a PNG, then quit
//   --frames N         run N frames of the animation interval each, unpaced, then quit
//   --data-dir DIR     where the game writes its files (default $XDG_DATA_HOME/treeline/)
//   --assets DIR       resource root (default: the one the game passes in)
//   --no-vsync         do not wait for the display when presenting
// Both "--name value" and "--name=value" work. Anything else is left, in order, in
// `rest` for the game's own options.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

struct RunnerOptions {
    int windowWidth = 640;
    int windowHeight = 1136;
    bool fullscreen = false;
    bool vsync = true;
    std::string screenshotPath;   // "" = none
    int frames = 0;               // 0 = until the window closes (1 when only a screenshot is asked for)
    std::string dataDir;          // "" = the XDG default
    std::string assetRoot;        // "" = the current directory
    uint32_t seed = 0;            // the shared random generator's seed; 0 = drawn from the OS at run()
    std::vector<std::string> rest;

    static bool parse(int argc, const char* const* argv, RunnerOptions& out, std::string& error);
    static const char* usage();
};

}  // namespace engine::sdl
