// The desktop binary's options: flags, values in both spellings, the environment
// as fallback for the service addresses, and the refusals.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

// Puts argument lists through CommandLine::Parse and checks the two ways it can end: true with the
// options filled in, or false with an error text and the caller's object left as it was. The tests
// go through one helper, which adds the program name and answers environment lookups from a map,
// so a test chooses the environment it hands over. Most cases sit in tables whose rows get a fresh
// CommandLine, so nothing carries over from one row to the next. The house-ad cases go one step
// further and ask the parsed object which address it settles on.
bool parse(std::vector<const char*> args, CommandLine& out, std::string& error,
           const std::map<std::string, std::string>& env = {}) {
    // Parse takes a list shaped like main's, where element 0 is the program and not an option:
    // {"--mode", "2"} goes in as three entries. The vector is a copy, so the caller's row stays as
    // written. Unlike main's argv, no null pointer follows the last entry, so the count alone
    // marks the end.
    args.insert(args.begin(), "treeline");
    return CommandLine::Parse(static_cast<int>(args.size()), args.data(),
                              [&env](const char* name) -> const char* {
                                  // Answers as getenv does: null for a name that is not set,
                                  // otherwise a pointer into the map's own string, good only while
                                  // that map lives unchanged.
                                  auto it = env.find(name);
                                  return it == env.end() ? nullptr : it->second.c_str();
                              },
                              out, error);
}

TEST(CommandLine, DefaultsWithoutOptions) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(parse({}, line, error));
    EXPECT_FALSE(line.m_headless);
    EXPECT_FALSE(line.m_help);
    EXPECT_TRUE(line.m_ads);
    EXPECT_EQ(line.m_width, 640);
    EXPECT_EQ(line.m_height, 1136);
    // Zero can only mean that no count was given, since --frames 0 is itself refused.
    EXPECT_EQ(line.m_frames, 0);
    EXPECT_TRUE(line.m_rankingUrl.empty());
    EXPECT_TRUE(line.m_playerName.empty());
}

TEST(CommandLine, EveryOption) {
    CommandLine line;
    std::string error;
    // Mixes both spellings on purpose, "--window 1080x2280" beside "--data-dir=/tmp/d", with bare
    // flags in between: a flag that swallowed the next word, or an option that left its value
    // behind, would upset what follows.
    ASSERT_TRUE(parse({"--headless", "--window", "1080x2280", "--data-dir=/tmp/d", "--assets", "/a", "--ranking-url",
                       "http://127.0.0.1:9", "--house-ad-url=https://h.invalid", "--maker-url", "https://m.invalid",
                       "--store-url", "https://s.invalid", "--privacy-url", "https://p.invalid", "--no-ads",
                       "--frames=7", "--no-vsync", "--fullscreen", "--mode", "2", "--name", "もりのこ"},
                      line, error))
        << error;
    EXPECT_TRUE(line.m_headless);
    EXPECT_EQ(line.m_width, 1080);
    EXPECT_EQ(line.m_height, 2280);
    EXPECT_EQ(line.m_dataDir, "/tmp/d");
    EXPECT_EQ(line.m_assets, "/a");
    EXPECT_EQ(line.m_rankingUrl, "http://127.0.0.1:9");
    EXPECT_EQ(line.m_houseAdUrl, "https://h.invalid");
    EXPECT_EQ(line.m_makerUrl, "https://m.invalid");
    EXPECT_EQ(line.m_storeUrl, "https://s.invalid");
    EXPECT_EQ(line.m_privacyUrl, "https://p.invalid");
    EXPECT_FALSE(line.m_ads);
    // A count that is given holds even with --headless, which would otherwise set 60.
    EXPECT_EQ(line.m_frames, 7);
    EXPECT_FALSE(line.m_vsync);
    EXPECT_TRUE(line.m_fullscreen);
    EXPECT_EQ(line.m_mode, 2);
    EXPECT_EQ(line.m_playerName, "もりのこ");

    // The screenshot is asked for without --headless here; the two together are among the
    // refusals.
    ASSERT_TRUE(parse({"--screenshot", "/tmp/x.png", "--help"}, line, error));
    EXPECT_EQ(line.m_screenshot, "/tmp/x.png");
    EXPECT_TRUE(line.m_help);
    // The same object held 7 frames after the first parse. Getting 60 shows that a count from an
    // earlier parse does not pass for one given now.
    ASSERT_TRUE(parse({"--headless"}, line, error));
    EXPECT_EQ(line.m_frames, 60) << "headless runs a bounded number of frames";
    // The Lv99 start level is kept as given: the program checks it against the save files.
    ASSERT_TRUE(parse({"--mode", "3", "--start-level", "20"}, line, error)) << error;
    EXPECT_EQ(line.m_mode, 3);
    EXPECT_EQ(line.m_startLevel, "20");
    // The modes are not one unbroken range: 3 and 13 are taken, while 4, 12 and 14 are refused.
    ASSERT_TRUE(parse({"--mode", "13"}, line, error)) << error;
    EXPECT_EQ(line.m_mode, 13) << "the challenge";
    // The largest value 32 unsigned bits hold. One more is refused, and so is 0, so a change of
    // the number's type or limits shows at one of these ends.
    ASSERT_TRUE(parse({"--seed", "4294967295"}, line, error)) << error;
    EXPECT_EQ(line.m_seed, 4294967295u) << "a fixed seed repeats the courses";
}

