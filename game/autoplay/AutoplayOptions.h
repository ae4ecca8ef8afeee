#pragma once
// The options of the autoplay player, from the command line:
//
//   --autoplay                 play by itself (required to select the player)
//   --headless                 no window; frames as fast as they compute
//   --mode N                   shortcut: open the game of mode N at once (0 normal, 1 hard, 2 danger, 3 Lv99,
//                              13 challenge: its announcement, ChallengeAutoPlayer plays it)
//   --play-mode N              without --mode: go through the logo, the title and the mode select by
//                              touches and play mode N (0 normal, 1 hard, 2 danger, 3 Lv99, 13 challenge;
//                              default 0); on a fresh install the first-run path (how-to, normal game)
//   --start-level N            Lv99: the level to start at, 0 or a checkpoint already reached (default 0;
//                              checked against the save files before anything runs)
//   --miss-at N                miss on purpose when tree N (the score at that moment) is next; in the
//                              Lv99 mode when level N (as the level board shows it, 1 ... 100) is next
//   --continue yes|no          accept or decline a continue offer (default no)
//   --pause-at N               open the pause menu during the walk to tree N, resume after --pause-seconds
//   --pause-seconds S          how long the pause lasts (default 1.0)
//   --submit-retries N         on a failed score submission, press the retry button up to N times (default 0)
//   --data-dir DIR             where the save files live (default: a fresh temporary directory)
//   --ranking-url URL          the ranking service (default: the build setting)
//   --offline                  no network at all: every submission fails at once
//   --name NAME                the player's ranking name when the save files hold none: through the menus
//                              it is typed into the registration screen (default "Autoplay"), with --mode
//                              it is stored at start
//   --browse-ranking           through the menus: after the result, open the ranking screen, page through
//                              the four kinds, open both lists of each, and print one line per list shown
//                              ("ranking: kind=K list=top|around rows=N first=RANK:NAME:SCORE")
//   --seed N                   the shared random generator's seed (default 5489); it fixes the
//                              courses and, in the challenge, the opponent drawn
//   --max-seconds S            give up after S seconds of game time (default 900)
//   --help                     print these options and play nothing
//
//   AutoplayOptions::Parse(argc, argv, options, error)   false with a message for an unknown or bad option;
//                                                        the menus are gone through unless --mode is given;
//                                                        options not named here are left to the app
//   AutoplayOptions::Usage()                             the options above, one line each
//   AutoplayOptions::Wanted(argc, argv)                  true when --autoplay is among the arguments

#include <cstdint>
#include <string>

struct AutoplayOptions {
    bool autoplay = false;
    bool headless = false;
    int mode = 0;            // the mode played (from --mode or --play-mode)
    bool direct = true;      // the game opens at once, without the menus (from the command line: --mode given)
    int missAt = -1;
    std::string startLevel;  // as given; "" is level 0
    bool acceptContinue = false;
    int pauseAt = -1;
    float pauseSeconds = 1.0f;
    int submitRetries = 0;
    std::string dataDir;
    std::string rankingUrl;
    bool offline = false;
    std::string name;
    bool browseRanking = false;
    uint32_t seed = 5489u;
    float maxSeconds = 900.0f;
    bool help = false;

    // The name typed on the registration screen.
    std::string registrationName() const { return name.empty() ? "Autoplay" : name; }

    static bool Parse(int argc, char** argv, AutoplayOptions& options, std::string& error);
    static bool Wanted(int argc, char** argv);
    static const char* Usage();
};
