// Where the desktop keeps the game's files and finds its resources.

#include "engine/sdl/DesktopFileService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::sdl::DesktopFileService;

// The order is an absolute XDG_DATA_HOME, then HOME with .local/share, then a folder relative to
// the working directory. The result ends in exactly one slash, whether or not the variable had
// one.
TEST(DesktopFileService, DataDirectoryFollowsTheXdgRules) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME set", {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}}, "/x/data/treeline/"},
        {"trailing slash kept single", {{"XDG_DATA_HOME", "/x/data/"}}, "/x/data/treeline/"},
        {"relative XDG_DATA_HOME ignored", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/treeline/"},
        {"empty XDG_DATA_HOME ignored", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
         "/home/p/.local/share/treeline/"},
        {"HOME only", {{"HOME", "/home/p/"}}, "/home/p/.local/share/treeline/"},
        {"neither", {}, "./treeline-data/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands in for getenv, so the process's real environment is neither read nor changed. A
        // missing key gives null and an empty value gives "", which keeps unset and empty apart.
        // The returned pointers stay valid because the table outlives the call.
        auto env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(DesktopFileService::defaultDataDir(env), c.expected);
    }
}

TEST(DesktopFileService, OverrideIsCreatedOnFirstUseAndResourcesComeFromTheAssetRoot) {
    // The pid keeps test processes running at the same time out of each other's folders.
    fs::path base = fs::temp_directory_path() / ("treeline-files-" + std::to_string(::getpid()));
    // Two levels are missing, so creating the data folder must create its parent too.
    fs::path data = base / "nested" / "data";
    fs::create_directories(base / "assets" / "Image");
    {
        std::FILE* f = std::fopen((base / "assets/Image/a.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("png", f);
        std::fclose(f);
    }
    DesktopFileService files((base / "assets").string(), data.string());
    EXPECT_FALSE(fs::exists(data)) << "nothing is created before it is asked for";
    // This call is what creates the folder, so the check that it is absent has to come before it.
    EXPECT_EQ(files.writablePath(), data.string() + "/");
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(files.legacyPath(), "");
    EXPECT_EQ(files.resourceRoot(), (base / "assets").string() + "/");
    // The relative name is simply joined to the asset root. For Image/none.png below that still
    // gives a path, and the failure shows only when the file is read.
    EXPECT_EQ(files.fullPath("Image/a.png"), (base / "assets/Image/a.png").string());
    EXPECT_TRUE(files.exists(files.fullPath("Image/a.png")));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(files.readFile(files.fullPath("Image/a.png"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "png");
    EXPECT_FALSE(files.readFile(files.fullPath("Image/none.png"), bytes));
    std::error_code ec;
    // The error_code form does not throw, so a failed cleanup cannot fail the test.
    fs::remove_all(base, ec);
}

}  // namespace
