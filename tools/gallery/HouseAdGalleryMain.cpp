// treeline-house-ad-gallery OUTDIR BASEURL: starts the game as a fresh install in an
// offscreen window with the house-ad pages of BASEURL (our ranking service, which
// serves them), and writes the screenshots of docs/gallery/houseads as PNG files,
// each at 640x1136 and at a landscape 1280x720 window: house-ad (the full-screen
// page on the first arrival at the title), title-icon-strip (after closing it),
// maker-panel. Run it with SDL_VIDEODRIVER=offscreen (and SDL_AUDIODRIVER=dummy):
//
//   build/default/server/treeline-ranking --port 8790 --db /tmp/gallery.db &
//   build/default/tools/gallery/treeline-house-ad-gallery docs/gallery/houseads http://127.0.0.1:8790
#include <cstdio>
#include <filesystem>
#include <string>

#include "CommonGlobal.h"
#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "DevelopLayer.h"
#include "GalleryShots.h"
#include "GameApplication.h"
#include "ProductionLayer.h"
#include "TitleScene.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"
#include "htmlIcon.h"

namespace {

template <class T>
T* TitlePanel(int tag) {
    TitleScene* title = RunningLayer<TitleScene>();
    return title ? dynamic_cast<T*>(title->getChildByTag(tag)) : nullptr;
}

bool Shoot(const std::string& out, const std::string& base, int width, int height) {
    const std::string data = (std::filesystem::temp_directory_path() / "treeline-house-ad-gallery-data").string();
    engine::sdl::Runner runner(GalleryShots::Window(data, width, height));
    if (!GalleryShots::Open(runner, "treeline-house-ad-gallery")) return false;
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

        GalleryShots g(runner, out, std::to_string(width) + "x" + std::to_string(height));
        g.setPaced();  // the pages load on the web views' threads
        auto adUp = [] {
            ProductionLayer* ad = TitlePanel<ProductionLayer>(TitleScene::TAG_HOUSE_AD);
            return ad && ad->getPanelState() == 2;
        };
        if (g.until(adUp, 0.3f)) g.shot("house-ad");
        if (ProductionLayer* ad = TitlePanel<ProductionLayer>(TitleScene::TAG_HOUSE_AD))
            g.tap(ad->getChildByTag(ProductionLayer::TAG_CLOSE));
        auto stripUp = [] {
            TitleScene* title = RunningLayer<TitleScene>();
            return title && title->getState() == 13 && htmlIcon::getInstance()->isVisible();
        };
        if (g.until(stripUp, 0.3f)) g.shot("title-icon-strip");
        if (TitleScene* title = RunningLayer<TitleScene>()) g.tap(title->getChildByTag(TitleScene::TAG_MAKER));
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
