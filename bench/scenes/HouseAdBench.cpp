// What the house-ad pages cost a frame on the desktop: the title in a 640 x 1136
// offscreen window (software renderer) with the full-screen house ad shown, with
// the icon strip shown, and with neither. The pages are ours (assets/house-ads),
// served on loopback as the ranking service serves them. One iteration is one
// whole frame: events, web view answers, the scene's steps, both draw lists drawn
// and presented.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "CommonGlobal.h"
#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "GameApplication.h"
#include "ProductionLayer.h"
#include "TitleScene.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"
#include "htmlIcon.h"
#include "htmlProduction.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

template <class T>
T* Running() {
    return engine::SceneRunner::shared().runningLayer<T>();
}

// The game on the title, with our pages served on loopback; made once for all the runs.
class World {
public:
    World() {
        const std::string dir = std::string(TREELINE_ASSET_DIR) + "/house-ads";
        m_server.set_mount_point("/api/production", dir);
        m_server.Get("/api/production/screen2/screen2_index.php", [dir](const httplib::Request&, httplib::Response& rs) {
            rs.set_content(ReadFile(dir + "/screen2/index.html"), "text/html; charset=UTF-8");
        });
        m_server.Get("/api/production/icon/icon_index.php", [dir](const httplib::Request&, httplib::Response& rs) {
            rs.set_content(ReadFile(dir + "/icon/index.html"), "text/html; charset=UTF-8");
        });
        const int port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });

        m_data = (fs::temp_directory_path() / "treeline-house-ad-bench").string();
        fs::remove_all(m_data);
        engine::sdl::RunnerOptions options;
        options.windowWidth = 640;
        options.windowHeight = 1136;
        options.vsync = false;
        options.assetRoot = TREELINE_ASSET_DIR;
        options.dataDir = m_data;
        m_runner = std::make_unique<engine::sdl::Runner>(options);
        m_ok = m_runner->open();
        if (!m_ok) return;
        DataSystemManager::getInstance()->Reload();
        DataPlayerManager::getInstance()->Reload();
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        CommonGlobal* global = CommonGlobal::getInstance();
        global->m_production_url = base + "/api/production/screen2/screen2_index.php?app_id=5";
        global->m_icon_url = base + "/api/production/icon/icon_index.php?app_id=5";
        GameApplication::_tSettings settings;
        settings.ads = false;
        settings.rankingUrl = "http://127.0.0.1:9";  // nothing listens: the logo goes on to the title
        settings.quit = [] {};
        m_app = std::make_unique<GameApplication>(settings);
        m_runner->setApplication(m_app.get());
        m_ok = m_app->onLaunched();
    }
    ~World() {
        engine::SceneRunner::shared().reset();
        if (m_runner) m_runner->setApplication(nullptr);
        m_app.reset();
        m_runner.reset();
        m_server.stop();
        m_thread.join();
        fs::remove_all(m_data);
    }
    bool ok() const { return m_ok; }
    void frame() {
        m_runner->frame(kFrame);
        m_runner->present();  // the renderer draws what was queued
    }
    bool until(const std::function<bool()>& pred) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 30; ++i) frame();  // settle
        return true;
    }
    void tap(const engine::Node* node) {
        const engine::Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
        const engine::Vec2 p = engine::SceneRunner::shared().view().designToPixel(world);
        engine::SceneRunner::shared().queueTouches(engine::Touch::Phase::Began, {{1, p.x, p.y}});
        frame();
        engine::SceneRunner::shared().queueTouches(engine::Touch::Phase::Ended, {{1, p.x, p.y}});
        frame();
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    std::string m_data;
    std::unique_ptr<engine::sdl::Runner> m_runner;
    std::unique_ptr<GameApplication> m_app;
    bool m_ok = false;
};

World& TheWorld() {
    static World world;
    return world;
}

ProductionLayer* HouseAd() {
    TitleScene* title = Running<TitleScene>();
    return title ? dynamic_cast<ProductionLayer*>(title->getChildByTag(TitleScene::TAG_HOUSE_AD)) : nullptr;
}

bool Idle() {
    TitleScene* title = Running<TitleScene>();
    return title && title->getState() == 13;
}

// Arg 0: the house ad shown; 1: the icon strip shown; 2: the title alone. Run in this order.
void BM_TitleFrame(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ok()) {
        state.SkipWithError("no window");
        return;
    }
    bool ready = false;
    switch (state.range(0)) {
        case 0:
            ready = world.until([] { return HouseAd() && HouseAd()->getPanelState() == 2; });
            state.SetLabel("title + full-screen house ad");
            break;
        case 1:
            if (ProductionLayer* ad = HouseAd()) world.tap(ad->getChildByTag(ProductionLayer::TAG_CLOSE));
            ready = world.until([] { return Idle() && htmlIcon::getInstance()->isVisible(); });
            state.SetLabel("title + icon strip");
            break;
        default:
            htmlIcon::getInstance()->destroy();  // no view: the idle title has no strip to show or reload
            ready = world.until([] { return Idle() && !htmlIcon::getInstance()->isVisible(); });
            state.SetLabel("title alone");
            break;
    }
    if (!ready) {
        state.SkipWithError("the title did not reach the state to measure");
        return;
    }
    for (auto _ : state) world.frame();
}
BENCHMARK(BM_TitleFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
