// treeline-menu-gallery OUTDIR [WxH ...]: starts the game as a fresh install in an offscreen
// window, walks the menus by touches and writes the screenshots of the menu
// gallery as PNG files, each at 640x1136 and at a landscape 1280x720 window (or at the sizes given):
// logo, title, title-menu-open, quit-dialog, sound-settings, mode-select-first-run,
// howto, mode-select, mode-select-notice, level-panel. No ranking service is
// reached (the logo goes on to the title once the sign-in has failed). Run it
// with SDL_VIDEODRIVER=offscreen (and SDL_AUDIODRIVER=dummy) on a machine without
// a display.
#include <cstdio>
#include <string>
#include <vector>

#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "ExitAdInterface_Desktop.h"
#include "GalleryLaunch.h"
#include "HowtoScene.h"
#include "LogoScene.h"
#include "ModeLayer.h"
#include "ModeSelectScene.h"
#include "SoundLayer.h"
#include "TitleScene.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"

namespace {

bool TitleIdle() {
    TitleScene* title = RunningLayer<TitleScene>();
    return title && title->getState() == 13 && title->isTouchEnabled();
}

template <class T>
bool InState(int state) {
    T* layer = RunningLayer<T>();
    return layer && layer->getState() == state;
}

void Walk(GalleryShots& g) {
    g.wait(0.3f);
    g.shot("logo");
    if (g.until(TitleIdle, 0.5f)) g.shot("title");
    TitleScene* title = RunningLayer<TitleScene>();
    if (title) {
        g.tap(title->getChildByTag(TitleScene::TAG_MENU));
        g.wait(0.4f);
        g.shot("title-menu-open");
        g.back();
        g.wait(0.2f);
        g.shot("quit-dialog");
        g.back();
        g.tap(title->getChildByTag(TitleScene::TAG_SOUND));
        g.wait(0.5f);
        g.shot("sound-settings");
        if (SoundLayer* sound = title->getChildByTag<SoundLayer>(TitleScene::TAG_SOUND_PANEL))
            g.tap(sound->getChildByTag(SoundLayer::TAG_BACK));
        g.until(TitleIdle, 0.1f);
        g.tap(title->getChildByTag(TitleScene::TAG_GAMESTART));
    }
    if (g.until([] { return InState<ModeSelectScene>(8); }, 0.3f)) g.shot("mode-select-first-run");
    if (ModeSelectScene* select = RunningLayer<ModeSelectScene>())
        g.tap(select->getChildByTag(ModeSelectScene::TAG_NORMAL));
    if (g.until([] { return InState<HowtoScene>(2); }, 0.3f)) g.shot("howto");

    // A player who has played for a while: the first game done, Lv99 up to
    // level 100 with every checkpoint, some challenge points.
    DataSystem& system = DataSystemManager::getInstance()->getData();
    system.m_firstRun = 0;
    system.m_noticeVersion = 0;
    system.m_lv99Checkpoint = 90;
    DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_LV99).m_score[0] = 100;
    DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_CHALLENGE).m_challengePoint =
        135;
    engine::SceneRunner::shared().replaceScene(ModeSelectScene::scene());
    if (g.until([] { return InState<ModeSelectScene>(2); }, 0.3f)) g.shot("mode-select-notice");
    if (ModeSelectScene* select = RunningLayer<ModeSelectScene>())
        g.tap(select->getChildByTag(ModeSelectScene::TAG_NOTICE_CLOSE));
    if (g.until([] { return InState<ModeSelectScene>(6); }, 0.3f)) g.shot("mode-select");
    if (ModeSelectScene* select = RunningLayer<ModeSelectScene>()) {
        g.tap(select->getChildByTag(ModeSelectScene::TAG_LV99));
        g.wait(0.4f);
        g.shot("level-panel");
        if (ModeLayer* panel = select->getModeLayer()) {
            g.tap(panel->getChildByTag(ModeLayer::TAG_LEFT));
            g.wait(0.1f);
            g.shot("level-panel-first-page");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: treeline-menu-gallery OUTDIR [WxH ...]\n");
        return 2;
    }
    return GalleryLaunch::ShootSizes("treeline-menu-gallery", argv[1], std::vector<std::string>(argv + 2, argv + argc),
                                     nullptr, Walk);
}
