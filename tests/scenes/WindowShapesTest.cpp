// Every window shape: the game launched in an offscreen SDL window (software
// renderer) against our ranking service on loopback, at the shapes players have,
// from tall phones to super-wide desktops, and walked through every screen: the
// play screens of every mode and season, the menus, the panels and the screens over
// a game. Beyond the design area the screen's scenery reaches the window's edges (no
// column or row there is one flat colour); inside it the frame is the letter-boxed
// frame of the same moment but for a thin border, and at the screen the game was
// laid out for (640 x 1136) the two are the same pixels. A resize during play lays
// the scenery, and on the title the web views, out again for the first frame drawn
// at the new size, and a seeded autoplay game ends the same at a wide and a tall
// window.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AnnounceLocalLayer.h"
#include "AnnounceLocalScene.h"
#include "AutoPlayer.h"
#include "AutoplayOptions.h"
#include "ChallangePlayLayer.h"
#include "ClearLayer.h"
#include "CommonGlobal.h"
#include "DB_Login.h"
#include "DB_Player.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "DataSystemManager.h"
#include "DevelopLayer.h"
#include "GameApplication.h"
#include "GameScene.h"
#include "HowtoScene.h"
#include "InformationScene.h"
#include "LogoScene.h"
#include "ModeLayer.h"
#include "ModeSelectScene.h"
#include "MovieRewardDispatcher.h"
#include "MovieRewardInterface_Desktop.h"
#include "PlayLayer.h"
#include "ProductionLayer.h"
#include "ProgramRun.h"
#include "RankingScene.h"
#include "RankingServiceProcess.h"
#include "RunningLayer.h"
#include "RegisterScene.h"
#include "ResultLayer.h"
#include "SoundLayer.h"
#include "TitleScene.h"
#include "WebViewPlacement.h"
#include "engine/base/Random.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Scenery.h"
#include "engine/sdl/Runner.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/services/Services.h"
#include "htmlIcon.h"
#include "htmlProduction.h"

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
    {"21:9 portrait", 600, 1400}, {"beyond 32:9", 5120, 1080},
};

using Pixels = engine::sdl::SdlRenderer::Pixels_t;

// One launch of the game in an offscreen window of the shape: from the logo (mode
// -1) or straight into a game of `mode`, against the ranking service at `service`
// (which serves the house-ad pages too; empty: no service, the sign-in fails at once).
class Launch {
public:
    Launch(int width, int height, int mode, const std::string& service = "") {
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
        // Every record and the account from this launch's own (fresh) folder, as a new process reads them.
        DataSystemManager::getInstance()->Reload();
        DataKestrinManager::getInstance()->Reload();
        DataPlayerManager::getInstance()->Reload();
        DataRankingManager::getInstance()->Reload();
        DB_Login::getInstance()->SetPassword("");
        DB_Login::getInstance()->SetUUID("");
        DB_Login::getInstance()->LoadPassword();
        DB_Login::getInstance()->LoadUUID();
        DB_Player::getInstance()->SetPlayerName("");
        DB_Player::getInstance()->LoadPlayerName();
        DB_Player::getInstance()->ForgetPlayerRankings();
        TitleScene::ResetRun();
        const std::string base = service.empty() ? "http://127.0.0.1:9" : service;
        CommonGlobal* global = CommonGlobal::getInstance();
        global->m_production_url = base + "/api/production/screen2/screen2_index.php?app_id=5";
        global->m_icon_url = base + "/api/production/icon/icon_index.php?app_id=5";
        GameApplication::_tSettings settings;
        settings.ads = false;
        settings.rankingUrl = base + "/";
        settings.playerName = "かたち";
        settings.startMode = mode;
        settings.quit = [] {};
        m_app = std::make_unique<GameApplication>(settings);
        m_runner->setApplication(m_app.get());
        m_ok = m_app->onLaunched();
    }
    ~Launch() {
        // A rewarded promotion a walk installed lives in its dispatcher: it goes with this launch.
        MovieRewardDispatcher::getInstance()->SetInterface(nullptr);
        engine::SceneRunner::shared().reset();
        if (m_runner) m_runner->setApplication(nullptr);
        m_app.reset();
        m_runner.reset();
        std::error_code ignored;
        fs::remove_all(m_data, ignored);
    }
    bool ok() const { return m_ok; }
    engine::sdl::Runner& runner() { return *m_runner; }

