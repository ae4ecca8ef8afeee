// The game scene: its factory and start checks, the one-live-scene rule, how it
// leaves when the play layer finishes (exactly once, to the title or to the next
// match), and the back key during play and while paused.

#include <gtest/gtest.h>

#include "CommonGlobal.h"
#include "ExitAdDispatcher.h"
#include "ExitAdInterface_Desktop.h"
#include "GameScene.h"
#include "PlayLayer.h"
#include "TestPlayLayer.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneTransition.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTitleTag = 901;
constexpr int kAnnounceTag = 902;

// SetUp and TearDown walk this list, so a mode missing from it would keep its own play layer. The
// value 4 is not a mode, so counting from 0 to 4 cannot replace the list.
const GameScene::GameSceneMode kModes[] = {
    GameScene::GAME_SCENE_MODE_NORMAL, GameScene::GAME_SCENE_MODE_HARD, GameScene::GAME_SCENE_MODE_DANGER,
    GameScene::GAME_SCENE_MODE_LV99, GameScene::GAME_SCENE_MODE_CHALLANGE};

engine::SceneRunner& sceneRunner() {
    return engine::SceneRunner::shared();
}

// A scene that stands for a screen the game scene leaves for, marked by a tag.
engine::IntrusivePtr<engine::Scene> markedScene(int tag) {
    engine::IntrusivePtr<engine::Scene> scene = engine::Scene::create();
    scene->setTag(tag);
    return scene;
}

// The game scene is the first child of the engine scene that GameScene::scene returns. Null is
// accepted, so the running scene can be passed in unchecked; a marked scene has no children and
// gives null.
GameScene* gameSceneOf(engine::Scene* scene) {
    if (scene == nullptr || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<GameScene*>(scene->getChildren().front().get());
}

class GameSceneTest : public testing::Test {
protected:
    // The runner is emptied first, so that no earlier game scene is still live when a test builds
    // its own. The leave functions capture this fixture and therefore have to be removed again
    // before it is destroyed.
    void SetUp() override {
        sceneRunner().reset();
        // A request left over from another test would send a finished game to the announcement
        // instead of the title.
        CommonGlobal::getInstance()->m_next_match = 0;
        for (GameScene::GameSceneMode mode : kModes) GameScene::SetPlayLayerFactory(mode, TestPlayLayer::Make(mode));
        GameScene::SetLeaveScenes(
            [this] {
                ++m_titles;
                return markedScene(kTitleTag);
            },
            [this] {
                ++m_announcements;
                return markedScene(kAnnounceTag);
            });
    }
    // The order matters: the reset drops the running scene and the game scene in it, and only then
    // can the live instance be expected to be null. Scenes held in a test's local variables are
    // already gone, because the test body has returned by now.
    void TearDown() override {
        sceneRunner().reset();
        for (GameScene::GameSceneMode mode : kModes) GameScene::SetPlayLayerFactory(mode, nullptr);
        GameScene::SetLeaveScenes(nullptr, nullptr);
        ExitAdDispatcher::getInstance()->SetInterface(nullptr);
        EXPECT_EQ(GameScene::m_g_GameSceneInstance, nullptr) << "no game scene outlives its scene";
    }

    // With the fixed step, n frames are n/60 s of game time: a 0.6 s fade takes 36 frames, so the
    // 90 frames used below (1.5 s) run well past it.
    void frames(int n) {
        for (int i = 0; i < n; ++i) sceneRunner().runFrame(kFrame);
    }

    // Runs a normal game scene as the running scene; its play layer.
    TestPlayLayer* runGame() {
        // The play layer keeps the address it is given, not a copy of the value, so the argument
        // is a fixture member that outlives the running scene.
        sceneRunner().runFirstScene(GameScene::scene(GameScene::GAME_SCENE_MODE_NORMAL, &m_arg));
        frames(1);
        GameScene* game = gameSceneOf(sceneRunner().getRunningScene());
        EXPECT_NE(game, nullptr);
        // The expectation above does not stop the function, hence the null check. Callers must
        // assert the result, which is also null when the play layer is of another type.
        return game ? dynamic_cast<TestPlayLayer*>(game->getPlayLayer()) : nullptr;
    }

    int m_arg = 0;
    int m_titles = 0;
    int m_announcements = 0;
};

TEST_F(GameSceneTest, EveryModeGetsItsPlayLayerWithTheStartArgument) {
    for (GameScene::GameSceneMode mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The value is never read; the test compares the address to see that the pointer arrives
        // unchanged.
        int startLevel = 41;
        engine::IntrusivePtr<engine::Scene> scene = GameScene::scene(mode, &startLevel);
        GameScene* game = gameSceneOf(scene.get());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(GameScene::m_g_GameSceneInstance, game);
        auto* play = dynamic_cast<TestPlayLayer*>(game->getPlayLayer());
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->GetMode(), mode);
        EXPECT_EQ(play->arg(), &startLevel);
        EXPECT_EQ(play->getTag(), 0);
        EXPECT_EQ(play->getLocalZOrder(), 0);
        EXPECT_EQ(game->getChildrenCount(), 1u);
        EXPECT_FALSE(game->isLeaving());
        // Without this release the next mode would be refused, because one game scene is still
        // alive.
        scene.reset();
        EXPECT_EQ(GameScene::m_g_GameSceneInstance, nullptr) << "destruction clears the live instance";
    }
}

