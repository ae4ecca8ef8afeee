// The autoplay player's command line: every option it takes is parsed and is
// named by its help text, with every mode it plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AutoplayOptions.h"

namespace {

// Puts the program name and --autoplay in front of args, so that a test lists just the options it
// is about. args is taken by value because the parser gets pointers into its strings: they must
// belong to this call and stay put until Parse returns.
bool Parse(std::vector<std::string> args, AutoplayOptions& options, std::string& error) {
    args.insert(args.begin(), {"treeline", "--autoplay"});
    std::vector<char*> argv;
    // Fill this after the insertion above, since inserting moves the strings and would leave the
    // pointers stale. No null pointer follows the last entry, unlike in main's argv, so the count
    // passed along is what ends the list.
    for (std::string& a : args) argv.push_back(a.data());
    return AutoplayOptions::Parse(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(AutoplayOptionsTest, EveryOptionItTakesIsInItsHelp) {
    const std::string help = AutoplayOptions::Usage();
    // The option, the arguments that give it, and whether the options took it.
    const struct {
        const char* option;
        std::vector<std::string> args;
        // The checks capture nothing, so each lambda converts to this plain function pointer.
        bool (*took)(const AutoplayOptions&);
    } cases[] = {
        {"--headless", {"--headless"}, [](const AutoplayOptions& o) { return o.headless; }},
        {"--mode", {"--mode", "13"}, [](const AutoplayOptions& o) { return o.direct && o.mode == 13; }},
        {"--play-mode", {"--play-mode", "3"}, [](const AutoplayOptions& o) { return !o.direct && o.mode == 3; }},
        {"--start-level", {"--mode", "3", "--start-level", "30"}, [](const AutoplayOptions& o) { return o.startLevel == "30"; }},
        {"--miss-at", {"--miss-at", "7"}, [](const AutoplayOptions& o) { return o.missAt == 7; }},
        {"--continue", {"--continue", "yes"}, [](const AutoplayOptions& o) { return o.acceptContinue; }},
        {"--pause-at", {"--pause-at", "4"}, [](const AutoplayOptions& o) { return o.pauseAt == 4; }},
        {"--pause-seconds", {"--pause-seconds", "2.5"}, [](const AutoplayOptions& o) { return o.pauseSeconds == 2.5f; }},
        {"--submit-retries", {"--submit-retries", "2"}, [](const AutoplayOptions& o) { return o.submitRetries == 2; }},
        {"--data-dir", {"--data-dir", "/tmp/x"}, [](const AutoplayOptions& o) { return o.dataDir == "/tmp/x"; }},
        {"--ranking-url", {"--ranking-url", "http://127.0.0.1:1"},
         [](const AutoplayOptions& o) { return o.rankingUrl == "http://127.0.0.1:1"; }},
        {"--offline", {"--offline"}, [](const AutoplayOptions& o) { return o.offline; }},
        {"--name", {"--name", "もりのこ"}, [](const AutoplayOptions& o) { return o.name == "もりのこ"; }},
        {"--browse-ranking", {"--browse-ranking"}, [](const AutoplayOptions& o) { return o.browseRanking; }},
        {"--seed", {"--seed", "7"}, [](const AutoplayOptions& o) { return o.seed == 7u; }},
        {"--max-seconds", {"--max-seconds", "60"}, [](const AutoplayOptions& o) { return o.maxSeconds == 60.0f; }},
        {"--help", {"--help"}, [](const AutoplayOptions& o) { return o.help; }},
    };
    for (const auto& c : cases) {
        const std::string option = c.option;
        SCOPED_TRACE(option);
        // Fresh options for each case, so that a value set by an earlier row cannot satisfy this
        // one.
        AutoplayOptions options;
        std::string error;
        ASSERT_TRUE(Parse(c.args, options, error)) << error;
        EXPECT_TRUE(c.took(options));
        // The two leading spaces and the trailing one match the option at the start of its own
        // help entry; a mention after a single space in another entry's text does not count.
        EXPECT_NE(help.find("  " + option + " "), std::string::npos) << help;
    }
}

TEST(AutoplayOptionsTest, TheHelpNamesEveryModeBothModeOptionsTake) {
    const std::string help = AutoplayOptions::Usage();
    const struct {
        int mode;
        const char* name;
    } modes[] = {{0, "0 normal"}, {1, "1 hard"}, {2, "2 danger"}, {3, "3 Lv99"}, {13, "13 challenge"}};
    for (const char* option : {"--mode", "--play-mode"}) {
        // The option's lines: from its name to the next option.
        const size_t from = help.find(std::string("  ") + option + " ");
        ASSERT_NE(from, std::string::npos) << option;
        // Cutting the text at the next entry keeps a mode named under --mode from passing for
        // --play-mode, and the reverse. For the last option find returns npos; npos - from is then
        // longer than the text, and substr stops at its end.
        const std::string lines = help.substr(from, help.find("\n  --", from + 1) - from);
        for (const auto& m : modes) {
            SCOPED_TRACE(std::string(option) + " " + m.name);
            AutoplayOptions options;
            std::string error;
            EXPECT_TRUE(Parse({option, std::to_string(m.mode)}, options, error)) << error;
            EXPECT_EQ(options.mode, m.mode);
            EXPECT_NE(lines.find(m.name), std::string::npos) << lines;
        }
        // 4 lies between the accepted 3 and 13, so a parser that checked just the range would fail
        // here.
        AutoplayOptions options;
        std::string error;
        EXPECT_FALSE(Parse({option, "4"}, options, error)) << "mode 4 is no mode";
    }
}

}  // namespace
