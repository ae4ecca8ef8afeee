// The game scene with the play layers this build has (no test layer): each mode
// gets the play layer that answers it, and the back key during a real game only
// shows the exit ad.

#include <gtest/gtest.h>

#include "BasePlayLayer.h"
#include "ExitAdDispatcher.h"
#include "ExitAdInterface_Desktop.h"
#include "GameScene.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

// Both tests start a headless runner on the real asset directory and build games through
// GameScene::scene. The returned scene owns the game, while the play layer is reached through the
// static m_g_GameSceneInstance, which is null again once that scene is gone. A mode whose play
// layer is null is stepped over instead of failing.
engine::HeadlessRunner::_tSettings withAssets() {
    engine::HeadlessRunner::_tSettings s;
    s.resourceRoot = TREELINE_ASSET_DIR;
    return s;
}

TEST(GameScenePlayLayers, EachBuiltModeAnswersItsKinds) {
    struct Case {
        GameScene::GameSceneMode mode;
        int dataKind;
        int rankingKind;
    };
    const Case cases[] = {
        {GameScene::GAME_SCENE_MODE_NORMAL, 0, 0},
        {GameScene::GAME_SCENE_MODE_HARD, 1, 1},
        {GameScene::GAME_SCENE_MODE_DANGER, 2, 2},
    };
    engine::HeadlessRunner runner(withAssets());
    int built = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        int arg = 0;
        engine::IntrusivePtr<engine::Scene> scene = GameScene::scene(c.mode, &arg);
        ASSERT_NE(GameScene::m_g_GameSceneInstance, nullptr);
        BasePlayLayer* play = GameScene::m_g_GameSceneInstance->getPlayLayer();
        // Leaving the iteration here also destroys the local scene, so the next mode can still
        // become the live instance.
        if (play == nullptr) continue;  // this mode's play layer is not part of the build yet
        ++built;
        EXPECT_EQ(play->GetMode(), c.mode);
        EXPECT_EQ(static_cast<int>(play->GetDataKind()), c.dataKind);
        EXPECT_EQ(static_cast<int>(play->GetRankingKind()), c.rankingKind);
        EXPECT_FALSE(play->IsFinishGame());
        EXPECT_FALSE(play->IsPauseGame());
        // The play pointer is not owning and must not be used after this release.
        scene.reset();
        EXPECT_EQ(GameScene::m_g_GameSceneInstance, nullptr);
    }
    // The loop also passes when modes are stepped over, so the count goes into the test report.
    RecordProperty("built_play_layers", built);
}

TEST(GameScenePlayLayers, BackKeyDuringARealGameOnlyShowsTheExitAd) {
    engine::HeadlessRunner runner(withAssets());
    ExitAdDispatcher::getInstance()->SetInterface(new ExitAdInterface_Desktop([] {}));
    int arg = 0;
    engine::SceneRunner::shared().runFirstScene(GameScene::scene(GameScene::GAME_SCENE_MODE_NORMAL, &arg));
    runner.runFrames(90);
    GameScene* game = GameScene::m_g_GameSceneInstance;
    ASSERT_NE(game, nullptr);
    BasePlayLayer* play = game->getPlayLayer();
    if (play == nullptr) GTEST_SKIP() << "the normal play layer is not part of the build yet";
    // Kept only to compare identity later: a replaced scene or a running transition would be a
    // different pointer.
    engine::Scene* running = engine::SceneRunner::shared().getRunningScene();

    runner.pressKey(engine::KeyCode::Back);
    runner.runFrames(1);
    EXPECT_TRUE(ExitAdInterface_Desktop::IsShowing());
    EXPECT_FALSE(play->IsPauseGame());
    EXPECT_FALSE(play->isPaused());
    EXPECT_FALSE(engine::SceneRunner::shared().isPaused());
    EXPECT_EQ(engine::SceneRunner::shared().getRunningScene(), running);
    EXPECT_FALSE(game->isLeaving());
    // A second look catches a pause or finish that follows the key press late.
    runner.runFrames(30);
    EXPECT_FALSE(play->IsPauseGame());
    EXPECT_FALSE(play->IsFinishGame());
    // The dispatcher and the scene runner are process-wide, so both are put back for the next
    // test.
    ExitAdDispatcher::getInstance()->SetInterface(nullptr);
    engine::SceneRunner::shared().reset();
}

}  // namespace
