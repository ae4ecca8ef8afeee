// `treeline --headless --autoplay` without --mode, as other programs run it: the
// autoplay player goes through the logo, the title and the mode select to the mode
// asked for (on a fresh install through the how-to into the normal game) against
// our ranking service on loopback, and prints the result line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "RankingServiceProcess.h"

namespace {

struct ProgramRun {
    std::string lastLine;
    int status = -1;
};

ProgramRun RunGame(const std::string& arguments) {
    ProgramRun run;
    const std::string command = std::string(TREELINE_GAME_PROGRAM) + " " + arguments + " 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return run;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        run.lastLine = line;
        if (!run.lastLine.empty() && run.lastLine.back() == '\n') run.lastLine.pop_back();
    }
    const int status = ::pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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
        {common + " --play-mode 2 --miss-at 2", "result: mode=0 score=2 best=2 new_record=1", 0},
        {common + " --play-mode 2 --miss-at 3", "result: mode=2 score=3 best=3 new_record=1", 0},
        {common + " --play-mode 1 --miss-at 1", "result: mode=1 score=1 best=1 new_record=1", 0},
        {common + " --miss-at 4", "result: mode=0 score=4 best=4 new_record=1", 0},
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
