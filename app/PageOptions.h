#pragma once
// PageOptions: the browser page's query string, read and checked as the desktop
// reads and checks its command line. The keys are the desktop's options without
// their dashes (`?mode=1&seed=7`); a key without a value is a flag. The page adds
// `ads=0|1` (0 is the desktop's --no-ads) and `max-pixel-ratio=R` (1 ... 4: the
// drawing buffer's pixels per CSS pixel at most). With `autoplay` the rest goes to
// the autoplay player, which checks its own options.
//
//   PageOptions::Arguments(query)        "mode=1&c" -> {"treeline", "--mode", "1", "--c"} (percent-decoded)
//   PageOptions::Parse(query, out, problem)   fill out; false with problem (Japanese and English texts
//                                        naming the allowed values) on an unknown key or a bad value
//   PageOptions::kKeys                   the keys the game's page takes, for messages
//
// Members: m_line (the options as the desktop has them), m_autoplay, m_arguments (for the
// autoplay player; without log-level and max-pixel-ratio), m_maxPixelRatio (0: the default).

#include <string>
#include <vector>

#include "CommandLine.h"

class PageOptions {
public:
    struct _tProblem {
        std::string m_japanese;
        std::string m_english;
    };

    static constexpr const char* kKeys =
        "mode, start-level, seed, name, ads, no-ads, ranking-url, house-ad-url, maker-url, store-url, privacy-url, "
        "log-level, max-pixel-ratio, frames, autoplay";

    static std::vector<std::string> Arguments(const std::string& query);
    static bool Parse(const std::string& query, PageOptions& out, _tProblem& problem);

    CommandLine m_line;
    bool m_autoplay = false;
    std::vector<std::string> m_arguments;
    double m_maxPixelRatio = 0.0;
};
