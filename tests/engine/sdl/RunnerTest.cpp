// Runner::run with an application: launch, counted frames of one animation interval
// each, the screenshot, the exit code, and the services the application sees.

#include "engine/sdl/Runner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OffscreenDrivers.h"
#include "engine/Engine.h"
#include "engine/curl/CurlHttpClient.h"
#include "engine/sdl/BrowserOpener.h"
#include "engine/sdl/SdlClipboard.h"
#include "engine/sdl/SdlMessageBox.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// A 100 x 100 design area on a 200 x 200 window; a 10 x 10 green square moves from
// x = 0 to x = 80 over 1 s on a grey background.
class SquareApp : public AppLifecycle {
public:
    bool launches = true;
    // Copied out during the launch, because the test reads it after the runner and its services
    // are gone.
    std::string writable;
    bool servicesInstalled = false;
    bool onLaunched() override {
        Services& s = services();
        // True only when all seven pointers are set, so one flag answers for the whole set after
        // the run.
        servicesInstalled = s.files && s.http && s.audio && s.textures && s.messageBox && s.textInput && s.webViews;
        if (s.files) writable = s.files->writablePath();
        // A refused launch returns before any scene exists; FailuresGiveExitCodeOne relies on this
        // path.
        if (!launches) return false;
        SceneRunner& d = SceneRunner::shared();
        // 100 design units on a 200 pixel window make one unit two pixels, which the pixel
        // positions in the tests build on.
        d.view().setDesignResolutionSize(100, 100, View::ResolutionPolicy::ShowAll);
        d.setContentScaleFactor(2.0f);
        d.setFrameInterval(1.0 / 60.0);
        IntrusivePtr<Scene> scene = Scene::create();
        scene->addChild(ColorLayer::create(Color(90, 90, 90, 255)));
        IntrusivePtr<ColorLayer> square = ColorLayer::create(Color(0, 255, 0, 255), 10, 10);
        // A height of 10 from y = 45 centres the square on design y 50, which is pixel row 100 of
        // the screenshot.
        square->setPosition(0, 45);
        // 80 units in one second is 160 pixels, or about 2.7 pixels for each 1/60 s frame.
        square->runAction(Move::toPoint(1.0f, Vec2(80, 45)));
        scene->addChild(square);
        d.runFirstScene(scene);
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
};

// Pixels as 0xRRGGBB, row after row from the top left. The accessor does no range check, so x and
// y must lie inside w and h.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y * w + x)]; }
};
// Reads an image file into out and returns false if it cannot be loaded or converted. Pixels are
// appended, so out has to arrive empty for at() to index correctly.
bool loadShot(const std::string& path, Shot& out) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    // RGBA32 fixes the byte order in memory to R, G, B, A on any machine, whatever format the file
    // was decoded to; the loop below reads bytes by that order.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out.w = c->w;
    out.h = c->h;
    for (int y = 0; y < c->h; ++y) {
        // Rows are stepped by pitch, not by 4 * w, because SDL may pad the end of a row.
        const uint8_t* row = static_cast<const uint8_t*>(c->pixels) + y * c->pitch;
        for (int x = 0; x < c->w; ++x) {
            out.rgb.push_back(uint32_t(row[4 * x]) << 16 | uint32_t(row[4 * x + 1]) << 8 | row[4 * x + 2]);
        }
    }
    SDL_FreeSurface(c);
    return true;
}

// Gives each test a scratch directory for screenshots and application data, and options that point
// a runner at it.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the test body creates a Runner, so that no test opens a real window.
        fixtures::useOffscreenDrivers();
        // The process id keeps test programs running at the same time out of each other's files.
        m_dir = fs::temp_directory_path() / ("treeline-runner-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload does not throw, so a failed clean-up cannot break the test.
        fs::remove_all(m_dir, ec);
    }
    // A window of 200 x 200 with everything kept below m_dir. An empty shot asks for no
    // screenshot, and frames = 0 sets no count, so the application has to end the run itself.
    sdl::RunnerOptions options(int frames, const std::string& shot) const {
        sdl::RunnerOptions o;
        o.windowWidth = 200;
        o.windowHeight = 200;
        o.frames = frames;
        o.screenshotPath = shot;
        o.assetRoot = m_dir.string();
        o.dataDir = (m_dir / "data").string();
        return o;
    }
    fs::path m_dir;
};

