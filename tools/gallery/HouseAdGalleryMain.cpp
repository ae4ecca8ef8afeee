// treeline-house-ad-gallery OUTDIR BASEURL [WxH ...]: starts the game as a fresh install in an
// offscreen window with the house-ad pages of BASEURL (our ranking service, which
// serves them), and writes the screenshots of docs/gallery/houseads as PNG files,
// each at 640x1136 and at a landscape 1280x720 window (or at the sizes given): house-ad (the full-screen
// page on the first arrival at the title), title-icon-strip (after closing it),
// maker-panel. Run it with SDL_VIDEODRIVER=offscreen (and SDL_AUDIODRIVER=dummy):
//
//   build/default/server/treeline-ranking --port 8790 --db /tmp/gallery.db &
//   build/default/tools/gallery/treeline-house-ad-gallery docs/gallery/houseads http://127.0.0.1:8790
#include <cstdio>
#include <string>
#include <vector>

#include "CommonGlobal.h"
#include "DevelopLayer.h"
#include "GalleryLaunch.h"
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

void Walk(GalleryShots& g) {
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
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: treeline-house-ad-gallery OUTDIR BASEURL [WxH ...]\n");
        return 2;
    }
    const std::string base = argv[2];
    auto pages = [&base] {
        CommonGlobal* global = CommonGlobal::getInstance();
        global->m_production_url = base + "/api/production/screen2/screen2_index.php?app_id=5";
        global->m_icon_url = base + "/api/production/icon/icon_index.php?app_id=5";
    };
    return GalleryLaunch::ShootSizes("treeline-house-ad-gallery", argv[1],
                                     std::vector<std::string>(argv + 3, argv + argc), pages, Walk);
}
