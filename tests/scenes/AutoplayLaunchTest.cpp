// `treeline --headless --autoplay` without --mode, as other programs run it: the
// autoplay player goes through the logo, the title and the mode select to the mode
// asked for (on a fresh install through the how-to into the normal game) against
// our ranking service on loopback, and prints the result line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ProgramRun.h"
#include "RankingServiceProcess.h"

namespace {

ProgramRun RunGame(const std::string& arguments) {
    return RunCommand(std::string(TREELINE_GAME_PROGRAM) + " " + arguments + " 2>/dev/null");
}

TEST(AutoplayLaunch, GoesThroughTheMenusToTheModeAskedForAndPrintsTheResultLine) {
    RankingServiceProcess service(TREELINE_RANKING_SERVER);
    ASSERT_TRUE(service.IsRunning());
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("treeline-autoplay-launch-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string common = "--headless --autoplay --data-dir " + dir.string() + " --ranking-url " +
                               service.BaseUrl() + " --name ねこ";
    struct Case {
        std::string arguments;
        std::string line;
        int status;
    } cases[] = {
        // A fresh install plays its first, normal game through the how-to page.
        {common + " --play-mode 2 --miss-at 2", "result: mode=0 score=2 best=2 new_record=1 saved=1", 0},
        {common + " --play-mode 2 --miss-at 3", "result: mode=2 score=3 best=3 new_record=1 saved=1", 0},
        {common + " --play-mode 1 --miss-at 1", "result: mode=1 score=1 best=1 new_record=1 saved=1", 0},
        {common + " --miss-at 4", "result: mode=0 score=4 best=4 new_record=1 saved=1", 0},
        {common + " --play-mode 5", "", 2},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunGame(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_EQ(run.lastLine, c.line) << c.arguments;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
