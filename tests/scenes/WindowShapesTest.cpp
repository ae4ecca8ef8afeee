// Every window shape: the game launched straight into a play screen in an offscreen
// SDL window (software renderer) at the shapes players have, from tall phones to
// super-wide desktops. Beyond the design area the screen's scenery reaches the
// window's edges (no column or row there is one flat colour); inside it the frame
// is the letter-boxed frame of the same moment but for a thin border, and at the
// screen the game was laid out for (640 x 1136) the two are the same pixels. A
// resize during play lays the scenery out again for the first frame drawn at the
// new size, and a seeded autoplay game ends the same at a wide and a tall window.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "AnnounceLocalLayer.h"
#include "AnnounceLocalScene.h"
#include "GameApplication.h"
#include "ModeSelectScene.h"
#include "ProgramRun.h"
#include "TitleScene.h"
#include "engine/base/Random.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Scenery.h"
#include "engine/sdl/Runner.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/services/Services.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

struct Shape {
    const char* name;
    int width, height;  // pixels
};

const Shape kShapes[] = {
    {"full HD", 1920, 1080},   {"HD", 1280, 720},      {"21:9", 2560, 1080}, {"32:9", 3840, 1080},
    {"the layout's own", 640, 1136}, {"390 x 844 at 3x", 1170, 2532}, {"20:9 phone", 1080, 2400},
    {"21:9 portrait", 600, 1400},
};

// One launch straight into a game of `mode` in an offscreen window of the shape.
class Launch {
public:
    Launch(int width, int height, int mode) {
        m_data = (fs::temp_directory_path() / ("treeline-shapes-" + std::to_string(::getpid()))).string();
        fs::remove_all(m_data);
        engine::sdl::RunnerOptions options;
        options.windowWidth = width;
        options.windowHeight = height;
        options.vsync = false;
        options.assetRoot = TREELINE_ASSET_DIR;
        options.dataDir = m_data;
        m_runner = std::make_unique<engine::sdl::Runner>(options);
        m_ok = m_runner->open();
        if (!m_ok) return;
        engine::Random::shared().seed(11);
        DataSystemManager::getInstance()->Reload();
        DataPlayerManager::getInstance()->Reload();
        GameApplication::_tSettings settings;
        settings.ads = false;
        settings.rankingUrl = "http://127.0.0.1:9/";
        settings.playerName = "かたち";
        settings.startMode = mode;
        settings.quit = [] {};
        m_app = std::make_unique<GameApplication>(settings);
        m_runner->setApplication(m_app.get());
        m_ok = m_app->onLaunched();
    }
    ~Launch() {
        engine::SceneRunner::shared().reset();
        if (m_runner) m_runner->setApplication(nullptr);
        m_app.reset();
        m_runner.reset();
        std::error_code ignored;
        fs::remove_all(m_data, ignored);
    }
    bool ok() const { return m_ok; }
    engine::sdl::Runner& runner() { return *m_runner; }

    // Frames until pred holds; false after `frames` frames (a hang guard, not a clock).
    bool until(const std::function<bool()>& pred, int frames = 3600) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            m_runner->frame(kFrame);
            m_runner->present();
        }
        return pred();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_runner->frame(kFrame);
            m_runner->present();
        }
    }
    // The moment drawn now, as the window shows it and as the letter-boxed frame, the
    // latter cleared to black and once more to white: where those two differ the screen
    // itself covers nothing, and scenery may show.
    void capture(engine::sdl::SdlRenderer::Pixels_t& withScenery, engine::sdl::SdlRenderer::Pixels_t& letterboxed,
                 engine::sdl::SdlRenderer::Pixels_t& letterboxedOverWhite) {
        engine::SceneRunner& scenes = engine::SceneRunner::shared();
        scenes.redraw();
        m_runner->renderer()->render(scenes.drawList());
        m_runner->renderer()->readPixels(withScenery);
        scenes.setLetterboxed(true);
        scenes.redraw();
        m_runner->renderer()->render(scenes.drawList());
        m_runner->renderer()->readPixels(letterboxed);
        scenes.setClearColor(engine::Color::WHITE);
        scenes.redraw();
        m_runner->renderer()->render(scenes.drawList());
        m_runner->renderer()->readPixels(letterboxedOverWhite);
        scenes.setClearColor(engine::Color::BLACK);
        scenes.setLetterboxed(false);
        scenes.redraw();
    }