TEST_F(GameSceneTest, RefusedStartsLeaveAnEmptyGameScene) {
    struct Case {
        const char* name;
        int mode;
        bool nullArg;
    };
    // The first two rows fail through the null argument. The last three pass a valid pointer, so
    // the mode number alone must be what refuses them.
    const Case cases[] = {
        {"scene(0, nullptr)", 0, true},
        {"scene(3, nullptr)", 3, true},
        {"mode 4 is not a mode", 4, false},
        {"mode 14 is not a mode", 14, false},
        {"negative mode", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int arg = 0;
        engine::IntrusivePtr<engine::Scene> scene =
            GameScene::scene(static_cast<GameScene::GameSceneMode>(c.mode), c.nullArg ? nullptr : &arg);
        GameScene* game = gameSceneOf(scene.get());
        ASSERT_NE(game, nullptr) << "the scene still holds a game scene";
        EXPECT_EQ(game->getPlayLayer(), nullptr);
        EXPECT_EQ(game->getChildrenCount(), 0u);
        EXPECT_EQ(GameScene::m_g_GameSceneInstance, nullptr);
        // The factory hides a refusal by returning a scene with an empty game scene in it, so the
        // false result is checked by calling the initialiser directly.
        EXPECT_FALSE(game->initWithMode(static_cast<GameScene::GameSceneMode>(c.mode), c.nullArg ? nullptr : &arg));
    }
}

TEST_F(GameSceneTest, SecondGameSceneWhileOneLivesFails) {
    engine::IntrusivePtr<engine::Scene> first = GameScene::scene(GameScene::GAME_SCENE_MODE_NORMAL, &m_arg);
    GameScene* live = GameScene::m_g_GameSceneInstance;
    ASSERT_EQ(live, gameSceneOf(first.get()));

    engine::IntrusivePtr<engine::Scene> second = GameScene::scene(GameScene::GAME_SCENE_MODE_HARD, &m_arg);
    GameScene* refused = gameSceneOf(second.get());
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->getPlayLayer(), nullptr);
    EXPECT_EQ(GameScene::m_g_GameSceneInstance, live);

    // The refused scene goes first, while the live one still exists. This shows that a game scene
    // clears the static instance only when it is the registered one.
    second.reset();
    EXPECT_EQ(GameScene::m_g_GameSceneInstance, live) << "an empty game scene going away leaves the live one";
    first.reset();
    EXPECT_EQ(GameScene::m_g_GameSceneInstance, nullptr);
    engine::IntrusivePtr<engine::Scene> third = GameScene::scene(GameScene::GAME_SCENE_MODE_NORMAL, &m_arg);
    EXPECT_NE(gameSceneOf(third.get())->getPlayLayer(), nullptr) << "once it is gone a new one starts";
}

TEST_F(GameSceneTest, FailedPlayLayerIsNotAdded) {
    // The factory itself succeeds in being called but yields no layer, unlike the refused starts,
    // where the mode or argument is turned down.
    GameScene::SetPlayLayerFactory(GameScene::GAME_SCENE_MODE_NORMAL, [](void*) { return nullptr; });
    sceneRunner().runFirstScene(GameScene::scene(GameScene::GAME_SCENE_MODE_NORMAL, &m_arg));
    frames(120);
    GameScene* game = gameSceneOf(sceneRunner().getRunningScene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getPlayLayer(), nullptr);
    // Mode and argument were accepted, so the game scene counts as live even without a play layer
    // and would block a second one.
    EXPECT_EQ(GameScene::m_g_GameSceneInstance, game);
    EXPECT_EQ(m_titles, 0) << "such a scene never finishes by itself";
}

