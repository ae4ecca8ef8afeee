#include "PlayReplayer.h"

#include "GameScene.h"
#include "MachinePlayLayer.h"
#include "PlayRecorder.h"
#include "PlaySeed.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/scene/SceneRunner.h"

using namespace engine;

namespace {

constexpr float kCountdownFrameTime = 1.0f / 60.0f;
constexpr int kMaxCountdownFrames = 60 * 30;
constexpr int kWholeCountdownFrames = 3;
const Vec2 kOffButtons(2.0f, 2.0f);  // design units: a point on none of the play's buttons

// The middle of a play button, in design units; kOffButtons when the layer has no such node.
Vec2 PointOf(MachinePlayLayer& layer, PlayRecord::EventKind kind) {
    const PlayMachine::_tTags& tags = layer.machine().tags();
    int tag = -1;
    switch (kind) {
        case PlayRecord::kPressGrow:
            tag = tags.growButton;
            break;
        case PlayRecord::kPressMenu:
            tag = tags.menuButton;
            break;
        case PlayRecord::kPressContinueYes:
            tag = tags.continueYes;
            break;
        case PlayRecord::kPressContinueNo:
            tag = tags.continueNo;
            break;
        default:
            return kOffButtons;
    }
    Node* button = layer.machine().node(tag);
    if (!button) return kOffButtons;
    const Rect box = button->getBoundingBox();
    return layer.convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
}

}  // namespace

PlayReplayer::PlayReplayer(const std::string& resourceDir) {
    HeadlessRunner::_tSettings settings;
    settings.resourceRoot = resourceDir;
    settings.frameTime = kCountdownFrameTime;
    // Nothing reads the draw list, so none is built: a frame only plays.
    m_runner = std::make_unique<HeadlessRunner>(settings);
    // Every replay builds the same screens: their atlases are read once.
    SpriteFrameStore::shared().keepParsedAtlases(true);
}

PlayReplayer::~PlayReplayer() {
    endGame();
    SpriteFrameStore::shared().keepParsedAtlases(false);
    m_runner.reset();
}

void PlayReplayer::endGame() {
    SceneRunner& scenes = SceneRunner::shared();
    if (!scenes.getRunningScene()) return;
    scenes.replaceScene(Scene::create());
    scenes.runFrame(0.0f);
}

PlayReplayer::_tResult PlayReplayer::replay(const PlayRecord& record) {
    _tResult result;
    if (record.mode > GameScene::GAME_SCENE_MODE_LV99) {
        result.failure = "unsupported mode";
        return result;
    }
    // A record made in memory (never parsed) may be longer than any record can be: a replay's
    // time stays bounded.
    if (record.FrameCount() > PlayRecord::kMaxFrames || record.events.size() > PlayRecord::kMaxEvents) {
        result.failure = "over the caps";
        return result;
    }
    endGame();
    // What the headless services record of the game before (a worker replays without end).
    m_runner->audio().clearRecord();
    m_runner->textures().clearRecord();
    SceneRunner& scenes = SceneRunner::shared();
    PlaySeed::SetNextGameSeed(record.seed);
    int arg = record.startLevel;
    IntrusivePtr<Scene> scene = GameScene::scene(static_cast<GameScene::GameSceneMode>(record.mode), &arg);
    PlaySeed::ClearNextGameSeed();
    auto* layer = dynamic_cast<MachinePlayLayer*>(GameScene::RunningPlayLayer());
    if (!scene || !layer) {
        result.failure = "no game";
        return result;
    }
    // Nothing of a replay is drawn or heard, and it ends at the final score.
    layer->machine().setUnseen(!m_asPlayed);
    scenes.runFirstScene(scene);
    // A whole engine frame, or (without a touch in it) only what plays: the scene's actions,
    // then the play's own step. A transition starts only in a whole frame (with the scene
    // change it shows).
    bool inTransition = scenes.isInTransition();
    auto runOne = [&](float dt, bool whole) {
        if (whole || m_asPlayed || inTransition || scenes.isPaused() || scenes.isSceneChangePending()) {
            scenes.runFrame(dt);
            inTransition = scenes.isInTransition();
        } else {
            scenes.runActions(dt);
            if (layer->isRunning() && !layer->isPaused()) layer->updateGame(dt);
        }
    };
    // The first game's scene stays until the next replay (or the end) replaces it. The first
    // frames are whole: the overlays build their screens in their first steps.
    for (int i = 0; i < kMaxCountdownFrames && !layer->recorder().isStarted(); ++i)
        runOne(kCountdownFrameTime, i < kWholeCountdownFrames);
    if (!layer->recorder().isStarted()) {
        result.failure = "no start";
        return result;
    }

    // Frames until the record ends or the game's score is final (nothing after it counts: a
    // press there could only start another game).
    size_t next = 0;
    const std::vector<PlayRecord::_tEvent>& events = record.events;
    const PlayRecorder& replayed = layer->recorder();
    const PlayMachine& machine = layer->machine();
    uint32_t frame = 0;
    Vec2 held = kOffButtons;
    for (const PlayRecord::_tRun& run : record.runs) {
        for (uint32_t i = 0; i < run.count && !replayed.isFinished(); ++i, ++frame) {
            const bool touched = next < events.size() && events[next].frame == frame;
            for (; next < events.size() && events[next].frame == frame; ++next) {
                if (events[next].kind == PlayRecord::kRelease) {
                    m_runner->touchEnded(held);
                } else {
                    held = PointOf(*layer, events[next].kind);
                    m_runner->touchBegan(held);
                }
            }
            runOne(run.dt, touched);
            if (m_observer) {
                _tFrame f;
                f.frame = frame;
                f.state = machine.state();
                f.score = machine.score();
                f.stickLength = machine.stickLength();
                f.timer = machine.timer();
                f.playerX = machine.playerPos().x;
                // Past the last tree there is none to ask about.
                f.target = f.score < layer->courseLength() && layer->targetSpan(f.targetX, f.targetWidth);
                f.continueCountdown = machine.continueCountdown();
                m_observer(f);
            }
        }
    }
    result.ok = true;
    result.frames = frame;
    result.finished = replayed.isFinished();
    result.score = result.finished ? replayed.score() : machine.score();
    return result;
}
