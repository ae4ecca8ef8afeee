// The desktop game: reads the command line, points the shared record and the
// ranking client at the chosen servers, and starts GameApplication on the SDL
// runner (a window) or on the headless runner (no window, a fixed number of frames).
// With --autoplay (when the autoplay player is built) the whole command line goes
// to it instead.
//
// Built twice: treeline-window (TREELINE_WINDOW_PROGRAM) does all of that; treeline
// has no window side and loads none of its libraries: it answers --help and the
// command-line errors, runs the headless games, and hands a run that wants a window
// to treeline-window beside it (exec: the same process and arguments).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CommandLine.h"
#include "CommonDispatcher.h"
#include "CommonGlobal.h"
#include "GameApplication.h"
#include "Lv99Checkpoint.h"
#include "Lv99StartLevel.h"
#include "engine/base/Log.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/BrowserOpener.h"
#include "engine/sdl/DesktopFileService.h"
#include "engine/services/FileService.h"
#include "engine/services/Services.h"

#ifdef TREELINE_HAVE_AUTOPLAY
#include "RunAutoplay.h"
#endif
#ifdef TREELINE_WINDOW_PROGRAM
#include "engine/sdl/Runner.h"
#else
#include <unistd.h>

#include <climits>
#include <cstring>
#endif

namespace {

std::string assetRoot(const CommandLine& line) {
    return line.m_assets.empty() ? std::string(TREELINE_ASSET_DIR) : line.m_assets;
}

// The Lv99 start level: 0 or a checkpoint the save files have reached. False (with the
// message) for anything else; the save files are only read.
bool startLevelFrom(const CommandLine& line, const std::string& assets, int& level, std::string& error) {
    level = 0;
    if (line.m_mode != 3 || line.m_startLevel.empty()) return true;
    const std::string dir =
        line.m_dataDir.empty() ? engine::sdl::DesktopFileService::defaultDataDir() : line.m_dataDir;
    return Lv99StartLevel::Parse(line.m_startLevel, Lv99Checkpoint::ReadIn(dir, assets), level, error);
}

GameApplication::_tSettings settingsFrom(const CommandLine& line, int startLevel) {
    GameApplication::_tSettings settings;
    settings.ads = line.m_ads;
    settings.rankingUrl = line.m_rankingUrl;
    settings.playerName = line.m_playerName;
    settings.startMode = line.m_mode;
    settings.startLevel = startLevel;
    return settings;
}


#ifdef TREELINE_WINDOW_PROGRAM
int runWindow(const CommandLine& line, int startLevel) {
    engine::sdl::RunnerOptions options;
    options.windowWidth = line.m_width;
    options.windowHeight = line.m_height;
    options.fullscreen = line.m_fullscreen;
    options.vsync = line.m_vsync;
    options.screenshotPath = line.m_screenshot;
    options.frames = line.m_frames;
    options.seed = line.m_seed;
    options.dataDir = line.m_dataDir;
    options.assetRoot = assetRoot(line);

    engine::sdl::Runner runner(options);
    GameApplication::_tSettings settings = settingsFrom(line, startLevel);
    settings.quit = [&runner] { runner.requestQuit(); };
    GameApplication app(settings);
    return runner.run(app);
}
#else
// The run wants a window: it goes on in treeline-window, next to this program. Returns
// only when that cannot be started.
int continueInWindow(char** argv) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program;
    if (n > 0) {
        self[n] = '\0';
        program = self;
        program = program.substr(0, program.rfind('/') + 1) + "treeline-window";
        execv(program.c_str(), argv);
    }
    std::fprintf(stderr, "treeline: cannot start the window program %s: %s\n", program.c_str(), std::strerror(errno));
    return 127;
}
#endif

int runHeadless(const CommandLine& line, int startLevel) {
    engine::HeadlessRunner::_tSettings runnerSettings;
    runnerSettings.seed = line.m_seed;
    runnerSettings.frameSize = engine::Size(static_cast<float>(line.m_width), static_cast<float>(line.m_height));
    runnerSettings.resourceRoot = assetRoot(line);
    // The game's files go where asked, so the runner makes no temporary folder.
    runnerSettings.writableRoot =
        line.m_dataDir.empty() ? engine::sdl::DesktopFileService::defaultDataDir() : line.m_dataDir;
    engine::HeadlessRunner runner(runnerSettings);
    // As in a window: pages open in the user's browser; there is no clipboard without one.
    engine::sdl::BrowserOpener browser;
    engine::services().browser = &browser;
    engine::services().clipboard = nullptr;

    bool quit = false;
    GameApplication::_tSettings settings = settingsFrom(line, startLevel);
    settings.quit = [&quit] { quit = true; };
    int code = 0;
    {
        GameApplication app(settings);
        if (!app.onLaunched()) {
            code = 1;
        } else {
            runner.runUntil([&quit] { return quit; }, line.m_frames);
        }
        engine::SceneRunner::shared().reset();
    }
    engine::services().files = &runner.files();
    engine::services().browser = &runner.browser();
    engine::services().clipboard = &runner.clipboard();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef TREELINE_HAVE_AUTOPLAY
    // `treeline --autoplay ...` plays one game with the autoplay player (its own options).
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) != "--autoplay") continue;
#ifndef TREELINE_WINDOW_PROGRAM
        bool headless = false;
        for (int k = 1; k < argc; ++k) headless = headless || std::string(argv[k]) == "--headless";
        if (!headless) return continueInWindow(argv);
#endif
        return RunAutoplay(argc, argv);
    }
#endif
    CommandLine line;
    std::string error;
    if (!CommandLine::Parse(argc, argv, [](const char* name) { return std::getenv(name); }, line, error)) {
        std::fprintf(stderr, "treeline: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (line.m_help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    engine::setLogLevel(line.m_logLevel);
    int startLevel = 0;
    if (!startLevelFrom(line, assetRoot(line), startLevel, error)) {
        std::fprintf(stderr, "treeline: %s\n", error.c_str());
        return 2;
    }
    // The ranking service serves the house-ad pages too: without an address of their own they come from it.
    CommonGlobal::SetBaseAddresses(line.HouseAdBase(TREELINE_RANKING_URL), line.m_makerUrl);
    CommonGlobal::SetPageAddresses(line.m_storeUrl, line.m_privacyUrl);
#ifdef TREELINE_WINDOW_PROGRAM
    return line.m_headless ? runHeadless(line, startLevel) : runWindow(line, startLevel);
#else
    return line.m_headless ? runHeadless(line, startLevel) : continueInWindow(argv);
#endif
}