    // Frames of the window until pred holds; false after `frames` frames (a hang guard, not a clock).
    bool until(const std::function<bool()>& pred, int frames = 3600) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            frame();
        }
        return pred();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void frame() {
        m_runner->frame(kFrame);
        m_runner->present();
    }
    // Steps of the game alone, nothing drawn (the walk between screens): until pred holds,
    // false after `frames` steps.
    bool stepUntil(const std::function<bool()>& pred, int frames = 3600) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            engine::SceneRunner::shared().runFrame(kFrame);
        }
        return pred();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine::SceneRunner::shared().runFrame(kFrame);
    }
    // Window frames with a breather, until pred holds: for pages that other threads load
    // (false after `frames` frames, a hang guard).
    bool loadUntil(const std::function<bool()>& pred, int frames = 30000) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }
    // A touch down and up on the node's centre, one step each.
    void tap(const engine::Node* node) {
        if (!node) return;
        const engine::Node* parent = node->getParent();
        const engine::Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
        engine::SceneRunner& scenes = engine::SceneRunner::shared();
        const engine::Vec2 p = scenes.view().designToPixel(world);
        scenes.queueTouches(engine::Touch::Phase::Began, {{1, p.x, p.y}});
        scenes.runFrame(kFrame);
        scenes.queueTouches(engine::Touch::Phase::Ended, {{1, p.x, p.y}});
        scenes.runFrame(kFrame);
    }
    // The window made w x h pixels; true once a frame has been drawn at that size. With
    // `first`, the pixels of that first frame, web views included, as it is shown.
    bool resize(int width, int height, Pixels* first = nullptr) {
        engine::SceneRunner& scenes = engine::SceneRunner::shared();
        const engine::Size frame = scenes.view().getFrameSize();
        if (frame.width == width && frame.height == height) return true;
        SDL_SetWindowSize(m_runner->window().sdlWindow(), width, height);
        for (int i = 0; i < 20; ++i) {
            m_runner->frame(kFrame);
            const bool drawn = scenes.drawList().frameWidth == width && scenes.drawList().frameHeight == height;
            if (drawn && first) m_runner->renderer()->readPixels(*first);
            m_runner->present();
            if (drawn) return true;
        }
        return false;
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

// Columns and rows of the window outside the design area that are one colour from edge
// to edge (only = that colour, RGBA: lines of it alone; 0: any colour).
std::vector<std::string> FlatLines(const Pixels& p, const engine::ClipRect& area, uint32_t only = 0) {
    std::vector<std::string> flat;
    for (int x = 0; x < p.width; ++x) {
        if (x >= area.x && x < area.x + area.w) continue;
        bool same = only == 0 || p.at(x, 0) == only;
        for (int y = 1; y < p.height && same; ++y) same = p.at(x, y) == p.at(x, 0);
        if (same) flat.push_back("column " + std::to_string(x));
    }
    for (int y = 0; y < p.height; ++y) {
        if (y >= area.y && y < area.y + area.h) continue;
        bool same = only == 0 || p.at(0, y) == only;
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

using fixtures::Running;

TitleScene* IdleTitle() {
    TitleScene* title = Running<TitleScene>();
    return title && title->getState() == 13 && title->isTouchEnabled() ? title : nullptr;
}

template <class T>
T* TitlePanelOf(int tag) {
    TitleScene* title = Running<TitleScene>();
    return title ? dynamic_cast<T*>(title->getChildByTag(tag)) : nullptr;
}

int PlayState() {
    PlayLayer* play = dynamic_cast<PlayLayer*>(GameScene::RunningPlayLayer());
    return play ? play->getState() : -1;
}

ResultLayer* Result() {
    PlayLayer* play = dynamic_cast<PlayLayer*>(GameScene::RunningPlayLayer());
    return play ? dynamic_cast<ResultLayer*>(play->getChildByTag(PlayLayer::TAG_RESULT_LAYER)) : nullptr;
}

// The clear in place, before the autoplay player presses its button.
bool ClearShown() {
    PlayLayer* play = dynamic_cast<PlayLayer*>(GameScene::RunningPlayLayer());
    const auto* clear = play ? dynamic_cast<const ClearLayer*>(play->getChildByTag(PlayLayer::TAG_CLEAR_LAYER)) : nullptr;
    return PlayState() == 39 && clear && clear->getPosition() == engine::Vec2(0.0f, 0.0f) &&
           clear->getTimeShown() >= 0.4f;
}

// A new scene, its entry finished and `settle` steps more.
bool Enter(Launch& launch, engine::IntrusivePtr<engine::Scene> scene, const std::function<bool()>& shown,
           int settle) {
    if (!scene || !engine::SceneRunner::shared().replaceScene(scene)) return false;
    if (!launch.stepUntil(shown)) return false;
    launch.steps(settle);
    return true;
}

// A game of `mode` (with its argument), its countdown over and the first tree waiting.
bool EnterGame(Launch& launch, GameScene::GameSceneMode mode, void* arg) {
    // One game scene lives at a time: the previous game leaves first.
    if (GameScene::m_g_GameSceneInstance) {
        engine::SceneRunner& scenes = engine::SceneRunner::shared();
        if (!scenes.replaceScene(engine::Scene::create())) return false;
        if (!launch.stepUntil([&scenes] {
                return !GameScene::m_g_GameSceneInstance && !scenes.isInTransition() && !scenes.isSceneChangePending();
            }))
            return false;
    }
    return Enter(launch, GameScene::scene(mode, arg),
                 [] { return GameScene::RunningPlayLayer() && GameScene::IsRunningEntryFinished(); }, 150);
}

// What the walk keeps between its screens.
struct Walk {
    Launch& launch;
    std::unique_ptr<AutoPlayer> player;
};

struct Screen {
    const char* name;
    // From where the walk's previous screen left it: brings this screen up and lets it
    // settle; false when it never showed.
    std::function<bool(Walk&)> reach;
};

// The challenge's match records, one per season (the opponent type picks it).
ChallangePlayLayer::_tPlayLayerArg Match(int season) {
    ChallangePlayLayer::_tPlayLayerArg arg;
    arg.m_opponentScore = 20;
    arg.m_opponentType = season;
    arg.m_playerName = "かたち";
    arg.m_playerPoint = 5;
    arg.m_opponentName = "もりのこ";
    arg.m_opponentPoint = 12;
    arg.m_hasSeed = true;
    arg.m_seed = 2026u + static_cast<uint32_t>(season);
    return arg;
}

bool ReachSeason(Walk& w, int season) {
    static ChallangePlayLayer::_tPlayLayerArg args[4] = {Match(0), Match(1), Match(2), Match(3)};
    return EnterGame(w.launch, GameScene::GAME_SCENE_MODE_CHALLANGE, &args[season]);
}

// Every screen of the game, walked in this order from the launch at the logo.
const Screen kScreens[] = {
    {"logo", [](Walk& w) { return w.launch.stepUntil([] { return Running<LogoScene>() != nullptr; }) &&
                                  (w.launch.steps(18), Running<LogoScene>() != nullptr); }},
    // The title's first arrival in a run lays the house ad over it, once its page has loaded.
    {"house-ad screen",
     [](Walk& w) {
         auto shown = [] {
             ProductionLayer* ad = TitlePanelOf<ProductionLayer>(TitleScene::TAG_HOUSE_AD);
             return ad && ad->getPanelState() == 2;
         };
         if (!w.launch.loadUntil(shown)) return false;
         w.launch.steps(30);
         return shown();
     }},
    {"title",
     [](Walk& w) {
         if (ProductionLayer* ad = TitlePanelOf<ProductionLayer>(TitleScene::TAG_HOUSE_AD))
             w.launch.tap(ad->getChildByTag(ProductionLayer::TAG_CLOSE));
         if (!w.launch.stepUntil([] { return IdleTitle() && !TitlePanelOf<ProductionLayer>(TitleScene::TAG_HOUSE_AD); }))
             return false;
         w.launch.steps(30);
         return IdleTitle() != nullptr;
     }},
    {"sound panel",
     [](Walk& w) {
         TitleScene* title = IdleTitle();
         if (!title) return false;
         w.launch.tap(title->getChildByTag(TitleScene::TAG_MENU));  // the sound button is in the menu
         w.launch.steps(24);
         w.launch.tap(title->getChildByTag(TitleScene::TAG_SOUND));
         if (!w.launch.stepUntil([] {
                 SoundLayer* panel = TitlePanelOf<SoundLayer>(TitleScene::TAG_SOUND_PANEL);
                 return panel && panel->getPanelState() == 2;
             }))
             return false;
         w.launch.steps(30);
         return true;
     }},
    {"maker panel",
     [](Walk& w) {
         if (SoundLayer* panel = TitlePanelOf<SoundLayer>(TitleScene::TAG_SOUND_PANEL))
             w.launch.tap(panel->getChildByTag(SoundLayer::TAG_BACK));
         if (!w.launch.stepUntil([] { return IdleTitle() != nullptr; })) return false;
         w.launch.tap(IdleTitle()->getChildByTag(TitleScene::TAG_MAKER));
         if (!w.launch.stepUntil([] {
                 DevelopLayer* panel = TitlePanelOf<DevelopLayer>(TitleScene::TAG_MAKER_PANEL);
                 return panel && panel->getPanelState() == 2;
             }))
             return false;
         w.launch.steps(60);
         return true;
     }},
    // A player who has played for a while: the first game done, Lv99 up to level 100.
    {"mode select",
     [](Walk& w) {
         DataSystem& system = DataSystemManager::getInstance()->getData();
         system.m_firstRun = 0;
         system.m_noticeVersion = 6;
         system.m_lv99Checkpoint = 90;
         DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_LV99).m_score[0] = 100;
         return Enter(w.launch, ModeSelectScene::scene(),
                      [] {
                          ModeSelectScene* select = Running<ModeSelectScene>();
                          return select && select->getState() == 6;
                      },
                      30);
     }},
    {"level panel",
     [](Walk& w) {
         ModeSelectScene* select = Running<ModeSelectScene>();
         if (!select) return false;
         w.launch.tap(select->getChildByTag(ModeSelectScene::TAG_LV99));
         w.launch.steps(24);
         return select->getModeLayer() != nullptr;
     }},
    {"how-to",
     [](Walk& w) {
         return Enter(w.launch, HowtoScene::scene(HowtoScene::KIND_TITLE),
                      [] {
                          HowtoScene* howto = Running<HowtoScene>();
                          return howto && howto->getState() == 2;
                      },
                      30);
     }},
    {"registration",
     [](Walk& w) { return Enter(w.launch, RegisterScene::scene(), [] { return Running<RegisterScene>() != nullptr; }, 30); }},
    {"ranking",
     [](Walk& w) { return Enter(w.launch, RankingScene::scene(), [] { return Running<RankingScene>() != nullptr; }, 60); }},
    {"information",
     [](Walk& w) {
         return Enter(w.launch, InformationScene::scene(), [] { return Running<InformationScene>() != nullptr; }, 60);
     }},
    {"challenge announcement",
     [](Walk& w) {
         return Enter(w.launch, AnnounceLocalScene::sceneForNextMatch(),
                      [] {
                          AnnounceLocalScene* scene = Running<AnnounceLocalScene>();
                          return scene && scene->getAnnounceLayer() != nullptr;
                      },
                      120);
     }},
    {"hard play",
     [](Walk& w) {
         static int arg = 0;
         return EnterGame(w.launch, GameScene::GAME_SCENE_MODE_HARD, &arg);
     }},
    {"danger play",
     [](Walk& w) {
         static int arg = 0;
         return EnterGame(w.launch, GameScene::GAME_SCENE_MODE_DANGER, &arg);
     }},
    {"Lv99 play",
     [](Walk& w) {
         static int level = 0;
         return EnterGame(w.launch, GameScene::GAME_SCENE_MODE_LV99, &level);
     }},
    {"challenge play, spring", [](Walk& w) { return ReachSeason(w, 0); }},
    {"challenge play, summer", [](Walk& w) { return ReachSeason(w, 1); }},
    {"challenge play, evening", [](Walk& w) { return ReachSeason(w, 2); }},
    {"challenge play, winter", [](Walk& w) { return ReachSeason(w, 3); }},
    // A normal game the autoplay player plays: it pauses at the first tree, misses at the
    // third and takes the continue offered (a rewarded promotion is at hand), then clears.
    {"normal play",
     [](Walk& w) {
         auto* video = new MovieRewardInterface_Desktop();  // its dispatcher owns it
         MovieRewardDispatcher::getInstance()->SetInterface(video);
         static int arg = 0;
         if (!EnterGame(w.launch, GameScene::GAME_SCENE_MODE_NORMAL, &arg)) return false;
         AutoplayOptions options;
         options.missAt = 3;
         options.acceptContinue = true;
         options.pauseAt = 1;
         options.pauseSeconds = 1.0f;
         w.player = std::make_unique<AutoPlayer>(options);
         w.player->setRewardedVideo(&video->Promotion());
         w.player->attach();
         return w.launch.stepUntil([] { return PlayState() == 19; }) && (w.launch.steps(12), true);
     }},
    {"pause",
     [](Walk& w) {
         return w.launch.stepUntil([] {
             BasePlayLayer* play = GameScene::RunningPlayLayer();
             return play && play->IsPauseGame();
         }) && (w.launch.steps(6), true);
     }},
    {"continue", [](Walk& w) { return w.launch.stepUntil([] { return PlayState() == 29; }) && (w.launch.steps(6), PlayState() == 29); }},
    {"clear", [](Walk& w) { return w.launch.stepUntil(ClearShown, 60 * 900); }},
    {"results",
     [](Walk& w) {
         return w.launch.stepUntil([] { return Result() && Result()->getState() == 2; }) && (w.launch.steps(18), true);
     }},
};

// The window shapes, by the launch they are seen from: the design area is chosen at
// launch (320 x 568, or taller for a window taller than 16:9), so the wide shapes are
// the one launch's window resized, and each tall phone is a launch of its own.
struct Group {
    const char* name;
    std::vector<Shape> shapes;  // the first is the launch's
};

const Group kGroups[] = {
    {"wide", {kShapes[4], kShapes[0], kShapes[1], kShapes[2], kShapes[3], kShapes[8]}},
    {"390x844at3x", {kShapes[5]}},
    {"tallPhone", {kShapes[6]}},
    {"tallPortrait", {kShapes[7]}},
};

void PrintTo(const Group& group, std::ostream* out) { *out << group.name; }

// The screen that shows now, at the window's present shape.
void CheckShape(Launch& launch, const Shape& shape, const char* screen) {
    SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                 ", " + screen);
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
        EXPECT_TRUE(now.rgba == letterboxed.rgba) << RowsOfDifferences(now, letterboxed, area);
    }
}

