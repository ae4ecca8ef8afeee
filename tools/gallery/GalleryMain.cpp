// treeline-gallery OUTDIR [WxH]: plays two normal games in an offscreen window with the
// autoplay player and writes the screenshots of the gallery as PNG files:
// play-waiting, play-growing, play-walking, pause-menu, continue-offer, clear,
// result-new-record, result-panel-new-record, result-no-record. Run it with
// SDL_VIDEODRIVER=offscreen (and SDL_AUDIODRIVER=dummy) on a machine without a display.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "AutoPlayer.h"
#include "AutoplayServices.h"
#include "ClearLayer.h"
#include "CommonGlobal.h"
#include "GalleryShots.h"
#include "GameScene.h"
#include "PlayLayer.h"
#include "ResultLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"

namespace {

PlayLayer* Play() {
    return dynamic_cast<PlayLayer*>(GameScene::RunningPlayLayer());
}

int PlayState() { return Play() ? Play()->getState() : -1; }

// The clear in place, before the autoplay player presses its button (at 0.5 s shown).
bool ClearShown() {
    const auto* clear = Play() ? dynamic_cast<const ClearLayer*>(Play()->getChildByTag(PlayLayer::TAG_CLEAR_LAYER))
                               : nullptr;
    return PlayState() == 39 && clear && clear->getPosition() == engine::Vec2(0.0f, 0.0f) &&
           clear->getTimeShown() >= 0.4f;
}

ResultLayer* Result() {
    PlayLayer* play = Play();
    return play ? static_cast<ResultLayer*>(play->getChildByTag(PlayLayer::TAG_RESULT_LAYER)) : nullptr;
}

int ResultState() { return Result() ? Result()->getState() : -1; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: treeline-gallery OUTDIR [WxH]\n");
        return 2;
    }
    int width = 640, height = 1136;
    if (argc > 2 && !GalleryShots::ParseSize(argv[2], width, height)) {
        std::fprintf(stderr, "treeline-gallery: the window is WxH, not %s\n", argv[2]);
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    const std::string data = (std::filesystem::temp_directory_path() / "treeline-gallery-data").string();
    engine::sdl::Runner runner(GalleryShots::Window(data, width, height));
    if (!GalleryShots::Open(runner, "treeline-gallery")) return 1;
    GalleryShots::UseGameDesign();
    engine::SceneRunner& sceneRunner = engine::SceneRunner::shared();

    AutoplayOptions first;
    first.missAt = 3;
    first.acceptContinue = true;
    first.pauseAt = 1;
    first.pauseSeconds = 0.5f;
    HousePromotion* video = AutoplayServices::Register(first);
    AutoPlayer player(first);
    player.setRewardedVideo(video);
    int arg = 0;
    sceneRunner.runFirstScene(GameScene::scene(GameScene::GAME_SCENE_MODE_NORMAL, &arg));
    player.attach();

    GalleryShots g(runner, out);
    if (g.until([] { return PlayState() == 9; }, 0.3f)) g.shot("play-waiting");
    if (g.until([] { return PlayState() == 11; }, 0.5f)) g.shot("play-growing");
    if (g.until([] { return PlayState() == 19; }, 0.4f)) g.shot("play-walking");
    if (g.until([] { return Play() && Play()->IsPauseGame(); }, 0.1f)) g.shot("pause-menu");
    if (g.until([] { return PlayState() == 29; }, 0.12f)) g.shot("continue-offer");
    if (g.until(ClearShown, 0.0f, 900.0f)) g.shot("clear");
    if (g.until([] { return ResultState() == 2; }, 0.3f)) g.shot("result-new-record");
    if (g.until([&] { return player.isFinished(); }, 0.5f)) g.shot("result-panel-new-record");
    std::printf("%s\n", player.resultLine().c_str());

    // A second game that ends below the best: retry from the result panel (the pacing
    // counter at 0, so that this retry shows no interstitial).
    player.detach();
    CommonGlobal::getInstance()->m_interstitial_count = 0;
    AutoplayOptions second;
    second.missAt = 2;
    AutoPlayer again(second);
    if (ResultLayer* result = Result()) {
        engine::Node* group = result->getChildByTag(ResultLayer::TAG_RESULT_GROUP);
        g.tap(group ? group->getChildByTag(ResultLayer::TAG_RETRY_BUTTON) : nullptr);
    }
    g.until([] { return PlayState() == 0 || PlayState() == 1; }, 0.0f, 30.0f);
    again.attach();
    if (g.until([&] { return again.isFinished(); }, 0.5f)) g.shot("result-no-record");
    std::printf("%s\n", again.resultLine().c_str());
    again.detach();

    sceneRunner.reset();
    AutoplayServices::Unregister();
    std::filesystem::remove_all(data);
    return g.failed() ? 1 : 0;
}
