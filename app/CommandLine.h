#pragma once
// CommandLine: the options of the desktop game binary, read from argv and, for
// the service addresses, from the environment when no option names them.
//
//   CommandLine::Parse(argc, argv, env, out, error)   fill out; false with error on a malformed or unknown option
//   CommandLine::Usage()                              the --help text
//   HouseAdBase(rankingDefault)                       the house-ad server in force: --house-ad-url (or its
//                                                     variable), else the ranking service's address (the
//                                                     --ranking-url given, else rankingDefault), which serves them
//
// Options ("--name value" and "--name=value" both work):
//   --headless          no window: run the frames with the headless backend, then quit
//   --window WxH        window (or headless frame) size in pixels, portrait; default 640x1136
//   --fullscreen        start in fullscreen (F11 toggles)
//   --no-vsync          do not wait for the display
//   --data-dir DIR      where the game keeps its files
//   --assets DIR        resource root (Image/, Sound/, fonts)
//   --ranking-url URL   ranking service base address        (env TREELINE_RANKING_URL)
//   --house-ad-url URL  house-ad server base address        (env TREELINE_HOUSE_AD_URL; default: the ranking service)
//   --maker-url URL     maker's web site                    (env TREELINE_MAKER_URL)
//   --store-url URL     store review page                   (env TREELINE_STORE_URL)
//   --privacy-url URL   privacy policy page                 (env TREELINE_PRIVACY_URL)
//   --name NAME         the player's ranking name when the save files hold none (env TREELINE_PLAYER_NAME);
//                       without one a new best cannot be sent until a name is registered
//   --no-ads            no rewarded videos or interstitials (their defaults apply)
//   --mode N            shortcut: open the game of mode N at once (0 normal, 1 hard, 2 danger, 3 Lv99,
//                       13 challenge: the announcement of a match), not the menus
//   --start-level N     Lv99 (with --mode 3): start at level N, 0 or a checkpoint already reached (kept as
//                       text here; the program checks it against the save files)
//   --screenshot FILE   write the last frame as a PNG, then quit (window mode)
//   --frames N          run N frames, then quit (headless default 60)
//   --seed N            the shared random generator's seed, 1 ... 4294967295 (the courses repeat)
//   --log-level LEVEL   what reaches standard error: error, warning (default), info or debug
//   --help              print the usage and quit

#include <functional>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"

class CommandLine {
public:
    // Reads one environment variable; nullptr when unset.
    using Environment = std::function<const char*(const char* name)>;

    static bool Parse(int argc, const char* const* argv, const Environment& env, CommandLine& out,
                      std::string& error);
    static const char* Usage();
    std::string HouseAdBase(const std::string& rankingDefault) const;

    bool m_help = false;
    bool m_headless = false;
    int m_width = 640;
    int m_height = 1136;
    bool m_fullscreen = false;
    bool m_vsync = true;
    std::string m_dataDir;
    std::string m_assets;
    std::string m_rankingUrl;
    std::string m_houseAdUrl;
    std::string m_makerUrl;
    std::string m_storeUrl;
    std::string m_privacyUrl;
    std::string m_playerName;  // "" keeps the saved name
    bool m_ads = true;
    int m_mode = -1;           // -1: the logo and the menus; 0-3, 13: open that game at once
    std::string m_startLevel;  // Lv99 start level as given; "" is level 0
    std::string m_screenshot;
    int m_frames = 0;          // 0: until quit (window), 60 (headless)
    uint32_t m_seed = 0;       // 0: a new seed each launch (window), the fixed default (headless)
    engine::LogLevel m_logLevel = engine::LogLevel::Warning;
};