TEST_F(RunnerTest, CountedFramesAndScreenshotsAreReproducible) {
    // With 31 frames the move has run 30/60 = 0.5 s, so the square is at 40 units, or 80 pixels.
    // With 61 it has run the full second and reaches 160; at 90 it must still rest there.
    struct Case {
        int frames;
        int squareLeftPx;   // where the square's left edge is after that many 1/60 s frames
    };
    // After n frames the action has run (n - 1) frames: the first frame enters the scene.
    for (const Case& c : std::vector<Case>{{1, 0}, {31, 80}, {61, 160}, {90, 160}}) {
        SCOPED_TRACE(c.frames);
        std::string shot = (m_dir / ("shot" + std::to_string(c.frames) + ".png")).string();
        SquareApp app;
        int status = 0;
        {
            // The inner scope destroys the runner before the checks, while the application,
            // declared outside, lives on to be read.
            sdl::Runner runner(options(c.frames, shot));
            status = runner.run(app);
        }
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(app.servicesInstalled);
        // The path the application sees ends in a slash, though the option was given without one.
        EXPECT_EQ(app.writable, (m_dir / "data").string() + "/");
        Shot px;
        ASSERT_TRUE(loadShot(shot, px)) << IMG_GetError();
        ASSERT_EQ(px.w, 200);
        ASSERT_EQ(px.h, 200);
        // The square spans design y 45..55 = pixels 90..110; find its left edge on row 100.
        int left = -1;
        // Stops at the first pure green pixel from the left.
        for (int x = 0; x < 200 && left < 0; ++x) {
            if (px.at(x, 100) == 0x00ff00) left = x;
        }
        // Two pixels of tolerance equal one design unit.
        EXPECT_NEAR(left, c.squareLeftPx, 2);
        // 90 is 0x5a. The square stays in rows 90 to 110, so the top right corner is background in
        // every case.
        EXPECT_EQ(px.at(199, 0), 0x5a5a5au) << "the background";
    }
}

// Leaves for the background on the first frame and comes back after a while: the
// stopped loop waits without running frames, then carries on where it was.
class AwayApp : public SquareApp {
public:
    std::vector<std::string> calls;
    // Both totals come from the scene runner's own counter: one taken at the stop, the other
    // renewed by a scheduled step.
    uint64_t framesWhenStopped = 0;
    uint64_t framesAtEnd = 0;
    bool onLaunched() override {
        // The step overwrites the value each time it runs, so after the run it holds the total
        // seen by the last step.
        SceneRunner::shared().scheduler().schedule([this](float) { framesAtEnd = SceneRunner::shared().getTotalFrames(); },
                                                "away-count");
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        // SDL copies the event into its queue, so the local may go out of scope. It is queued
        // during the launch and waits there until the loop polls for events.
        SDL_PushEvent(&lost);
        return SquareApp::onLaunched();
    }
    void onEnterBackground() override {
        calls.push_back("background");
        SceneRunner::shared().stopFrames();
        // Read after the stop, so this is the number that must still stand when the application
        // returns.
        framesWhenStopped = SceneRunner::shared().getTotalFrames();
        // While frames are stopped no scheduled step could bring the application back, so an SDL
        // timer does it after 200 ms. Its callback runs on another thread, touches no engine state
        // and only pushes an event, which SDL allows from any thread. Returning 0 cancels the
        // timer, so it fires once.
        SDL_AddTimer(
            200,
            [](Uint32, void*) -> Uint32 {
                SDL_Event back{};
                back.type = SDL_WINDOWEVENT;
                back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
                SDL_PushEvent(&back);
                return 0;
            },
            nullptr);
    }
    void onEnterForeground() override {
        calls.push_back("foreground");
        EXPECT_EQ(SceneRunner::shared().getTotalFrames(), framesWhenStopped) << "no frames while away";
        // Undoes the stopFrames of onEnterBackground; the rest of the counted frames depend on it.
        SceneRunner::shared().startFrames();
    }
};