private:
    std::string m_data;
    std::unique_ptr<engine::sdl::Runner> m_runner;
    std::unique_ptr<GameApplication> m_app;
    bool m_ok = false;
};

using Pixels = engine::sdl::SdlRenderer::Pixels_t;

// Columns and rows of the window outside the design area that are one colour from edge to edge.
std::vector<std::string> FlatLines(const Pixels& p, const engine::ClipRect& area) {
    std::vector<std::string> flat;
    for (int x = 0; x < p.width; ++x) {
        if (x >= area.x && x < area.x + area.w) continue;
        bool same = true;
        for (int y = 1; y < p.height && same; ++y) same = p.at(x, y) == p.at(x, 0);
        if (same) flat.push_back("column " + std::to_string(x));
    }
    for (int y = 0; y < p.height; ++y) {
        if (y >= area.y && y < area.y + area.h) continue;
        bool same = true;
        for (int x = 1; x < p.width && same; ++x) same = p.at(x, y) == p.at(0, y);
        if (same) flat.push_back("row " + std::to_string(y));
    }
    return flat;
}

// Pixels inside the design area, away from its border, where the two frames differ,
// leaving out those the screen itself does not cover (the gaps scenery now fills:
// the clear colour shows there, or the black of the screen's own layer through its
// art, so that a pixel may only get lighter where the scenery shows behind it).
int DifferentInside(const Pixels& a, const Pixels& letterboxed, const Pixels& overWhite, const engine::ClipRect& area,
                    int border) {
    int different = 0;
    for (int y = area.y + border; y < area.y + area.h - border; ++y) {
        for (int x = area.x + border; x < area.x + area.w - border; ++x) {
            const uint32_t old = letterboxed.at(x, y);
            if (overWhite.at(x, y) != old) continue;
            const uint32_t now = a.at(x, y);
            if (now == old) continue;
            bool lighter = true;
            for (int shift = 8; shift < 32; shift += 8)
                lighter = lighter && ((now >> shift) & 0xFFu) + 1 >= ((old >> shift) & 0xFFu);
            const bool darkBacked = ((old >> 8) & 0xFFu) < 0xC0u && ((old >> 16) & 0xFFu) < 0xC0u && ((old >> 24) & 0xFFu) < 0xC0u;
            if (!(lighter && darkBacked)) ++different;
        }
    }
    return different;
}

std::string RowsOfDifferences(const Pixels& a, const Pixels& b, const engine::ClipRect& area) {
    int first = -1, last = -1;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                if (first < 0) first = y;
                last = y;
            }
    return "differences in rows " + std::to_string(first) + " ... " + std::to_string(last);
}

template <class T>
T* Running() {
    engine::SceneRunner& runner = engine::SceneRunner::shared();
    if (runner.isInTransition() || runner.isSceneChangePending()) return nullptr;
    engine::Scene* scene = runner.getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (T* layer = dynamic_cast<T*>(child.get())) return layer;
    return nullptr;
}

struct Screen {
    const char* name;
    int mode;                     // the game's start mode; -1: the logo, then the title
    std::function<bool()> ready;  // the screen shows, still
    int settle;                   // frames more once it is ready
};

const Screen kPlay[] = {
    {"normal play", 0, [] { return true; }, 150},
    {"hard play", 1, [] { return true; }, 150},
    {"Lv99 play", 3, [] { return true; }, 150},
};
const Screen kTitle = {"title", -1, [] { TitleScene* t = Running<TitleScene>(); return t && t->getState() == 13; }, 30};
const Screen kAnnouncement = {"challenge announcement", 13,
                              [] {
                                  AnnounceLocalScene* scene = Running<AnnounceLocalScene>();
                                  return scene && scene->getAnnounceLayer() != nullptr;
                              },
                              120};

