/*
 * Turns the command line into AutoplayOptions and holds the help text. Parse walks the arguments
 * once, storing each value as it is read, and afterwards checks the rules that involve two
 * options, so these hold in whatever order the options were given. The first error stops it with a
 * message, leaving the options read so far in place. Wanted is a separate scan that needs no
 * parsing.
 */
#include "AutoplayOptions.h"

#include <cstdlib>
#include <cstring>

namespace {

// Accepts the text only if all of it is a decimal number within lo to hi: "12x" stops at the x and
// is refused, as are null and "". A number too large for long long is clamped by strtoll and then
// fails the range used by the callers here. On failure out keeps its value.
bool ToInt(const char* text, long long lo, long long hi, long long& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ToFloat(const char* text, float lo, float hi, float& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    float v = std::strtof(text, &end);
    // Written as a negated "in range" test so that NaN, for which both comparisons are false, is
    // refused too; v < lo || v > hi would let it through.
    if (*end != '\0' || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}

}  // namespace

// Starts at 1 because argv[0] is the program's name.
bool AutoplayOptions::Wanted(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--autoplay") == 0) return true;
    return false;
}

bool AutoplayOptions::Parse(int argc, char** argv, AutoplayOptions& options, std::string& error) {
    // The struct's default is true, for options filled in by code; from the command line only
    // --mode turns it on.
    options.direct = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Null when the option is the last argument, which the value checks below must handle. An
        // option that takes a value skips it with ++i, so that it is not read as an option itself.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long n = 0;
        // Returns false so that a branch can set the message and leave Parse in one statement, as
        // in "--seed: expects a number".
        auto bad = [&](const char* what) {
            error = arg + ": " + what;
            return false;
        };
        if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--mode") {
            // The range alone would admit 4 to 12, so the second test closes that gap: 7 passes
            // ToInt and is still refused.
            if (!ToInt(value, 0, 13, n) || (n > 3 && n != 13)) return bad("expects 0, 1, 2, 3 or 13");
            options.mode = static_cast<int>(n);
            options.direct = true;
            ++i;
        } else if (arg == "--play-mode") {
            if (!ToInt(value, 0, 13, n) || (n > 3 && n != 13)) return bad("expects 0, 1, 2, 3 or 13");
            // --mode wins in either order: after --mode 1 a --play-mode 2 is checked but not
            // stored, and after --play-mode 2 a --mode 1 overwrites it.
            if (!options.direct) options.mode = static_cast<int>(n);
            ++i;
        } else if (arg == "--miss-at") {
            // The widest range of all modes is accepted here, because --mode may still follow; the
            // checks after the loop narrow it.
            if (!ToInt(value, 0, 100, n)) return bad("expects a tree number 0 to 49 (a level 1 to 100 in mode 3)");
            options.missAt = static_cast<int>(n);
            ++i;
        } else if (arg == "--start-level") {
            // Kept as text and not checked as a number here; an empty value counts as not given.
            if (!value) return bad("expects a level");
            options.startLevel = value;
            ++i;
        } else if (arg == "--continue") {
            if (!value || (std::strcmp(value, "yes") != 0 && std::strcmp(value, "no") != 0))
                return bad("expects yes or no");
            options.acceptContinue = std::strcmp(value, "yes") == 0;
            ++i;
        } else if (arg == "--pause-at") {
            if (!ToInt(value, 0, 49, n)) return bad("expects a tree number 0 to 49");
            options.pauseAt = static_cast<int>(n);
            ++i;
        } else if (arg == "--pause-seconds") {
            // Written straight into the field, which keeps its earlier value when ToFloat refuses
            // the text.
            if (!ToFloat(value, 0.0f, 3600.0f, options.pauseSeconds)) return bad("expects seconds");
            ++i;
        } else if (arg == "--submit-retries") {
            if (!ToInt(value, 0, 10, n)) return bad("expects 0 to 10");
            options.submitRetries = static_cast<int>(n);
            ++i;
        } else if (arg == "--data-dir") {
            if (!value || !*value) return bad("expects a directory");
            options.dataDir = value;
            ++i;
        } else if (arg == "--ranking-url") {
            if (!value || !*value) return bad("expects a URL");
            options.rankingUrl = value;
            ++i;
        } else if (arg == "--offline") {
            options.offline = true;
        } else if (arg == "--name") {
            if (!value || !*value) return bad("expects a name");
            options.name = value;
            ++i;
        } else if (arg == "--browse-ranking") {
            options.browseRanking = true;
        } else if (arg == "--seed") {
            // The upper bound is the largest uint32_t, so the cast below loses nothing.
            if (!ToInt(value, 0, 4294967295LL, n)) return bad("expects a number");
            options.seed = static_cast<uint32_t>(n);
            ++i;
        } else if (arg == "--max-seconds") {
            if (!ToFloat(value, 1.0f, 86400.0f, options.maxSeconds)) return bad("expects seconds");
            ++i;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option still makes the call fail even when help
            // was asked for.
            options.help = true;
        }
        // Anything else belongs to the app (window options and the like).
    }
    // Levels count from 1 and trees from 0, so 0 is valid only outside mode 3.
    if (options.mode == 3 && options.missAt == 0) {
        error = "--miss-at: expects a level 1 to 100 in mode 3";
        return false;
    }
    // With --miss-at 60, mode 3 passes and mode 0 is refused here. The default -1, no deliberate
    // miss, passes both checks.
    if (options.mode != 3 && options.missAt > 49) {
        error = "--miss-at: expects a tree number 0 to 49";
        return false;
    }
    if (options.mode != 3 && !options.startLevel.empty()) {
        error = "--start-level: only the Lv99 mode (--mode 3) has start levels";
        return false;
    }
    // AutoplayApp creates the ranking pilot only on the menu path, so a direct game would have
    // nothing to do the browsing.
    if (options.browseRanking && options.direct) {
        error = "--browse-ranking goes through the menus: leave out --mode (use --play-mode)";
        return false;
    }
    return true;
}