TEST_F(RunnerTest, StoppedLoopWaitsForTheForeground) {
    AwayApp app;
    uint64_t framesAtEnd = 0;
    {
        // Held for the whole run because onEnterBackground adds a timer. SDL counts the users of a
        // subsystem, so the matching quit below gives back just this use.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
        sdl::Runner runner(options(31, ""));
        EXPECT_EQ(runner.run(app), 0) << "the loop came back and finished its frames";
        framesAtEnd = app.framesAtEnd;
        SDL_QuitSubSystem(SDL_INIT_TIMER);
    }
    // Comparing the whole list also catches a repeated or reversed call, not just a missing one.
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_GT(framesAtEnd, app.framesWhenStopped) << "frames ran again after the return";
}

TEST_F(RunnerTest, FailuresGiveExitCodeOne) {
    {
        SquareApp app;
        // First failure: the application refuses to launch, so the run gives 1 and writes no
        // screenshot although one was asked for.
        app.launches = false;
        sdl::Runner runner(options(5, (m_dir / "never.png").string()));
        EXPECT_EQ(runner.run(app), 1);
        EXPECT_FALSE(fs::exists(m_dir / "never.png"));
    }
    {
        SquareApp app;
        // Second failure: the launch succeeds, but the screenshot's directory was never created,
        // so the file cannot be written. The exit code has to report that too.
        sdl::Runner runner(options(2, (m_dir / "no-such-dir" / "shot.png").string()));
        EXPECT_EQ(runner.run(app), 1);
    }
}

// What a launch draws from the shared generator first, as a course of 50 trees does.
class DrawingApp : public SquareApp {
public:
    std::vector<uint32_t> draws;
    bool onLaunched() override {
        // Drawn before the scene is built, so these are the first numbers taken after the runner
        // has dealt with the seed.
        for (int i = 0; i < 50; ++i) draws.push_back(Random::shared().next());
        return SquareApp::onLaunched();
    }
};

TEST_F(RunnerTest, EachLaunchDrawsNewCoursesUnlessASeedIsGiven) {
    // One complete launch with its own application and runner; returns the 50 numbers it drew.
    auto launch = [this](uint32_t seed) {
        DrawingApp app;
        sdl::RunnerOptions o = options(1, "");
        o.seed = seed;
        sdl::Runner runner(o);
        EXPECT_EQ(runner.run(app), 0);
        return app.draws;
    };
    // The shared generator is put in the same state before both launches. The two lists can
    // therefore differ only if a launch with seed 0 reseeds it; without these lines the second
    // would differ merely by continuing the sequence.
    Random::shared().seed(5489u);
    const std::vector<uint32_t> first = launch(0);
    Random::shared().seed(5489u);
    const std::vector<uint32_t> second = launch(0);
    EXPECT_NE(first, second) << "two fresh launches play the same course";
    // Nothing resets the generator between these two, so equal lists show that a given seed
    // replaces whatever state was left behind.
    EXPECT_EQ(launch(7), launch(7)) << "a fixed seed replays the same course";
}

// A red panel over the grey square scene; on the third frame a step closes it and
// asks for an alert, as a dialog's button does.
class PanelThenAlertApp : public SquareApp {
public:
    bool onLaunched() override {
        if (!SquareApp::onLaunched()) return false;
        IntrusivePtr<ColorLayer> panel = ColorLayer::create(Color(255, 0, 0, 255));
        // The scene keeps the panel alive once onLaunched has returned, so the raw pointer is good
        // until the step removes the panel.
        Node* p = panel.get();
        // Created without a size, the panel fills the design area, and z order 10 puts it above
        // the background and the square. The window's centre is red until it closes.
        SceneRunner::shared().getRunningScene()->addChild(panel, 10);
        SceneRunner::shared().scheduler().schedule(
            [this, p](float) {
                // The counter passes 3 only once, so p is not touched again after the removal and
                // only one alert is requested.
                if (++m_frames != 3) return;
                p->removeFromParent();
                services().messageBox->show("通信エラー", "動画再生エラー");
            },
            "PanelThenAlert");
        return true;
    }
    // The step captures this and sits in the shared scheduler, which the application does not own,
    // so it is taken out by name before the object goes.
    ~PanelThenAlertApp() override { SceneRunner::shared().scheduler().unschedule("PanelThenAlert"); }

private:
    int m_frames = 0;
};