void CheckShape(const Shape& shape, const Screen& screen) {
    SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                 ", " + screen.name);
    Launch launch(shape.width, shape.height, screen.mode);
    ASSERT_TRUE(launch.ok());
    ASSERT_TRUE(launch.until(screen.ready));
    launch.frames(screen.settle);
    Pixels now, letterboxed, overWhite;
    launch.capture(now, letterboxed, overWhite);
    ASSERT_EQ(now.width, shape.width);
    ASSERT_EQ(now.height, shape.height);
    const engine::ClipRect area = engine::SceneRunner::shared().drawList().designArea;
    ASSERT_GT(area.w, 0);
    const std::vector<std::string> flat = FlatLines(now, area);
    EXPECT_TRUE(flat.empty()) << flat.size() << " flat lines, the first " << flat.front();
    EXPECT_EQ(DifferentInside(now, letterboxed, overWhite, area, 3), 0) << RowsOfDifferences(now, letterboxed, area);
    if (shape.width == 640 && shape.height == 1136) {
        EXPECT_TRUE(now.rgba == letterboxed.rgba);
    }
}

TEST(WindowShapes, TheNormalPlayScreenReachesTheEdgesOfEveryShape) {
    for (const Shape& shape : kShapes) CheckShape(shape, kPlay[0]);
}

TEST(WindowShapes, TheTitleReachesTheEdgesOfEveryShape) {
    for (const Shape& shape : kShapes) CheckShape(shape, kTitle);
}

// The other screens at a wide, the layout's own and a tall window.
TEST(WindowShapes, TheOtherPlayScreensAndTheAnnouncementReachTheEdgesOfAWideAndATallWindow) {
    for (const Screen* screen : {&kPlay[1], &kPlay[2], &kAnnouncement}) {
        for (int shape : {0, 4, 5}) CheckShape(kShapes[shape], *screen);
    }
}

TEST(WindowShapes, AResizeDuringPlayLaysTheSceneryOutForTheFirstFrameAtTheNewSize) {
    Launch launch(640, 1136, 0);
    ASSERT_TRUE(launch.ok());
    launch.frames(120);
    engine::SceneRunner& scenes = engine::SceneRunner::shared();
    ASSERT_GT(scenes.sceneryCount(), 0u);
    SDL_SetWindowSize(launch.runner().window().sdlWindow(), 1920, 1080);
    int w = 0, h = 0;
    for (int i = 0; i < 10 && !(w == 1920 && h == 1080); ++i) {
        launch.frames(1);
        w = scenes.drawList().frameWidth;
        h = scenes.drawList().frameHeight;
    }
    ASSERT_EQ(w, 1920);
    ASSERT_EQ(h, 1080);
    Pixels now, letterboxed, overWhite;
    launch.capture(now, letterboxed, overWhite);
    const std::vector<std::string> flat = FlatLines(now, scenes.drawList().designArea);
    EXPECT_TRUE(flat.empty()) << flat.size() << " flat lines, the first " << flat.front();
}

// The program as a player starts it, at two window shapes: the game plays the same.
TEST(WindowShapes, ASeededAutoplayGameEndsTheSameAtAWideAndATallWindow) {
    std::vector<std::string> lines;
    for (const char* window : {"1920x1080", "640x1136"}) {
        const fs::path dir = fs::temp_directory_path() / ("treeline-shapes-autoplay-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        const ProgramRun run = RunCommand(std::string(TREELINE_GAME_PROGRAM) +
                                              " --autoplay --offline --mode 0 --miss-at 6 --seed 7 --window " + window +
                                              " --data-dir " + dir.string() + " 2>/dev/null",
                                          "result:");
        fs::remove_all(dir);
        EXPECT_EQ(run.status, 0) << window;
        lines.push_back(run.lastLine);
    }
    EXPECT_EQ(lines[0], "result: mode=0 score=6 best=6 new_record=1 saved=1");
    EXPECT_EQ(lines[1], lines[0]);
}

}  // namespace
