// Command-line options of the desktop runner.

#include "engine/sdl/RunnerOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::sdl::RunnerOptions;

// Puts a program name in front of the arguments, as argv has it, so a case lists just the options.
// The vector is taken by value because the insert changes it; its pointers refer to string
// literals, which outlive the call.
bool parse(std::vector<const char*> args, RunnerOptions& out, std::string& error) {
    args.insert(args.begin(), "treeline");
    return RunnerOptions::parse(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(RunnerOptions, ParsesEveryOptionInBothSpellings) {
    struct Case {
        const char* name;
        std::vector<const char*> args;
        int w, h;
        bool fullscreen, vsync;
        std::string shot;
        int frames;
        std::string dataDir, assets;
        std::vector<std::string> rest;
    };
    // Columns follow the order of the fields in Case. A case that sets one option also checks that
    // the others keep their defaults, 640 x 1136 with vsync on. A lone --screenshot raises frames
    // from 0 to 1, while --frames=30 before it stays 30.
    const std::vector<Case> cases = {
        {"defaults", {}, 640, 1136, false, true, "", 0, "", "", {}},
        {"window", {"--window", "480x854"}, 480, 854, false, true, "", 0, "", "", {}},
        {"window with =", {"--window=1080X1920"}, 1080, 1920, false, true, "", 0, "", "", {}},
        {"screenshot alone is one frame", {"--screenshot", "a.png"}, 640, 1136, false, true, "a.png", 1, "", "", {}},
        {"screenshot after frames", {"--frames=30", "--screenshot=b.png"}, 640, 1136, false, true, "b.png", 30, "", "", {}},
        {"frames alone", {"--frames", "5"}, 640, 1136, false, true, "", 5, "", "", {}},
        {"directories", {"--data-dir", "/tmp/d", "--assets=/srv/a"}, 640, 1136, false, true, "", 0, "/tmp/d",
         "/srv/a", {}},
        {"flags", {"--fullscreen", "--no-vsync"}, 640, 1136, true, false, "", 0, "", "", {}},
        {"the game's own options stay in order",
         {"--ranking-url", "http://127.0.0.1:8787", "--window", "320x568", "-v"},
         320, 568, false, true, "", 0, "", "", {"--ranking-url", "http://127.0.0.1:8787", "-v"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh options for each case, so a value parsed earlier cannot satisfy a later one.
        RunnerOptions o;
        std::string error;
        // Stops the whole test on a refusal, since the fields below would then mean nothing.
        ASSERT_TRUE(parse(c.args, o, error)) << error;
        EXPECT_EQ(o.windowWidth, c.w);
        EXPECT_EQ(o.windowHeight, c.h);
        EXPECT_EQ(o.fullscreen, c.fullscreen);
        EXPECT_EQ(o.vsync, c.vsync);
        EXPECT_EQ(o.screenshotPath, c.shot);
        EXPECT_EQ(o.frames, c.frames);
        EXPECT_EQ(o.dataDir, c.dataDir);
        EXPECT_EQ(o.assetRoot, c.assets);
        EXPECT_EQ(o.rest, c.rest);
    }
}

TEST(RunnerOptions, RefusesMalformedValues) {
    // Missing values, a size without its separator, zero, negative and too large sizes, and empty
    // values after "=". An explicit --frames 0 is refused, although 0 is what the field holds when
    // the option is absent.
    const std::vector<std::vector<const char*>> cases = {
        {"--window"},           {"--window", "640"},    {"--window", "0x100"}, {"--window", "axb"},
        {"--window", "64x-1"},  {"--frames", "0"},      {"--frames", "two"},   {"--frames"},
        {"--screenshot="},      {"--data-dir="},        {"--assets"},          {"--window=99999x10"},
    };
    for (const auto& args : cases) {
        std::string shown;
        // These cases have no name, so the joined arguments identify the failing one.
        for (const char* a : args) shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        RunnerOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error));
        // A refusal must also come with a message for the user.
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
