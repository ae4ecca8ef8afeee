/*
 * Turns argv, with environment variables as a fallback, into a filled CommandLine. Parse works on
 * a local object: values from the environment go in first, the arguments are then walked from left
 * to right and overwrite them, and rules that tie two options together are checked last. The
 * caller's object is written only after all of that has passed, and a failure stops the walk with
 * one sentence in error. HouseAdBase works out an address afterwards from the parsed fields.
 */
#include "CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Takes a whole decimal text from 0 to INT_MAX and leaves out untouched otherwise: "60" gives 60,
// while "60s" stops at the s and fails, as do "-1" and "2147483648".
bool parseInt(const std::string& text, int& out) {
    // strtol converts nothing in an empty text and leaves end at the terminator, so without this
    // test "" would pass as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success; a value left by an earlier
    // call would refuse a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// Splits at the first x: "540x960" gives 540 and 960. "540x" fails on its empty half, "540x960x2"
// because "960x2" is no number, and a zero side is refused. Width and height change together or
// not at all.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0;
    int h = 0;
    if (!parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h) || w < 1 || h < 1) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

// The defaults and mode numbers in this text are written by hand, so a change to Parse or to the
// member defaults has to be repeated here. Parse has no branch for --autoplay: a caller that
// accepts it must deal with it before calling Parse.
const char* CommandLine::Usage() {
    return "usage: treeline [options]\n"
           "  --headless          no window: run the frames with the headless backend, then quit\n"
           "  --window WxH        window (or headless frame) size in pixels, portrait (default 640x1136)\n"
           "  --fullscreen        start in fullscreen (F11 toggles)\n"
           "  --no-vsync          do not wait for the display\n"
           "  --data-dir DIR      where the game keeps its files\n"
           "  --assets DIR        resource root (Image/, Sound/, fonts)\n"
           "  --ranking-url URL   ranking service base address (env TREELINE_RANKING_URL)\n"
           "  --house-ad-url URL  house-ad server base address (env TREELINE_HOUSE_AD_URL;\n"
           "                      default: the ranking service's address, which serves the house ads)\n"
           "  --maker-url URL     maker's web site (env TREELINE_MAKER_URL)\n"
           "  --store-url URL     store review page (env TREELINE_STORE_URL)\n"
           "  --privacy-url URL   privacy policy page (env TREELINE_PRIVACY_URL)\n"
           "  --name NAME         your ranking name, when none is saved yet (env TREELINE_PLAYER_NAME)\n"
           "  --no-ads            no rewarded videos or interstitials\n"
           "  --mode N            shortcut: open the game of mode N at once (0 normal, 1 hard,\n"
           "                      2 danger, 3 Lv99, 13 challenge: its announcement) instead of the\n"
           "                      logo, title and mode select\n"
           "  --start-level N     with --mode 3: start at level 0 or at a checkpoint already reached\n"
           "  --screenshot FILE   write the last frame as a PNG, then quit (window mode)\n"
           "  --frames N          run N frames, then quit (headless default 60)\n"
           "  --seed N            the courses' random seed (default: a new one each launch)\n"
           "  --log-level LEVEL   what is printed on standard error: error, warning (the default),\n"
           "                      info or debug (sizes, requests and answers as they go)\n"
           "  --help              print this text\n"
           "  --autoplay ...      play one game with the autoplay player (its own options follow):\n"
           "                      through the logo, title and mode select to --play-mode N\n"
           "                      (0 normal, 1 hard, 2 danger, 3 Lv99, 13 challenge), or with\n"
           "                      --mode N straight into that game\n"
           "Keys: hold Space, Enter or Up to grow the stick (as holding the grow button), let go to\n"
           "lay it; P or Pause pauses the game; Escape or Backspace is the back key: it closes the\n"
           "panel or list on top (as its close or back button does), or else asks whether to quit.\n"
           "F11 or Alt+Enter toggles fullscreen. A game controller: A grows the stick, B is the back\n"
           "key, Start pauses; it can be plugged in and out at any time.\n";
}

// The first address that is not empty wins: the house-ad one, then the ranking one, then
// rankingDefault. With only --ranking-url given, the house ads follow it to that server.
std::string CommandLine::HouseAdBase(const std::string& rankingDefault) const {
    if (!m_houseAdUrl.empty()) return m_houseAdUrl;
    return m_rankingUrl.empty() ? rankingDefault : m_rankingUrl;
}

