// The house ads end to end: the game launched in an offscreen SDL window (software
// renderer) against our ranking service on loopback, which also serves the house-ad
// and icon pages. The full-screen page is drawn inside its placed rectangle and
// nowhere else, a click on its banner reaches the browser opener with the link's
// address, and the icon strip shows once the ad is closed. Pages behind a closed
// port, answering 500, stalling, or larger than the size limit end as failed loads:
// the views stay hidden and the title is playable.
#include <SDL.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "CommonDispatcher.h"
#include "CommonGlobal.h"
#include "DB_Login.h"
#include "DB_Player.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "GameApplication.h"
#include "ModeSelectScene.h"
#include "ProductionLayer.h"
#include "RankingServiceProcess.h"
#include "RecordingOpener.h"
#include "TitleScene.h"
#include "WebViewPlacement.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/BrowserOpener.h"
#include "engine/sdl/Runner.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/services/Services.h"
#include "htmlIcon.h"
#include "htmlProduction.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 540, kHeight = 960;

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

bool TitleIdle() {
    TitleScene* title = Running<TitleScene>();
    return title && title->getState() == 13 && title->isTouchEnabled();
}

ProductionLayer* HouseAd() {
    TitleScene* title = Running<TitleScene>();
    return title ? dynamic_cast<ProductionLayer*>(title->getChildByTag(TitleScene::TAG_HOUSE_AD)) : nullptr;
}

// 500 and a stall, for pages our service never answers so.
class FaultyPages {
public:
    FaultyPages() {
        m_server.Get("/error/.*", [](const httplib::Request&, httplib::Response& rs) {
            rs.status = 500;
            rs.set_content("<title>Oops</title>", "text/html");
        });
        m_server.Get("/stall/.*", [this](const httplib::Request&, httplib::Response& rs) {
            // Holds the answer far beyond the game's time-out (until the test ends).
            for (int i = 0; i < 300 && !m_stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            rs.set_content("<title>Late</title>", "text/html");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~FaultyPages() {
        m_stopping = true;
        m_server.stop();
        m_thread.join();
    }
    std::string base(const std::string& kind) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/" + kind;
    }

private:
    httplib::Server m_server;
    int m_port = -1;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), len);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    int port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// One launch of the game in an offscreen window, from the logo.
class Launch {
public:
    Launch(const std::string& rankingUrl, const std::string& houseAdBase, double timeout, size_t maxBytes) {
        m_data = (fs::temp_directory_path() / ("treeline-houseads-" + std::to_string(::getpid()))).string();
        fs::remove_all(m_data);
        engine::sdl::RunnerOptions options;
        options.windowWidth = kWidth;
        options.windowHeight = kHeight;
        options.vsync = false;
        options.assetRoot = TREELINE_ASSET_DIR;
        options.dataDir = m_data;
        options.webViewTimeout = timeout;
        options.webViewMaxBytes = maxBytes;
        options.openWebLink = [](const std::string& url) { CommonDispatcher::getInstance()->UrlOpen(url.c_str()); };
        m_runner = std::make_unique<engine::sdl::Runner>(options);
        m_ok = m_runner->open();
        if (!m_ok) return;
        m_opener = std::make_unique<engine::sdl::BrowserOpener>(m_recorder.program());
        engine::services().browser = m_opener.get();

        // What a new process starts from: the records and the account of the
        // (empty) data folder, not those of the launch before.
        DataSystemManager::getInstance()->Reload();
        DataKestrinManager::getInstance()->Reload();
        DataPlayerManager::getInstance()->Reload();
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
        settings.quit = [] {};
        m_app = std::make_unique<GameApplication>(settings);
        m_runner->setApplication(m_app.get());
        m_ok = m_app->onLaunched();
    }
    ~Launch() {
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
};

class HouseAdLaunchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_service = new RankingServiceProcess(TREELINE_RANKING_SERVER); }
    static void TearDownTestSuite() {
        delete s_service;
        s_service = nullptr;
    }
    static RankingServiceProcess* s_service;
};
RankingServiceProcess* HouseAdLaunchTest::s_service = nullptr;

struct _tRect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

_tRect RectOf(const WebViewPlacement::_tMargins& m) {
    return _tRect{m.left, m.top, kWidth - m.left - m.right, kHeight - m.top - m.bottom};
}

TEST_F(HouseAdLaunchTest, OurPagesShowOnTheTitleAndTheirLinksOpenTheBrowser) {
    ASSERT_TRUE(s_service->IsRunning());
    const std::string base = s_service->BaseUrl();
    Launch game(base, base, 15.0, 4u << 20);
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.until([] { return HouseAd() && HouseAd()->getPanelState() == 2; }))
        << "the house ad shows on the first arrival at the title";
    ASSERT_TRUE(htmlProduction::getInstance()->isLoadSuccess());
    EXPECT_TRUE(htmlProduction::getInstance()->isVisible());

