// treeline-house-ad-gallery OUTDIR BASEURL: starts the game as a fresh install in an
// offscreen window with the house-ad pages of BASEURL (our ranking service, which
// serves them), and writes the screenshots of docs/gallery/houseads as PNG files,
// each at 640x1136 and at a landscape 1280x720 window: house-ad (the full-screen
// page on the first arrival at the title), title-icon-strip (after closing it),
// maker-panel. Run it with SDL_VIDEODRIVER=offscreen (and SDL_AUDIODRIVER=dummy):
//
//   build/default/server/treeline-ranking --port 8790 --db /tmp/gallery.db &
//   build/default/scenes/treeline-house-ad-gallery docs/gallery/houseads http://127.0.0.1:8790
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "CommonGlobal.h"
#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "DevelopLayer.h"
#include "GameApplication.h"
#include "ProductionLayer.h"
#include "TitleScene.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"
#include "htmlIcon.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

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

template <class T>
T* TitlePanel(int tag) {
    TitleScene* title = Running<TitleScene>();
    return title ? dynamic_cast<T*>(title->getChildByTag(tag)) : nullptr;
}

class Gallery {
public:
    Gallery(engine::sdl::Runner& runner, std::string dir, std::string suffix)
        : m_runner(runner), m_dir(std::move(dir)), m_suffix(std::move(suffix)) {}

    // Frames until pred holds (at most 60 s of real time), then `extra` seconds more.
    bool until(const std::function<bool()>& pred, float extra = 0.0f) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) {
                std::printf("gave up waiting (%s)\n", m_suffix.c_str());
                m_failed = true;
                return false;
            }
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (float t = 0.0f; t < extra; t += kFrame) frame();
        return true;
    }
    void frame() {
        m_runner.frame(kFrame);
        m_runner.present();
    }
    void tap(const engine::Node* node) {
        if (!node) return;
        const engine::Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
        const engine::Vec2 p = engine::SceneRunner::shared().view().designToPixel(world);
        engine::SceneRunner::shared().queueTouches(engine::Touch::Phase::Began, {{1, p.x, p.y}});
        frame();
        engine::SceneRunner::shared().queueTouches(engine::Touch::Phase::Ended, {{1, p.x, p.y}});
        frame();
    }
    void shot(const char* name) {
        m_runner.frame(kFrame);
        const std::string path = m_dir + "/" + name + "-" + m_suffix + ".png";
        const bool ok = m_runner.screenshot(path);
        m_runner.present();
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
        m_failed = m_failed || !ok;
    }
    bool failed() const { return m_failed; }

private:
    engine::sdl::Runner& m_runner;
    std::string m_dir;
    std::string m_suffix;
    bool m_failed = false;
};

bool Shoot(const std::string& out, const std::string& base, int width, int height) {
    const std::string data = (std::filesystem::temp_directory_path() / "treeline-house-ad-gallery-data").string();
    std::filesystem::remove_all(data);
    engine::sdl::RunnerOptions options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.vsync = false;
    options.assetRoot = TREELINE_ASSET_DIR;
    options.dataDir = data;
    engine::sdl::Runner runner(options);
    if (!runner.open()) {
        std::fprintf(stderr, "treeline-house-ad-gallery: no window\n");
        return false;
    }
    bool ok = true;
    {
        DataSystemManager::getInstance()->Reload();
        DataPlayerManager::getInstance()->Reload();
        TitleScene::ResetRun();
        CommonGlobal* global = CommonGlobal::getInstance();
        global->m_production_url = base + "/api/production/screen2/screen2_index.php?app_id=5";
        global->m_icon_url = base + "/api/production/icon/icon_index.php?app_id=5";
        GameApplication::_tSettings settings;
        settings.ads = false;
        settings.rankingUrl = "http://127.0.0.1:9";  // nothing listens: the sign-in fails at once
        settings.quit = [] {};
        GameApplication app(settings);
        runner.setApplication(&app);
        app.onLaunched();

        Gallery g(runner, out, std::to_string(width) + "x" + std::to_string(height));
        auto adUp = [] {
            ProductionLayer* ad = TitlePanel<ProductionLayer>(TitleScene::TAG_HOUSE_AD);
            return ad && ad->getPanelState() == 2;
        };
        if (g.until(adUp, 0.3f)) g.shot("house-ad");
        if (ProductionLayer* ad = TitlePanel<ProductionLayer>(TitleScene::TAG_HOUSE_AD))
            g.tap(ad->getChildByTag(ProductionLayer::TAG_CLOSE));
        auto stripUp = [] {
            TitleScene* title = Running<TitleScene>();
            return title && title->getState() == 13 && htmlIcon::getInstance()->isVisible();
        };
        if (g.until(stripUp, 0.3f)) g.shot("title-icon-strip");
        if (TitleScene* title = Running<TitleScene>()) g.tap(title->getChildByTag(TitleScene::TAG_MAKER));
        auto makerUp = [] {
            DevelopLayer* panel = TitlePanel<DevelopLayer>(TitleScene::TAG_MAKER_PANEL);
            return panel && panel->getPanelState() == 2 && panel->isPanelTouchEnabled();
        };
        if (g.until(makerUp, 0.3f)) g.shot("maker-panel");
        ok = !g.failed();
        engine::SceneRunner::shared().reset();
        runner.setApplication(nullptr);
    }
    std::filesystem::remove_all(data);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: treeline-house-ad-gallery OUTDIR BASEURL\n");
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    bool ok = Shoot(out, argv[2], 640, 1136);
    ok = Shoot(out, argv[2], 1280, 720) && ok;
    return ok ? 0 : 1;
}