TEST_F(GameSceneTest, LeavesForTheTitleExactlyOnce) {
    TestPlayLayer* play = runGame();
    ASSERT_NE(play, nullptr);
    frames(30);
    EXPECT_EQ(m_titles, 0);

    play->finish();
    // One step is enough for the game scene to notice the finished play layer and ask for the
    // title scene.
    frames(1);
    EXPECT_EQ(m_titles, 1);
    ASSERT_NE(GameScene::m_g_GameSceneInstance, nullptr) << "alive while it fades out";
    EXPECT_TRUE(GameScene::m_g_GameSceneInstance->isLeaving());

    // The fade takes 0.6 s; the game scene's handler keeps running through it.
    bool sawFade = false;
    // During the fade the transition itself is the running scene, so the cast finds it; afterwards
    // the cast gives null. Looking before stepping also catches the first state, and 60 frames
    // cover the fade's 36.
    for (int i = 0; i < 60; ++i) {
        if (auto* fade = dynamic_cast<engine::SceneTransition*>(sceneRunner().getRunningScene())) {
            sawFade = true;
            EXPECT_FLOAT_EQ(fade->getDuration(), 0.6f);
            EXPECT_EQ(fade->getFadeColor(), engine::Color(0, 0, 0));
        }
        frames(1);
    }
    EXPECT_TRUE(sawFade);
    // The play layer stays finished during the fade, so without a once-only guard each of those
    // frames would ask for another title scene.
    EXPECT_EQ(m_titles, 1);
    EXPECT_EQ(m_announcements, 0);
    ASSERT_NE(sceneRunner().getRunningScene(), nullptr);
    EXPECT_EQ(sceneRunner().getRunningScene()->getTag(), kTitleTag);
    EXPECT_EQ(GameScene::m_g_GameSceneInstance, nullptr);
}

TEST_F(GameSceneTest, NextMatchRequestLeadsToTheAnnouncementAndIsCleared) {
    TestPlayLayer* play = runGame();
    ASSERT_NE(play, nullptr);
    // Set after the game has started, to show that the start neither reads nor clears it.
    CommonGlobal::getInstance()->m_next_match = 1;
    frames(10);
    EXPECT_EQ(CommonGlobal::getInstance()->m_next_match, 1) << "read only when the game ends";
    play->finish();
    frames(90);
    EXPECT_EQ(m_announcements, 1);
    EXPECT_EQ(m_titles, 0);
    // If it stayed set, the next finished game would lead to an announcement nobody asked for.
    EXPECT_EQ(CommonGlobal::getInstance()->m_next_match, 0);
    ASSERT_NE(sceneRunner().getRunningScene(), nullptr);
    EXPECT_EQ(sceneRunner().getRunningScene()->getTag(), kAnnounceTag);
}

TEST_F(GameSceneTest, NextMatchRequestWithoutAnnouncementGoesToTheTitle) {
    GameScene::SetLeaveScenes(
        [this] {
            ++m_titles;
            return markedScene(kTitleTag);
        },
        nullptr);
    TestPlayLayer* play = runGame();
    ASSERT_NE(play, nullptr);
    CommonGlobal::getInstance()->m_next_match = 1;
    play->finish();
    frames(90);
    EXPECT_EQ(m_titles, 1);
    // The request is used up even though no announcement scene was there to honour it; otherwise
    // it would carry over to a later game.
    EXPECT_EQ(CommonGlobal::getInstance()->m_next_match, 0);
}

TEST_F(GameSceneTest, EntryFinishedFollowsTheEntryTransition) {
    // A running scene is needed first, so that the game scene enters through a fade and not as the
    // first scene.
    sceneRunner().runFirstScene(markedScene(kTitleTag));
    frames(1);
    sceneRunner().replaceScene(
        engine::SceneTransition::fade(0.6f, GameScene::scene(GameScene::GAME_SCENE_MODE_NORMAL, &m_arg)));
    frames(2);
    GameScene* game = GameScene::m_g_GameSceneInstance;
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->isEntryFinished());
    // Together with the two frames above this makes 62, past the 36 that the fade needs.
    frames(60);
    EXPECT_TRUE(game->isEntryFinished());
}