class WindowShapesWalk : public ::testing::TestWithParam<Group> {
protected:
    static void SetUpTestSuite() { s_service = new RankingServiceProcess(TREELINE_RANKING_SERVER); }
    static void TearDownTestSuite() {
        delete s_service;
        s_service = nullptr;
    }
    static RankingServiceProcess* s_service;
};
RankingServiceProcess* WindowShapesWalk::s_service = nullptr;

TEST_P(WindowShapesWalk, EveryScreenReachesTheEdgesOfTheWindow) {
    ASSERT_TRUE(s_service->IsRunning());
    const Group& group = GetParam();
    Launch launch(group.shapes[0].width, group.shapes[0].height, -1, s_service->BaseUrl());
    ASSERT_TRUE(launch.ok());
    Walk walk{launch, nullptr};
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        ASSERT_TRUE(launch.resize(group.shapes[0].width, group.shapes[0].height));
        ASSERT_TRUE(screen.reach(walk)) << screen.name << " never showed";
        for (const Shape& shape : group.shapes) {
            ASSERT_TRUE(launch.resize(shape.width, shape.height));
            CheckShape(launch, shape, screen.name);
        }
    }
    if (walk.player) walk.player->detach();
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapesWalk, ::testing::ValuesIn(kGroups),
                         [](const ::testing::TestParamInfo<Group>& info) { return std::string(info.param.name); });