TEST_F(RunnerTest, AnAlertComesUpOverTheFrameThatAskedForIt) {
    PanelThenAlertApp app;
    sdl::Runner runner(options(6, ""));
    // Opened by hand before run(), because the presenter has to be set on a message box that
    // already exists.
    ASSERT_TRUE(runner.open());
    std::vector<uint32_t> behind;  // the colour at the window's centre while each alert is up
    const std::string shot = (m_dir / "behind-alert.png").string();
    // Called in place of a real alert. It captures what the window shows at that moment and reads
    // the centre pixel back from the file. If either step fails nothing is recorded, and the size
    // check below fails.
    runner.messageBox()->setPresenter([&](const std::string&, const std::string&) {
        Shot s;
        if (runner.screenshot(shot) && loadShot(shot, s)) behind.push_back(s.at(s.w / 2, s.h / 2));
    });
    EXPECT_EQ(runner.run(app), 0);
    // Exactly one alert, and the guard for the index that follows.
    ASSERT_EQ(behind.size(), 1u);
    // By the third frame the square has moved only about 5 pixels from the left edge, so the
    // centre shows plain background once the panel is gone.
    EXPECT_EQ(behind[0], 0x5a5a5au) << "the closed panel is not left drawn behind the alert";
}

// A grey scene that changes only once, half-way; the runner quits itself after 40 frames.
class StillApp : public AppLifecycle {
public:
    // Keeps a reference, so the runner has to outlive the application; the test declares the
    // runner first.
    explicit StillApp(sdl::Runner& runner) : m_runner(runner) {}
    bool onLaunched() override {
        SceneRunner& d = SceneRunner::shared();
        d.view().setDesignResolutionSize(100, 100, View::ResolutionPolicy::ShowAll);
        d.setFrameInterval(1.0 / 60.0);
        IntrusivePtr<Scene> scene = Scene::create();
        IntrusivePtr<ColorLayer> back = ColorLayer::create(Color(90, 90, 90, 255));
        ColorLayer* b = back.get();
        scene->addChild(back);
        scene->schedule(
            [this, b](float) {
                // Step 20 makes the one visible change. Step 40 asks the runner to quit, which is
                // why the count ends at exactly 40.
                if (++frames == 20) b->setColor(Color(0, 90, 0));
                if (frames == 40) m_runner.requestQuit();
            },
            "still");
        d.runFirstScene(scene);
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
    int frames = 0;

private:
    sdl::Runner& m_runner;
};

TEST_F(RunnerTest, AStillScreenIsNotDrawnAgain) {
    // No frame count is set, so the run ends through the application's requestQuit.
    sdl::Runner runner(options(0, ""));
    StillApp app(runner);
    EXPECT_EQ(runner.run(app), 0);
    EXPECT_EQ(app.frames, 40);
    // 40 frames are stepped but only two need drawing: the first, and the one after the colour
    // change.
    EXPECT_LE(runner.framesPresented(), 3) << "the first frame and the one that changed, at most one more";
    EXPECT_GE(runner.framesPresented(), 2);
}

TEST_F(RunnerTest, ServicesAreClearedWhenTheRunnerGoes) {
    {
        sdl::Runner runner(options(1, ""));
        // open() alone installs the services; no application has to run.
        ASSERT_TRUE(runner.open());
        EXPECT_NE(services().audio, nullptr);
        // Services holds interface pointers, so the runner's concrete object is converted to the
        // same base type before comparing.
        EXPECT_EQ(services().http, static_cast<HttpClient*>(runner.http()));
        EXPECT_EQ(services().clipboard, static_cast<Clipboard*>(runner.clipboard()));
        EXPECT_EQ(services().browser, static_cast<Browser*>(runner.browser()));
    }
    // Read after the runner's scope has closed. Each pointer must be null, or later code could
    // call into an object that no longer exists.
    Services& s = services();
    EXPECT_EQ(s.files, nullptr);
    EXPECT_EQ(s.http, nullptr);
    EXPECT_EQ(s.audio, nullptr);
    EXPECT_EQ(s.textures, nullptr);
    EXPECT_EQ(s.messageBox, nullptr);
    EXPECT_EQ(s.textInput, nullptr);
    EXPECT_EQ(s.webViews, nullptr);
    EXPECT_EQ(s.clipboard, nullptr);
    EXPECT_EQ(s.browser, nullptr);
}

}  // namespace
