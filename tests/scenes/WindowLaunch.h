#pragma once
// The game launched in an offscreen SDL window (software renderer), as the desktop
// runs it, for the tests that drive it by SDL events: clicks, keys, controllers.
// Pages open through a recording browser opener.
//
//   WindowLaunch(rankingUrl, houseAdBase[, timeout, maxBytes, startMode, seed, width, height])
//                                  the launch (from the logo, or straight into a mode)
//   ok() / until(pred[, seconds]) / frames(n) / frame()
//   click(x, y) / tap(node)        a left click in window pixels / on a node's centre (one frame each)
//   key(code, down) / press(code)  SDL key events (press: down, a frame, up, a frame)
//   pixels()                       the next frame's pixels, read before it is shown
//   opened(n)                      the browser calls so far (waits for n)
//   runner() / quits()             the SDL runner; how often the quit call-back ran
//   Running<T>()                   the running scene's layer of type T, outside transitions

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "CommonDispatcher.h"
#include "CommonGlobal.h"
#include "DB_Login.h"
#include "DB_Player.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "DataSystemManager.h"
#include "GameApplication.h"
#include "RecordingOpener.h"
#include "RunningLayer.h"
#include "TitleScene.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/BrowserOpener.h"
#include "engine/sdl/Runner.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/services/Services.h"

namespace fixtures {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 540, kHeight = 960;

// One launch of the game in an offscreen window, from the logo.
class WindowLaunch {
public:
    WindowLaunch(const std::string& rankingUrl, const std::string& houseAdBase, double timeout = 15.0,
                 size_t maxBytes = 4u << 20, int startMode = -1, uint32_t seed = 0, int width = kWidth,
                 int height = kHeight) {
        m_data = (fs::temp_directory_path() / ("treeline-window-" + std::to_string(::getpid()))).string();
        fs::remove_all(m_data);
        engine::sdl::RunnerOptions options;
        options.windowWidth = width;
        options.windowHeight = height;
        options.vsync = false;
        options.assetRoot = TREELINE_ASSET_DIR;
        options.dataDir = m_data;
        options.webViewTimeout = timeout;
        options.webViewMaxBytes = maxBytes;
        options.seed = seed;
        options.openWebLink = [](const std::string& url) { CommonDispatcher::getInstance()->UrlOpen(url.c_str()); };
        m_runner = std::make_unique<engine::sdl::Runner>(options);
        m_ok = m_runner->open();
        if (!m_ok) return;
        m_opener = std::make_unique<engine::sdl::BrowserOpener>(m_recorder.program());
        engine::services().browser = m_opener.get();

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
        CommonGlobal* global = CommonGlobal::getInstance();
        global->m_production_url = houseAdBase + "/api/production/screen2/screen2_index.php?app_id=5";
        global->m_icon_url = houseAdBase + "/api/production/icon/icon_index.php?app_id=5";
        GameApplication::_tSettings settings;
        settings.ads = false;
        settings.rankingUrl = rankingUrl;
        settings.playerName = "ハウス";
        settings.quit = [this] { ++m_quits; };
        settings.startMode = startMode;
        m_app = std::make_unique<GameApplication>(settings);
        m_runner->setApplication(m_app.get());
        m_ok = m_app->onLaunched();
    }
    ~WindowLaunch() {
        engine::SceneRunner::shared().reset();
        if (m_runner) m_runner->setApplication(nullptr);
        if (engine::services().browser == m_opener.get()) engine::services().browser = nullptr;
        m_app.reset();
        m_runner.reset();
        std::error_code ignored;
        fs::remove_all(m_data, ignored);
    }
    bool ok() const { return m_ok; }

    // Frames until pred holds; false after `seconds` of real time (a hang guard).
    bool until(const std::function<bool()>& pred, double seconds = 60.0) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!pred()) {
            if (Clock::now() > end) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void frame() {
        m_runner->frame(kFrame);
        m_runner->present();  // the renderer draws what was queued (nothing piles up)
    }

    void click(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            e.button.windowID = SDL_GetWindowID(m_runner->window().sdlWindow());
            SDL_PushEvent(&e);
            frame();
        }
    }
    // A key pressed or released as the keyboard does it (SDL key events), taken by the next frame.
    void key(SDL_Keycode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        e.key.windowID = SDL_GetWindowID(m_runner->window().sdlWindow());
        SDL_PushEvent(&e);
    }
    void press(SDL_Keycode code) {
        key(code, true);
        frame();
        key(code, false);
        frame();
    }
    engine::sdl::Runner& runner() { return *m_runner; }
    int quits() const { return m_quits; }
    void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Node* parent = node->getParent();
        const engine::Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
        const engine::Vec2 p = engine::SceneRunner::shared().view().designToPixel(world);
        click(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    engine::sdl::SdlRenderer::Pixels_t pixels() {
        m_runner->frame(kFrame);  // read before it is presented
        engine::sdl::SdlRenderer::Pixels_t px;
        EXPECT_TRUE(m_runner->renderer()->readPixels(px));
        return px;
    }
    std::vector<std::vector<std::string>> opened(size_t n) { return m_recorder.waitForCalls(*m_opener, n); }

private:
    std::string m_data;
    fixtures::RecordingOpener m_recorder;
    std::unique_ptr<engine::sdl::Runner> m_runner;
    std::unique_ptr<engine::sdl::BrowserOpener> m_opener;
    std::unique_ptr<GameApplication> m_app;
    bool m_ok = false;
    int m_quits = 0;
};

}  // namespace fixtures