// On failure out keeps its old content. argv[0] is skipped, and a repeated option overwrites the
// earlier one, so "--seed 5 --seed 9" gives 9.
bool CommandLine::Parse(int argc, const char* const* argv, const Environment& env, CommandLine& out,
                        std::string& error) {
    CommandLine line;
    struct _tText {
        const char* option;
        const char* variable;   // nullptr: no environment fallback
        std::string CommandLine::*member;
    };
    // One row serves both the environment pass and the last branch of the argument loop, so a
    // plain text option needs only a row here and its member.
    const _tText texts[] = {
        {"--data-dir", nullptr, &CommandLine::m_dataDir},
        {"--assets", nullptr, &CommandLine::m_assets},
        {"--ranking-url", "TREELINE_RANKING_URL", &CommandLine::m_rankingUrl},
        {"--house-ad-url", "TREELINE_HOUSE_AD_URL", &CommandLine::m_houseAdUrl},
        {"--maker-url", "TREELINE_MAKER_URL", &CommandLine::m_makerUrl},
        {"--store-url", "TREELINE_STORE_URL", &CommandLine::m_storeUrl},
        {"--privacy-url", "TREELINE_PRIVACY_URL", &CommandLine::m_privacyUrl},
        {"--name", "TREELINE_PLAYER_NAME", &CommandLine::m_playerName},
        {"--screenshot", nullptr, &CommandLine::m_screenshot},
    };
    // An empty std::function tests false here; calling it would throw. PageOptions passes nullptr
    // to read no variables.
    if (env) {
        for (const _tText& t : texts) {
            if (t.variable == nullptr) continue;
            const char* value = env(t.variable);
            if (value != nullptr) line.*t.member = value;
        }
    }

    bool framesGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i] != nullptr ? argv[i] : "";
        std::string value;
        bool inlineValue = false;
        const size_t eq = name.find('=');
        // Only the first = splits, so "--name=a=b" gives the value "a=b".
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        // Takes the inline value or else the next argument, even one that begins with "--". i is
        // captured by reference, so ++i makes the loop pass over the value.
        auto takeValue = [&](std::string& into) {
            if (inlineValue) {
                into = value;
                return true;
            }
            if (i + 1 >= argc || argv[i + 1] == nullptr) {
                error = name + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        auto noValue = [&] {
            if (!inlineValue) return true;
            error = name + " takes no value";
            return false;
        };

        if (name == "--help" || name == "-h") {
            if (!noValue()) return false;
            line.m_help = true;
        } else if (name == "--headless") {
            if (!noValue()) return false;
            line.m_headless = true;
        } else if (name == "--fullscreen") {
            if (!noValue()) return false;
            line.m_fullscreen = true;
        } else if (name == "--no-vsync") {
            if (!noValue()) return false;
            line.m_vsync = false;
        } else if (name == "--no-ads") {
            if (!noValue()) return false;
            line.m_ads = false;
        } else if (name == "--window") {
            std::string size;
            if (!takeValue(size)) return false;
            if (!parseSize(size, line.m_width, line.m_height)) {
                error = "--window wants WxH in pixels, e.g. 540x960";
                return false;
            }
        } else if (name == "--mode") {
            std::string mode;
            if (!takeValue(mode)) return false;
            // parseInt has already stored the number when the range is tested; a refused 7 goes no
            // further because line is dropped on return.
            if (!parseInt(mode, line.m_mode) || !(line.m_mode == 13 || (line.m_mode >= 0 && line.m_mode <= 3))) {
                error = "--mode wants 0 (normal), 1 (hard), 2 (danger), 3 (Lv99) or 13 (challenge)";
                return false;
            }
        } else if (name == "--start-level") {
            if (!takeValue(line.m_startLevel)) return false;
            // "--start-level=" gets through takeValue with an empty text, which would look the
            // same as no option at all in the check after the loop.
            if (line.m_startLevel.empty()) {
                error = "--start-level needs a value";
                return false;
            }
        } else if (name == "--seed") {
            std::string seed;
            if (!takeValue(seed)) return false;
            char* end = nullptr;
            errno = 0;
            const unsigned long long v = std::strtoull(seed.c_str(), &end, 10);
            // 0 is refused because m_seed uses it for "no seed given", and the upper bound lets
            // the cast to 32 bits keep the whole value.
            if (seed.empty() || *end != '\0' || errno != 0 || v == 0 || v > 4294967295ull) {
                error = "--seed wants a number from 1 to 4294967295";
                return false;
            }
            line.m_seed = static_cast<uint32_t>(v);
        } else if (name == "--log-level") {
            std::string level;
            if (!takeValue(level)) return false;
            if (!engine::parseLogLevel(level, line.m_logLevel)) {
                error = std::string("--log-level wants one of ") + engine::kLogLevelNames;
                return false;
            }
        } else if (name == "--frames") {
            std::string count;
            if (!takeValue(count)) return false;
            if (!parseInt(count, line.m_frames) || line.m_frames < 1) {
                error = "--frames wants a positive number";
                return false;
            }
            framesGiven = true;
        } else {
            bool known = false;
            for (const _tText& t : texts) {
                if (name != t.option) continue;
                known = true;
                if (!takeValue(line.*t.member)) return false;
                if (line.*t.member == "") {
                    error = name + " needs a value";
                    return false;
                }
            }
            if (!known) {
                error = "unknown option " + name;
                return false;
            }
        }
    }
    // Checked after the loop so that --start-level may stand before --mode.
    if (!line.m_startLevel.empty() && line.m_mode != 3) {
        error = "--start-level goes with --mode 3 (Lv99)";
        return false;
    }
    // "--headless" alone gets 60 frames, "--frames 5 --headless" keeps 5 in either order, and a
    // window without --frames stays at 0.
    if (line.m_headless && !framesGiven) line.m_frames = 60;
    if (line.m_headless && !line.m_screenshot.empty()) {
        error = "--screenshot needs a window (leave out --headless)";
        return false;
    }
    out = line;
    return true;
}