TEST(WindowShapes, AResizeDuringPlayLaysTheSceneryOutForTheFirstFrameAtTheNewSize) {
    Launch launch(640, 1136, 0);
    ASSERT_TRUE(launch.ok());
    launch.frames(120);
    engine::SceneRunner& scenes = engine::SceneRunner::shared();
    ASSERT_GT(scenes.sceneryCount(), 0u);
    struct Case {
        const char* name;
        int width, height;
        bool sides;  // the area has the window's height: beyond it left and right, no flat column
    };
    // A window turned upright keeps the design area it was launched with (568 units high):
    // above and below it the play screen shows the canopy's and the soil's colours.
    const Case cases[] = {
        {"full HD", 1920, 1080, true},
        {"a phone turned upright: rows above and below the design area", 1170, 2532, false},
        {"32:9", 3840, 1080, true},
        {"back to the layout's own", 640, 1136, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels first;  // the first frame drawn at the new size, as the window shows it
        ASSERT_TRUE(launch.resize(c.width, c.height, &first));
        ASSERT_EQ(first.width, c.width);
        ASSERT_EQ(first.height, c.height);
        const engine::ClipRect area = scenes.drawList().designArea;
        // Laid out for the new size: no line beyond the area is left to the clear colour.
        const std::vector<std::string> black = FlatLines(first, area, 0x000000FFu);
        EXPECT_TRUE(black.empty()) << black.size() << " black lines, the first " << black.front();
        if (c.sides) {
            const std::vector<std::string> flat = FlatLines(first, area);
            EXPECT_TRUE(flat.empty()) << flat.size() << " flat lines, the first " << flat.front();
        }
    }
}

struct PixelRect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

PixelRect RectOf(const WebViewPlacement::_tMargins& m, const Pixels& p) {
    return PixelRect{m.left, m.top, p.width - m.left - m.right, p.height - m.top - m.bottom};
}

// Pixels of one colour inside and outside a rectangle.
void CountColour(const Pixels& p, uint32_t rgb, const PixelRect& r, int& in, int& out) {
    in = out = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if ((p.at(x, y) >> 8) == rgb) (r.contains(x, y) ? in : out)++;
}

// The web views over the title keep their places in the design area: a resize moves
// them in the first frame drawn at the new size, the scenery laid out for it too.
TEST_F(WindowShapesWalk, AResizeMovesTheHouseAdAndTheIconStripWithTheDesignAreaInTheFirstFrame) {
    ASSERT_TRUE(s_service->IsRunning());
    Launch launch(640, 1136, -1, s_service->BaseUrl());
    ASSERT_TRUE(launch.ok());
    ASSERT_TRUE(launch.loadUntil([] {
        ProductionLayer* ad = TitlePanelOf<ProductionLayer>(TitleScene::TAG_HOUSE_AD);
        return ad && ad->getPanelState() == 2 && htmlProduction::getInstance()->isLoadSuccess();
    }));
    launch.frames(2);
    struct Case {
        const char* view;
        int width, height;
        uint32_t paper;  // the page's background colour
        bool sides;      // the area has the window's height: no flat column beside it
    };
    // Turned upright, the window keeps the design area of its launch (568 units high), with
    // rows above and below it; turned back, the views stand where they stood at launch.
    const Case cases[] = {
        {"house ad", 1920, 1080, 0xfde9c0u, true},
        {"house ad", 1170, 2532, 0xfde9c0u, false},
        {"house ad", 640, 1136, 0xfde9c0u, true},
        {"house ad", 2560, 1080, 0xfde9c0u, true},
        {"icon strip", 1280, 720, 0xfff8eau, true},
        {"icon strip", 1170, 2532, 0xfff8eau, false},
        {"icon strip", 3840, 1080, 0xfff8eau, true},
        {"icon strip", 640, 1136, 0xfff8eau, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        if (std::string(c.view) == "icon strip" && TitlePanelOf<ProductionLayer>(TitleScene::TAG_HOUSE_AD)) {
            // Closed, the house ad gives way to the icon strip on the idle title.
            launch.tap(TitlePanelOf<ProductionLayer>(TitleScene::TAG_HOUSE_AD)->getChildByTag(ProductionLayer::TAG_CLOSE));
            ASSERT_TRUE(launch.loadUntil([] { return IdleTitle() && htmlIcon::getInstance()->isVisible(); }));
            launch.frames(2);
        }
        Pixels first;
        ASSERT_TRUE(launch.resize(c.width, c.height, &first));
        ASSERT_EQ(first.width, c.width);
        const WebViewPlacement::_tScreen screen = WebViewPlacement::Screen();
        const PixelRect page = RectOf(std::string(c.view) == "house ad" ? WebViewPlacement::Production(screen)
                                                                          : WebViewPlacement::Icon(screen),
                                      first);
        const engine::ClipRect area = engine::SceneRunner::shared().drawList().designArea;
        // Its place: inside the design area of the new window (margins are whole pixels, the
        // area's edges rounded on their own).
        EXPECT_GE(page.x, area.x - 1);
        EXPECT_LE(page.x + page.w, area.x + area.w + 1);
        EXPECT_GE(page.y, area.y - 1);
        EXPECT_LE(page.y + page.h, area.y + area.h + 1);
        int in = 0, out = 0;
        CountColour(first, c.paper, page, in, out);
        EXPECT_GT(in, page.w * page.h / 10) << "the page's background fills its new place";
        EXPECT_EQ(out, 0) << "nothing of the page where it stood before";
        if (c.sides) {
            const std::vector<std::string> flat = FlatLines(first, area);
            EXPECT_TRUE(flat.empty()) << flat.size() << " flat lines, the first " << flat.front();
        }
    }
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