TEST_F(GameSceneTest, BackKeyDuringPlayOnlyShowsTheExitAd) {
    int quits = 0;
    ExitAdDispatcher::getInstance()->SetInterface(new ExitAdInterface_Desktop([&quits] { ++quits; }));
    TestPlayLayer* play = runGame();
    ASSERT_NE(play, nullptr);
    engine::Scene* running = sceneRunner().getRunningScene();
    frames(5);
    const int stepsBefore = play->steps();

    sceneRunner().queueKey(engine::KeyCode::Back, true);
    sceneRunner().queueKey(engine::KeyCode::Back, false);
    frames(1);
    EXPECT_TRUE(ExitAdInterface_Desktop::IsShowing());
    frames(5);
    // The play layer counts one step a frame: one frame with the key press and five after it give
    // 6. A pause of even a single frame would lower the count.
    EXPECT_EQ(play->steps(), stepsBefore + 6) << "the game is not paused";
    EXPECT_TRUE(play->calls().empty()) << "nothing is asked of the play layer";
    EXPECT_FALSE(play->IsPauseGame());
    EXPECT_FALSE(sceneRunner().isPaused());
    EXPECT_EQ(sceneRunner().getRunningScene(), running) << "no scene change";
    EXPECT_FALSE(GameScene::m_g_GameSceneInstance->isLeaving());
    EXPECT_EQ(quits, 0);

    // Keys other than back change nothing at all.
    sceneRunner().queueKey(engine::KeyCode::Back, true);  // closes the question again
    frames(1);
    EXPECT_FALSE(ExitAdInterface_Desktop::IsShowing());
    // The question was closed above, so a key wrongly treated as back would open it again and show
    // up here.
    for (engine::KeyCode key : {engine::KeyCode::Menu, engine::KeyCode::Enter, engine::KeyCode::Space}) {
        sceneRunner().queueKey(key, true);
        frames(1);
        EXPECT_FALSE(ExitAdInterface_Desktop::IsShowing());
    }
    EXPECT_TRUE(play->calls().empty());
}

// The back key while a real game is paused: the exit ad shows, the pause menu
// stays open and the game stays where it was paused.
TEST_F(GameSceneTest, BackKeyWhilePausedOnlyShowsTheExitAd) {
    engine::HeadlessRunner::_tSettings settings;
    settings.resourceRoot = TREELINE_ASSET_DIR;
    // The built-in play layer needs real resources, so this test brings its own runner and steps
    // through it instead of through frames.
    engine::HeadlessRunner runner(settings);
    GameScene::SetPlayLayerFactory(GameScene::GAME_SCENE_MODE_NORMAL, nullptr);   // the built-in play layer
    ExitAdDispatcher::getInstance()->SetInterface(new ExitAdInterface_Desktop([] {}));
    sceneRunner().runFirstScene(GameScene::scene(GameScene::GAME_SCENE_MODE_NORMAL, &m_arg));
    runner.runFrames(90);
    GameScene* game = GameScene::m_g_GameSceneInstance;
    ASSERT_NE(game, nullptr);
    auto* play = dynamic_cast<PlayLayer*>(game->getPlayLayer());
    ASSERT_NE(play, nullptr);
    play->pauseGame();
    runner.runFrames(1);
    ASSERT_TRUE(play->IsPauseGame());
    const int pausedState = play->getState();
    engine::Scene* running = sceneRunner().getRunningScene();

    runner.pressKey(engine::KeyCode::Back);
    runner.runFrames(1);
    EXPECT_TRUE(ExitAdInterface_Desktop::IsShowing()) << "the back key is honoured while paused";
    runner.runFrames(30);
    EXPECT_TRUE(play->IsPauseGame()) << "the pause menu stays open";
    EXPECT_EQ(play->getState(), pausedState);
    // The play layer's own node is paused and yet the key was answered, so the handling of the
    // back key must not depend on anything that this pause stops.
    EXPECT_TRUE(play->isPaused());
    EXPECT_FALSE(game->isLeaving());
    EXPECT_EQ(sceneRunner().getRunningScene(), running);
    // Drops the scene while the local runner still exists; TearDown's reset would come only after
    // the runner is destroyed.
    sceneRunner().reset();
}

}  // namespace