    // The page inside its rectangle, and nothing of it outside.
    const _tRect page = RectOf(WebViewPlacement::Production(WebViewPlacement::Screen()));
    ASSERT_GT(page.w, 0);
    ASSERT_GT(page.h, 0);
    engine::sdl::SdlRenderer::Pixels_t px = game.pixels();
    int paperIn = 0, paperOut = 0, skyIn = 0, skyOut = 0, headingIn = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t rgb = px.at(x, y) >> 8;
            const bool in = page.contains(x, y);
            if (rgb == 0xfde9c0u) (in ? paperIn : paperOut)++;  // the page's background
            if (rgb == 0xbfe6f7u) (in ? skyIn : skyOut)++;      // the banner picture's sky
            if (rgb == 0x8a5228u && in && y > page.y + 150) ++headingIn;  // the heading's letters (and frames)
        }
    }
    EXPECT_GT(paperIn, page.w * page.h / 10);
    EXPECT_EQ(paperOut, 0);
    EXPECT_GT(skyIn, 5000) << "the banner picture";
    EXPECT_EQ(skyOut, 0);
    EXPECT_GT(headingIn, 50) << "the heading's text";

    // The banner is a link to the modes page: the browser opens it.
    game.click(page.x + page.w / 2, page.y + 30);
    auto calls = game.opened(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::vector<std::string>{base + "/api/production/modes/index.html"});
    EXPECT_TRUE(HouseAd()) << "a click on the page is not the game's";

    // Closed: the icon strip takes over on the idle title.
    game.tap(HouseAd()->getChildByTag(ProductionLayer::TAG_CLOSE));
    ASSERT_TRUE(game.until([] { return TitleIdle() && htmlIcon::getInstance()->isVisible(); }));
    EXPECT_FALSE(htmlProduction::getInstance()->isLoadSuccess()) << "the house-ad view is gone for the run";
    const _tRect strip = RectOf(WebViewPlacement::Icon(WebViewPlacement::Screen()));
    px = game.pixels();
    int stripIn = 0, stripOut = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if ((px.at(x, y) >> 8) == 0xfff8eau) (strip.contains(x, y) ? stripIn : stripOut)++;
        }
    }
    EXPECT_GT(stripIn, strip.w * strip.h / 4) << "the icon page's background fills the strip";
    EXPECT_EQ(stripOut, 0);
}

TEST_F(HouseAdLaunchTest, FailedLoadsLeaveTheViewsHiddenAndTheTitlePlayable) {
    ASSERT_TRUE(s_service->IsRunning());
    FaultyPages faulty;
    struct Case {
        const char* name;
        std::string base;
        size_t maxBytes;
    } cases[] = {
        {"a closed port", "http://127.0.0.1:" + std::to_string(ClosedPort()), 4u << 20},
        {"500", faulty.base("error"), 4u << 20},
        {"a stalled answer", faulty.base("stall"), 4u << 20},
        {"pages above the size limit", s_service->BaseUrl(), 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = Clock::now();
        Launch game("http://127.0.0.1:9", c.base, 1.0, c.maxBytes);  // a one-second time-out
        ASSERT_TRUE(game.ok());
        ASSERT_TRUE(game.until(TitleIdle, 30.0));
        // The house-ad page's load ends (the stalled one after its second) and is not
        // shown; the idle title retries the icon page about once a second, never showing it.
        ASSERT_TRUE(game.until([] { return htmlProduction::getInstance()->isLoadFinish(); }));
        const auto watchEnd = Clock::now() + std::chrono::milliseconds(2500);
        bool shown = false;
        while (Clock::now() < watchEnd) {
            game.frame();
            shown = shown || HouseAd() || htmlProduction::getInstance()->isVisible() ||
                    htmlIcon::getInstance()->isVisible() || htmlIcon::getInstance()->isLoadSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(shown) << "no house ad, no icon strip";
        EXPECT_FALSE(htmlProduction::getInstance()->isLoadSuccess());
        TitleScene* title = Running<TitleScene>();
        ASSERT_NE(title, nullptr);
        game.tap(title->getChildByTag(TitleScene::TAG_GAMESTART));
        EXPECT_TRUE(game.until([] { return Running<ModeSelectScene>() != nullptr; }, 30.0)) << "the title plays on";
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(25)) << "no wait for the stalled page";
    }
}

}  // namespace
