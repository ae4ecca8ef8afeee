// treeline-gallery-challenge OUTDIR [WxH]: plays two challenge matches in an offscreen
// window with the autoplay player and writes the screenshots of the challenge
// gallery as PNG files: versus-card, play-counters, marker-drop, win-stars,
// class-up, loss. Run it with SDL_VIDEODRIVER=offscreen (and SDL_AUDIODRIVER=dummy)
// on a machine without a display.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "AnnounceLocalScene.h"
#include "AutoplayServices.h"
#include "ChallangePlayLayer.h"
#include "ChallangeResultLayer.h"
#include "ChallengeAutoPlayer.h"
#include "CommonGlobal.h"
#include "DB_Player.h"
#include "DataPlayerManager.h"
#include "GalleryShots.h"
#include "GameScene.h"
#include "engine/base/Random.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"

namespace {


ChallangePlayLayer* Play() {
    return dynamic_cast<ChallangePlayLayer*>(GameScene::RunningPlayLayer());
}

int PlayState() {
    return Play() ? Play()->getState() : -1;
}

ChallangeResultLayer* Result() {
    return Play() ? Play()->getResultLayer() : nullptr;
}

int ResultState() {
    return Result() ? Result()->getState() : -1;
}

int AnnounceState() {
    AnnounceLocalScene* scene = AnnounceLocalScene::m_g_AnnounceSceneInstance;
    return scene && scene->getAnnounceLayer() ? scene->getAnnounceLayer()->getState() : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: treeline-gallery-challenge OUTDIR [WxH]\n");
        return 2;
    }
    int width = 640, height = 1136;
    if (argc > 2 && !GalleryShots::ParseSize(argv[2], width, height)) {
        std::fprintf(stderr, "treeline-gallery-challenge: the window is WxH, not %s\n", argv[2]);
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    const std::string data =
        (std::filesystem::temp_directory_path() / "treeline-gallery-challenge-data").string();
    engine::sdl::Runner runner(GalleryShots::Window(data, width, height));
    if (!GalleryShots::Open(runner, "treeline-gallery-challenge")) return 1;
    GalleryShots::UseGameDesign();
    engine::SceneRunner& sceneRunner = engine::SceneRunner::shared();

    // A player of a few points who wins by enough to climb classes, then loses at the first tree.
    AutoplayOptions first;
    first.missAt = 14;
    first.name = "もりのこ";
    AutoplayServices::Register(first);
    DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_CHALLENGE).m_challengePoint = 5;
    DataPlayerManager::getInstance()->Save(DataPlayerManager::DATA_KIND_CHALLENGE);
    CommonGlobal::getInstance()->m_interstitial_count = 0;  // the retry below shows no interstitial
    GameScene::SetLeaveScenes(GameScene::SceneFactory(), &AnnounceLocalScene::sceneForNextMatch);
    engine::Random::shared().seed(2026u);

    ChallengeAutoPlayer player(first);
    sceneRunner.runFirstScene(AnnounceLocalScene::sceneForNextMatch());

    GalleryShots g(runner, out);
    bool failed = false;
    auto fail = [&failed](const char* what) {
        std::printf("FAILED %s\n", what);
        failed = true;
    };
    if (g.until([] { return AnnounceState() == 8; }, 0.6f)) g.shot("versus-card");
    player.attach();  // it taps start
    // Both counters at 2, the opponent still in the race.
    if (g.until([] { return Play() && Play()->getTargetIndex() == 2 && PlayState() == 13; }, 0.2f))
        g.shot("play-counters");
    // The crossing that passes the opponent's score: its marker drops out.
    if (g.until(
            [] {
                return Play() && Play()->getTargetIndex() > Play()->getOpponentScore() && PlayState() == 27;
            },
            0.3f))
        g.shot("marker-drop");
    if (g.until([] { return ResultState() == 2; }, 0.3f)) {
        engine::Node* next = Result()->getChildByTag(ChallangeResultLayer::TAG_NEXT_BUTTON);
        if (next && next->isVisible()) {
            g.tap(next);
        } else {
            fail("the first match was not a win that adds points");
        }
    }
    player.detach();  // the gallery presses the buttons itself from here
    if (g.until([] { return ResultState() == 6 && Result()->getShownPoints() % 10 == 7; }, 0.05f))
        g.shot("win-stars");
    if (g.until([] { return ResultState() == 9; })) g.shot("class-up");
    if (!g.until([] { return ResultState() == 12; }, 0.4f)) fail("no end of the star count");

    // The next match: a loss at the first tree.
    if (ChallangeResultLayer* result = Result()) g.tap(result->getChildByTag(ChallangeResultLayer::TAG_RETRY_BUTTON));
    AutoplayOptions second;
    second.missAt = 0;
    ChallengeAutoPlayer again(second);
    again.attach();
    if (g.until([&] { return again.isFinished(); }, 0.5f)) g.shot("loss");
    std::printf("%s\n", again.resultLine().c_str());
    again.detach();

    sceneRunner.reset();
    GameScene::SetLeaveScenes(GameScene::SceneFactory(), GameScene::SceneFactory());
    AutoplayServices::Unregister();
    std::filesystem::remove_all(data);
    return g.failed() || failed ? 1 : 0;
}
