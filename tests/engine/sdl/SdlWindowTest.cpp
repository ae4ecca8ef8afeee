// The desktop window: fitting the wished size to the display, fullscreen and resizing
// as the SceneRunner's view sees them, and the message box of offscreen runs.

#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OffscreenDrivers.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"
#include "engine/sdl/SdlMessageBox.h"


namespace {

using engine::sdl::SdlWindow;

TEST(SdlWindow, WishedSizeIsShrunkToFitKeepingItsShape) {
    struct Case {
        // The wished size, the bounds it must fit, and below them the expected result.
        int w, h, bw, bh;
        int ew, eh;
    };
    // The tighter side sets the scale and the result is cut to whole pixels. On the 1080p display
    // the height becomes 1032 and the width 640 * 1032 / 1136 = 581.4, so 581. For 1080 x 1920 in
    // 800 x 2000 the width decides: 1920 * 800 / 1080 = 1422.2, so 1422. Small sizes are not
    // enlarged.
    const std::vector<Case> cases = {
        {640, 1136, 1920, 1080 - 48, 581, 1032},   // the default on a 1080p display
        {640, 1136, 2560, 1600, 640, 1136},        // fits as it is
        {640, 1136, 640, 1136, 640, 1136},         // exactly
        {1080, 1920, 800, 2000, 800, 1422},        // too wide
        {300, 300, 200, 100, 100, 100},            // both too big, height decides
        {640, 1136, 0, 0, 640, 1136},              // unknown display: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " + std::to_string(c.bw) + "x" +
                     std::to_string(c.bh));
        // fitToDisplay() changes its first two arguments in place, so it gets copies of the
        // constant case.
        int w = c.w, h = c.h;
        SdlWindow::fitToDisplay(w, h, c.bw, c.bh);
        EXPECT_EQ(w, c.ew);
        EXPECT_EQ(h, c.eh);
    }
}

TEST(SdlWindow, ResizesReachTheViewAndF11TogglesFullscreen) {
    // Comes before the runner opens its window, as SDL's video driver is fixed once video starts.
    fixtures::useOffscreenDrivers();
    engine::sdl::RunnerOptions o;
    o.windowWidth = 120;
    o.windowHeight = 200;
    o.frames = 1;
    o.dataDir = (std::filesystem::temp_directory_path() / "treeline-window-data").string();
    engine::sdl::Runner runner(o);
    ASSERT_TRUE(runner.open());
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no text entry until a field asks";
    engine::View& view = engine::SceneRunner::shared().view();
    EXPECT_EQ(view.getFrameSize().width, 120);
    EXPECT_EQ(view.getFrameSize().height, 200);
    std::string title = SDL_GetWindowTitle(runner.window().sdlWindow());
    EXPECT_EQ(title, "Treeline");
    EXPECT_TRUE(SDL_GetWindowFlags(runner.window().sdlWindow()) & SDL_WINDOW_RESIZABLE);

    // The view is checked only after a frame() call, which is where the runner gets to pass the
    // window's new size on.
    SDL_SetWindowSize(runner.window().sdlWindow(), 150, 260);
    runner.frame(0.0f);
    EXPECT_EQ(view.getFrameSize().width, 150);
    EXPECT_EQ(view.getFrameSize().height, 260);

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    f11.key.state = SDL_PRESSED;
    // The starting state is read, not assumed: the first F11 must flip it and the second bring it
    // back.
    bool before = runner.window().isFullscreen();
    // SDL copies the event into its queue, so the same one can be pushed again below. Each press
    // gets its own frame() to be handled in.
    SDL_PushEvent(&f11);
    runner.frame(0.0f);
    EXPECT_NE(runner.window().isFullscreen(), before);
    SDL_PushEvent(&f11);
    runner.frame(0.0f);
    EXPECT_EQ(runner.window().isFullscreen(), before);
    // The SceneRunner is shared by the whole process, so it is reset to keep this window's state
    // away from later tests.
    engine::SceneRunner::shared().reset();
}

TEST(SdlMessageBox, OffscreenTheAlertGoesToTheLog) {
    fixtures::useOffscreenDrivers();
    std::vector<std::string> lines;
    // The sink writes into a local vector through a reference, so it has to be removed before the
    // test returns.
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    engine::sdl::SdlMessageBox box;
    box.show("通信エラー", "動画再生エラー");   // would block on a display; offscreen it returns
    engine::setLogSink(nullptr);
    // Comparing the whole vector also proves that the alert logs exactly one line, with title and
    // text joined by " : ".
    EXPECT_EQ(lines, std::vector<std::string>{"MessageBox : 通信エラー : 動画再生エラー"});
}

}  // namespace