TEST(CommandLine, EnvironmentIsTheFallbackForAddresses) {
    const std::map<std::string, std::string> env = {{"TREELINE_RANKING_URL", "http://127.0.0.1:1"},
                                                    {"TREELINE_HOUSE_AD_URL", "https://env-h.invalid"},
                                                    {"TREELINE_MAKER_URL", "https://env-m.invalid"},
                                                    {"TREELINE_PLAYER_NAME", "きこり"}};
    CommandLine line;
    std::string error;
    // Only the maker address is given in both places, so it alone shows which source wins; the
    // other values can come from nowhere but the map.
    ASSERT_TRUE(parse({"--maker-url", "https://flag-m.invalid"}, line, error, env));
    EXPECT_EQ(line.m_rankingUrl, "http://127.0.0.1:1");
    EXPECT_EQ(line.m_houseAdUrl, "https://env-h.invalid");
    EXPECT_EQ(line.m_makerUrl, "https://flag-m.invalid") << "an option wins over the environment";
    EXPECT_EQ(line.m_playerName, "きこり");
}

TEST(CommandLine, Refusals) {
    // Each row is a whole argument list with one reason to fail: a value missing at the end of the
    // list or empty after the equals sign, a number out of range or with letters after it ("7x"),
    // a flag given a value, a stray word, or options that do not go together. A start level needs
    // mode 3, so it fails both with no mode and with mode 1.
    const std::vector<std::vector<const char*>> bad = {
        {"--window", "540"},       {"--window", "0x960"},     {"--window", "axb"},     {"--window"},
        {"--frames", "0"},         {"--frames", "-3"},        {"--frames", "ten"},     {"--ranking-url"},
        {"--ranking-url="},        {"--bogus"},               {"--headless=yes"},      {"extra"},
        {"--headless", "--screenshot", "/tmp/x.png"},
        {"--mode", "4"},           {"--mode", "-1"},          {"--mode", "hard"},      {"--mode"},
        {"--mode", "12"},          {"--seed", "0"},           {"--seed", "4294967296"}, {"--seed", "7x"},          {"--mode", "14"},
        {"--name"},                {"--name="},
        {"--start-level", "10"},   {"--mode", "1", "--start-level", "10"},              {"--mode", "3", "--start-level"},
        {"--mode", "3", "--start-level="},
        {"--log-level", "loud"},   {"--log-level"},           {"--log-level="},        {"--log-level", "DEBUG"},
    };
    for (const auto& args : bad) {
        CommandLine line;
        // A marker that is neither the default 640 nor a width in the table. Were fields written
        // as they are read, "--window 540" could leave 540 here before the missing height was
        // noticed.
        line.m_width = 1;
        std::string error;
        // front() needs a row with at least one argument, so an empty list must not be added to
        // this table.
        EXPECT_FALSE(parse(args, line, error)) << args.front();
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(line.m_width, 1) << "nothing is filled in on a refusal";
    }
    EXPECT_NE(std::string(CommandLine::Usage()).find("--no-ads"), std::string::npos);
}

TEST(CommandLine, LogLevels) {
    const struct {
        std::vector<const char*> args;
        engine::LogLevel level;
    } cases[] = {
        {{}, engine::LogLevel::Warning},
        {{"--log-level", "error"}, engine::LogLevel::Error},
        {{"--log-level=info"}, engine::LogLevel::Info},
        {{"--log-level", "debug"}, engine::LogLevel::Debug},
    };
    for (const auto& c : cases) {
        CommandLine line;
        std::string error;
        ASSERT_TRUE(parse(c.args, line, error)) << error;
        EXPECT_EQ(line.m_logLevel, c.level) << (c.args.empty() ? "(none)" : c.args.back());
    }
    std::string error;
    CommandLine line;
    EXPECT_FALSE(parse({"--log-level", "verbose"}, line, error));
    EXPECT_NE(error.find("error, warning, info, debug"), std::string::npos) << "the message names the levels";
}

// The house ads come from the ranking service unless an address of their own is given.
TEST(CommandLine, HouseAdsComeFromTheRankingServiceUnlessTold) {
    // The address handed to HouseAdBase as the last resort; it is the result only in the row with
    // neither options nor environment.
    const std::string built = "http://127.0.0.1:8787";
    const struct {
        std::vector<const char*> args;
        std::map<std::string, std::string> env;
        const char* expected;
    } cases[] = {
        {{}, {}, "http://127.0.0.1:8787"},
        {{"--ranking-url", "http://127.0.0.1:9100"}, {}, "http://127.0.0.1:9100"},
        {{}, {{"TREELINE_RANKING_URL", "https://rank.example.invalid"}}, "https://rank.example.invalid"},
        {{"--ranking-url", "http://127.0.0.1:9100", "--house-ad-url", "https://ads.example.invalid"}, {},
         "https://ads.example.invalid"},
        {{"--ranking-url", "http://127.0.0.1:9100"}, {{"TREELINE_HOUSE_AD_URL", "https://env-ads.invalid"}},
         "https://env-ads.invalid"},
    };
    for (const auto& c : cases) {
        CommandLine line;
        std::string error;
        ASSERT_TRUE(parse(c.args, line, error, c.env)) << error;
        // An address meant for the ads wins from either source before the ranking address is
        // considered. In the last row the ranking address is an option and the ad address only an
        // environment value, yet the ad address is the answer.
        EXPECT_EQ(line.HouseAdBase(built), c.expected);
    }
    const std::string usage = CommandLine::Usage();
    EXPECT_NE(usage.find("default: the ranking service's address"), std::string::npos);
    for (const char* key : {"Space", "Enter", "Up", "Escape", "Backspace", "F11", "Start", "controller"})
        EXPECT_NE(usage.find(key), std::string::npos) << key << " is listed in --help";
}

}  // namespace