// One string literal with static lifetime, so the caller must not free it. The defaults it quotes,
// such as 1.0, 5489 and 900, are written by hand and must be kept equal to those in the struct.
const char* AutoplayOptions::Usage() {
    return "usage: treeline --autoplay [options]\n"
           "  --headless                 no window; frames as fast as they compute\n"
           "  --mode N                   open the game of mode N at once, without the menus: 0 normal, 1 hard,\n"
           "                             2 danger, 3 Lv99, 13 challenge (its announcement)\n"
           "  --play-mode N              without --mode: go through the logo, the title and the mode select and\n"
           "                             play mode N (0 normal, 1 hard, 2 danger, 3 Lv99, 13 challenge; default 0)\n"
           "  --start-level N            Lv99: start at level 0 or at a checkpoint already reached (default 0)\n"
           "  --miss-at N                miss on purpose when tree N (the score at that moment) is next;\n"
           "                             in the Lv99 mode when level N (1 to 100, as the board shows it) is next\n"
           "  --continue yes|no          accept or decline a continue offer (default no)\n"
           "  --pause-at N               open the pause menu during the walk to tree N, resume after --pause-seconds\n"
           "  --pause-seconds S          how long the pause lasts (default 1.0)\n"
           "  --submit-retries N         on a failed score submission, press the retry button up to N times (default 0)\n"
           "  --data-dir DIR             where the save files live (default: a fresh temporary directory)\n"
           "  --ranking-url URL          the ranking service (default: the build setting)\n"
           "  --offline                  no network at all: every submission fails at once\n"
           "  --name NAME                the player's ranking name when the save files hold none (through the\n"
           "                             menus it is typed into the registration screen; default Autoplay)\n"
           "  --browse-ranking           through the menus: after the result, page through the ranking screen\n"
           "                             and print one line per list shown\n"
           "  --seed N                   the shared random generator's seed (default 5489)\n"
           "  --max-seconds S            give up after S seconds of game time (default 900)\n"
           "  --help                     print these options and play nothing\n";
}
