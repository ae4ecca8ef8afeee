// treeline-gallery-lv99 OUTDIR [WxH]: plays one Lv99 game from level 1 to the clear in
// an offscreen window with the autoplay player and writes the screenshots of the
// Lv99 gallery as PNG files: the level board at 1, 10 and 100, each rule's sign
// (hidden tree, invisible stick, slide right and left, and level 4 with three at
// once), the danger alert with its red flash, the speed plate, the checkpoint
// announcement, the clear and the result. Run it
// with SDL_VIDEODRIVER=offscreen (and SDL_AUDIODRIVER=dummy) on a machine without a display.
#include <cstdio>
#include <filesystem>
#include <string>

#include "AutoPlayer.h"
#include "AutoplayServices.h"
#include "ClearLayer.h"
#include "GalleryShots.h"
#include "GameScene.h"
#include "Lv99PlayLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"

namespace {

Lv99PlayLayer* Play() {
    return dynamic_cast<Lv99PlayLayer*>(GameScene::RunningPlayLayer());
}

int State() { return Play() ? Play()->machine().state() : -1; }

int Level() { return Play() ? Play()->getLevel() : -1; }

// Waiting for the player at a level, the signs raised (they take 0.4 s).
bool Waiting(int level) { return Level() == level && State() == 9; }

const engine::Node* Child(int tag) { return Play() ? Play()->getChildByTag(tag) : nullptr; }

// The clear in place, before the autoplay player presses its button (at 0.5 s shown).
bool ClearShown() {
    const auto* clear = dynamic_cast<const ClearLayer*>(Child(Lv99PlayLayer::TAG_CLEAR_LAYER));
    return State() == 39 && clear && clear->getPosition() == engine::Vec2(0.0f, 0.0f) &&
           clear->getTimeShown() >= 0.4f;
}

// The danger flash of a level at the height of a red pulse.
bool FlashAtPeak(int level) {
    const engine::Node* flash = Child(Lv99PlayLayer::TAG_DANGER_FLASH);
    return Level() == level && flash && flash->isVisible() && flash->getOpacity() >= 125;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: treeline-gallery-lv99 OUTDIR [WxH]\n");
        return 2;
    }
    int width = 640, height = 1136;
    if (argc > 2 && !GalleryShots::ParseSize(argv[2], width, height)) {
        std::fprintf(stderr, "treeline-gallery-lv99: the window is WxH, not %s\n", argv[2]);
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    const std::string data = (std::filesystem::temp_directory_path() / "treeline-gallery-lv99-data").string();
    engine::sdl::Runner runner(GalleryShots::Window(data, width, height));
    if (!GalleryShots::Open(runner, "treeline-gallery-lv99")) return 1;
    GalleryShots::UseGameDesign();
    engine::SceneRunner& sceneRunner = engine::SceneRunner::shared();

    AutoplayOptions game;
    game.mode = GameScene::GAME_SCENE_MODE_LV99;
    HousePromotion* video = AutoplayServices::Register(game);
    AutoPlayer player(game);
    player.setRewardedVideo(video);
    int startLevel = 0;
    sceneRunner.runFirstScene(GameScene::scene(GameScene::GAME_SCENE_MODE_LV99, &startLevel));
    player.attach();

    GalleryShots g(runner, out);
    const float settle = 0.5f;
    if (g.until([] { return Waiting(0); }, settle)) g.shot("board-1");
    if (g.until([] { return Waiting(1); }, settle)) g.shot("sign-hidden-tree");
    if (g.until([] { return Waiting(2); }, settle)) g.shot("sign-invisible-stick");
    // Level 4 carries three rules: the danger alert (its first red pulse at its height), the hidden
    // tree and the invisible stick, both already at work while the stick grows.
    if (g.until([] { return FlashAtPeak(4); })) g.shot("three-rules");
    if (g.until([] { return Waiting(5); }, settle)) g.shot("sign-slide-right");
    if (g.until([] { return Waiting(6); }, settle)) g.shot("sign-slide-left");
    if (g.until([] { return Waiting(9); })) g.shot("board-10");
    // Level 9: the danger alert over a tree that slides left.
    if (g.until([] { return FlashAtPeak(9); })) g.shot("danger-flash");
    // The checkpoint sign at the top of its rise (0.2 s after the crossing into 10).
    if (g.until([] { return Level() == 10; }, 0.25f)) g.shot("checkpoint");
    if (g.until([] { return Waiting(20); }, settle)) g.shot("speed-plate");
    if (g.until([] { return Waiting(99); }, settle, 1800.0f)) g.shot("board-100");
    if (g.until(ClearShown)) g.shot("clear");
    if (g.until([&] { return player.isFinished(); }, 0.5f)) g.shot("result");
    std::printf("%s\n", player.resultLine().c_str());
    player.detach();

    sceneRunner.reset();
    AutoplayServices::Unregister();
    std::filesystem::remove_all(data);
    return g.failed() ? 1 : 0;
}
