/*
 * Plays one game of stick crossing: a held touch grows the stick, letting go tips it over, and its
 * length decides whether the player crosses or falls. updateGame acts on m_state in every frame;
 * touches and the pause, clear and retry calls mostly just change that number. m_score is both the
 * score and the index of the tree being aimed at, so m_score - 1 is the last tree reached. init
 * loads atlases and shared actions once, while initLocal builds nodes and course, and runs again
 * on retry. Variants override the virtual methods for course, background, records and continue
 * counts.
 */
#include "PlayLayer.h"

#include <cstdio>

#include "ClearLayer.h"
#include "DB_Ranking.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "GameScene.h"
#include "MovieRewardDispatcher.h"
#include "PauseLayer.h"
#include "PlayLayerUtil.h"
#include "PlayModeInfo.h"
#include "ResultLayer.h"
#include "StickRule.h"
#include "engine/animation/Appearance.h"
#include "engine/animation/Easing.h"
#include "engine/animation/FrameAnimation.h"
#include "engine/animation/Motion.h"
#include "engine/animation/Timing.h"
#include "engine/base/Random.h"
#include "engine/input/InputListener.h"
#include "engine/input/InputRouter.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"

using namespace engine;
using PlayLayerUtil::LayoutY;

namespace {

const char* const kCommonAtlas = "Image/common/common1@2x.plist";
const char* const kGameAtlas1 = "Image/game/game1@2x.plist";
const char* const kGameAtlas2 = "Image/game/game2@2x.plist";
const char* const kScoreFont = "Image/font/score.fnt";

// The not-loaded text is shown when no video is ready at the tap on Yes, the not-finished text
// when the video closed without a reward.
const char* const kVideoErrorTitle = "動画再生エラー";
const char* const kVideoNotLoaded =
    "通信に失敗した為、動画を再生できませんでした。通信環境の良い場所での動画再生をお願い致します。";
const char* const kVideoNotFinished = "動画の再生が正常に完了しませんでした。時間を置いてから、お試し下さい。";

// Lets the squirrel's endless bob be stopped by itself, while the sequence that started it keeps
// running.
constexpr int kBobActionTag = 100;

IntrusivePtr<Sprite> FrameSprite(const std::string& frame) { return Sprite::fromFrameName(frame); }

// Adds a sprite of a frame with tag and z, or nothing when the frame is missing.
Sprite* AddSprite(Node* parent, const std::string& frame, int tag, float x, float y) {
    IntrusivePtr<Sprite> sprite = FrameSprite(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(x, y);
    // The tag doubles as the draw order, so renumbering a TAG_ constant also changes what covers
    // what.
    parent->addChild(sprite, tag, tag);
    return sprite.get();
}

// An empty pointer counts as not done. The walk, shift and climb checks in updateGame do the
// opposite and take an empty action as finished, so they don't use this helper.
bool IsDone(const IntrusivePtr<Action>& action) { return action && action->isDone(); }

}  // namespace

PlayLayer::~PlayLayer() {
    m_walkAnim.reset();
    m_powerAnim.reset();
    m_climbingAnim.reset();
    m_kickAnim.reset();
    m_standAnim.reset();
    m_startAction.reset();
    m_tiltAction.reset();
    m_dropAction.reset();
    m_walkAction.reset();
    m_shiftAction.reset();
    m_climbAction.reset();
    // Children go before the atlases, so no sprite of this layer still shows a frame when its
    // atlas is dropped.
    removeAllChildren(true);
    PlayLayerUtil::RemoveAtlas(kGameAtlas1);
    PlayLayerUtil::RemoveAtlas(kGameAtlas2);
    // Inside a destructor a virtual call stops at this class, so this drops the normal background
    // atlas even for a variant. A variant that loads another atlas has to release it in its own
    // destructor.
    releaseTextureAtlas();
}

bool PlayLayer::init() {
    if (!ColorLayer::init(Color(0, 0, 0, 255))) return false;

    schedule([this](float dt) { updateGame(dt); }, "updateGame");
    IntrusivePtr<TouchListener> listener = TouchListener::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, InputEvent*) { onTouchesBegan(touches); };
    listener->onTouchesEnded = [this](const std::vector<Touch*>&, InputEvent*) { onTouchesEnded(); };
    // A cancelled touch counts as a release. Otherwise a stick that was growing when the system
    // took the touch away would go on growing with no finger down.
    listener->onTouchesCancelled = [this](const std::vector<Touch*>&, InputEvent*) { onTouchesEnded(); };
    SceneRunner::shared().inputRouter().attach(listener, this);

    // The atlases have to be in before the animations below and initLocal, because both look
    // frames up by name. loadTextureAtlas reaches the variant's version here, as the object is
    // fully built by the time init runs.
    PlayLayerUtil::AddAtlas(kCommonAtlas);
    PlayLayerUtil::AddAtlas(kGameAtlas1);
    PlayLayerUtil::AddAtlas(kGameAtlas2);
    loadTextureAtlas();

    for (const char* sound : {"Sound/gameover.wav", "Sound/walk.wav", "Sound/tilt2.wav", "Sound/fall.wav",
                              "Sound/kick.wav", "Sound/next.wav", "Sound/clear.wav", "Sound/stick_loop.wav",
                              "Sound/hit.wav", "Sound/continue.mp3", "Sound/update_score_2.mp3"})
        PlayLayerUtil::PreloadEffect(sound);

    // These animations and actions are made once and kept as members, because a retry goes through
    // initLocal and not through init.
    m_walkAnim = PlayLayerUtil::Forever("walk%d.png", 4, 0.05f);
    m_powerAnim = PlayLayerUtil::Forever("power%d.png", 2, 0.1f);
    m_climbingAnim = PlayLayerUtil::Forever("climbing%d.png", 4, 0.05f);
    m_kickAnim = PlayLayerUtil::FrameAnimation("kick%d.png", 4, 0.08f);
    if (SpriteFrame* stand = SpriteFrameStore::shared().find("player.png")) {
        m_standAnim = PlayFrames::create(FrameAnimation::create({IntrusivePtr<SpriteFrame>(stand)}, 0.1f));
    }
    // The sign starts at scale 0.1 (set in initLocal), so growing by a factor of 10 brings it to
    // 0.1 * 10 = 1.0. With the 0.2 s wait and 0.3 s fade the whole sequence lasts 0.9 s, and step
    // 7 waits for its end.
    m_startAction = Sequence::create({Eased::inOut(Scale::byFactor(0.4f, 10.0f), 3.0f),
                                      Wait::create(0.2f), Fade::toTransparent(0.3f)});
    // From upright (0) the stick tips to 90 degrees and lies flat as the bridge; after a miss
    // m_dropAction carries it on to 180, hanging straight down. Step 15 polls m_tiltAction, so it
    // must stay a member.
    m_tiltAction = Eased::in(Rotate::toAngle(0.7f, 90.0f), 4.0f);
    m_dropAction = Rotate::toAngle(0.2f, 180.0f);

    initLocal();
    return true;
}

// --- BasePlayLayer ---------------------------------------------------------------

GameScene::GameSceneMode PlayLayer::GetMode() { return GameScene::GAME_SCENE_MODE_NORMAL; }

DataPlayerManager::DataKind PlayLayer::GetDataKind() { return DataPlayerManager::DATA_KIND_NORMAL; }

DataRankingManager::Kind PlayLayer::GetRankingKind() { return DataRankingManager::KIND_NORMAL; }

// Carries on after the clear screen. Step 26 then records the score and slides the result in while
// the clear layer waits 0.3 s, fades and removes itself; a retry builds a new one.
void PlayLayer::ReturnFromClear() {
    setGameChildrenPaused(false);
    if (Node* clear = getChildByTag(TAG_CLEAR_LAYER)) {
        clear->runAction(Sequence::create({Wait::create(0.3f), Fade::toTransparent(0.5f), RemoveFromParent::create()}));
    }
    m_state = 26;
}

void PlayLayer::ResumeGame(bool retrying) {
    // With retrying set, m_state is left alone: the caller has to set the next step itself, as
    // RetryGame does. Otherwise the game would stay in the idle pause step.
    if (!retrying) {
        PlayLayerUtil::ResumeAllEffects();
        m_state = m_savedState;
    } else {
        PlayLayerUtil::StopAllEffects();
    }
    setGameChildrenPaused(false);
    if (Node* pause = getChildByTag(TAG_PAUSE_LAYER)) pause->setVisible(false);
}

void PlayLayer::ReturnTitle() {
    setGameChildrenPaused(false);
    PlayLayerUtil::StopAllEffects();
    // Step 46 stops the music in the next update and then rests in 47, which has no case, so the
    // game stands still from there on.
    m_state = 46;
}

// Asks for a new game. The rebuild itself is left to step 48 in updateGame, so no child node is
// deleted inside this call. ResumeGame comes first because pauseGame paused the layer too, and
// step 48 needs its updates running. The delay is the wait before the start sign appears.
void PlayLayer::RetryGame(float delay) {
    ResumeGame(true);
    m_state = 48;
    m_startDelay = delay;
}

// --- What the variants change ----------------------------------------------------

int PlayLayer::getContinueCnt(bool first) {
    // Mode 0 is fixed here instead of asking GetMode(), so a variant that doesn't override one of
    // these getters gets the normal game's value. HardPlayLayer overrides them all.
    const PlayModeInfo* info = PlayModeInfo::ForMode(0);
    return first ? info->continueFirst : info->continueNext;
}

const char* PlayLayer::getBgImgName() { return PlayModeInfo::ForMode(0)->bgImg; }

const char* PlayLayer::getBgSkyImgName() { return PlayModeInfo::ForMode(0)->bgSkyImg; }

float PlayLayer::getBgImgPosY() { return PlayModeInfo::ForMode(0)->bgImgPosY; }

float PlayLayer::getBgSkyImgPosY() { return PlayModeInfo::ForMode(0)->bgSkyImgPosY; }

void PlayLayer::releaseTextureAtlas() { PlayLayerUtil::RemoveAtlas(PlayModeInfo::ForMode(0)->bgAtlas); }

void PlayLayer::loadTextureAtlas() { PlayLayerUtil::AddAtlas(PlayModeInfo::ForMode(0)->bgAtlas); }

void PlayLayer::createGameData() {
    fillCourse(CourseTables::Normal());
    setTargetNext();
}

void PlayLayer::fillCourse(const CourseTables::Rows& rows) { m_course.fill(rows, Random::shared()); }

// --- Course and screen -----------------------------------------------------------

std::string PlayLayer::getTreeFrameName(int kind) {
    if (kind == TREE_KIND_END) return "tree_end.png";
    char name[32];
    // Kinds count from 0 but files from 1: kind 0 gives tree01.png and kind 9 gives tree10.png.
    // tree00.png is the starting tree, which initLocal places by itself and which isn't part of
    // the course.
    std::snprintf(name, sizeof name, "tree%02d.png", kind + 1);
    return name;
}

float PlayLayer::getTreeWidth(int kind) {
    SpriteFrame* frame = SpriteFrameStore::shared().find(getTreeFrameName(kind));
    // A missing frame gives width 0. Step 19 falls back on this when the target tree has no node.
    return frame ? frame->getOriginalSize().width : 0.0f;
}

// Puts the whole game back to its beginning: fields first, then nodes, then the course. It assumes
// the layer has no children yet; step 48 clears them before calling it again, or every node would
// exist twice under the same tag.
void PlayLayer::initLocal() {
    loadData();

    m_score = 0;
    m_newRecord = false;
    m_stickLength = 0.0f;
    m_prevStickLength = 0.0f;
    m_touchHeld = false;
    m_resumed = false;
    m_startDelay = 0.0f;
    m_state = 0;
    m_savedState = 0;
    m_timer = 0.0f;
    m_playerPos = Vec2(StickRule::kPlayerX, StickRule::kPlayerY);
    // Sets the count for the first continue offer. Each crossed tree is reported through crossed()
    // in step 21, and step 25 passes in the count for the offer after that.
    m_continue.start(getContinueCnt(true));
    // Frees all tree tags of the last game; the tree sprites themselves are made afresh below.
    m_pool.reset();
    m_walkAction.reset();
    m_shiftAction.reset();
    m_climbAction.reset();

    const Size win = PlayLayerUtil::WinSize();
    const float H = win.height, W = win.width;

    m_playerNode = AddSprite(this, "player.png", TAG_PLAYER, m_playerPos.x, LayoutY(m_playerPos.y));
    if (Sprite* fall = AddSprite(this, "fall.png", TAG_FALL_PLAYER, m_playerPos.x, LayoutY(m_playerPos.y)))
        fall->setVisible(false);
    AddSprite(this, "btn_nobasu.png", TAG_GROW_BUTTON, 167.0f, LayoutY(50.5f));
    if (Sprite* on = AddSprite(this, "btn_nobasu_on.png", TAG_GROW_BUTTON_ON, 167.0f, LayoutY(50.5f)))
        on->setVisible(false);
    AddSprite(this, "btn_menu_game.png", TAG_MENU_BUTTON, 294.0f, LayoutY(H + 72.0f - 174.0f));
    AddSprite(this, "btn_menu_game_rope.png", TAG_MENU_ROPE, 295.0f, LayoutY(H + 72.0f - 142.5f));
    const float bgY = LayoutY(640.0f - getBgImgPosY()), skyY = LayoutY(640.0f - getBgSkyImgPosY());
    // Ground and sky each get two copies side by side, one screen width apart, so that ScrollBg
    // can move them without a gap. With a width of 320 they start at x 160 and 480.
    const struct {
        int tag;
        const char* frame;
        float x, y;
    } backgrounds[] = {{TAG_BG_0, getBgImgName(), W * 0.5f, bgY},
                       {TAG_BG_1, getBgImgName(), W * 1.5f, bgY},
                       {TAG_BG_SKY_0, getBgSkyImgName(), W * 0.5f, skyY},
                       {TAG_BG_SKY_1, getBgSkyImgName(), W * 1.5f, skyY}};
    for (const auto& bg : backgrounds)
        if (Sprite* s = AddSprite(this, bg.frame, bg.tag, bg.x, bg.y)) s->setScale(1.25f);
    AddSprite(this, "footer.png", TAG_FOOTER, 160.0f, LayoutY(34.0f));
    AddSprite(this, "game_header.png", TAG_HEADER, 160.0f, LayoutY(H + 72.0f - 112.5f));
    AddSprite(this, "header_boaed.png", TAG_HEADER_BOARD, 160.0f, LayoutY(H + 72.0f - 160.5f));
    AddSprite(this, "tree00.png", TAG_START_TREE, -2.0f, LayoutY(173.0f));
    for (int tag : {TAG_STICK, TAG_LAST_STICK}) {
        if (Sprite* stick = AddSprite(this, "stick.png", tag, StickRule::kBaseX, LayoutY(StickRule::kBaseY))) {
            (tag == TAG_STICK ? m_stickNode : m_lastStickNode) = stick;
            // The anchor at the middle of the foot makes the stick grow upwards from its base and
            // turn around that point when it tips.
            stick->setAnchorPoint(Vec2(0.5f, 0.0f));
            stick->setVisible(false);
            if (tag == TAG_STICK) {
                // Taken while the sprite still shows the whole picture. updateStick later cuts the
                // height down to the current length, so reading the rect after that would give a
                // shortened stick.
                m_stickRect = stick->getTextureRect();
                m_longestStick = m_stickRect.size.height;
            }
        }
    }
    if (Sprite* start = AddSprite(this, "start.png", TAG_START_SIGN, 160.0f, LayoutY(298.0f))) {
        start->setScale(0.1f);
        start->setVisible(false);
    }
    if (IntrusivePtr<BitmapText> label = BitmapText::create("0", kScoreFont)) {
        label->setScale(0.53333336f);
        label->setColor(Color(0, 0, 0));
        label->setPosition(147.0f, LayoutY(H + 72.0f - 170.5f));
        addChild(label, TAG_SCORE_LABEL, TAG_SCORE_LABEL);
    }
    // Makes all tree sprites up front and hides them; setTargetNext later borrows one by tag. They
    // share z 5 instead of using the tag as AddSprite does, so pool slots don't affect the draw
    // order. If a kind's frame is missing, that kind gets no sprites and treeOfEntry returns null
    // for it.
    for (int kind = 0; kind < TreePool::kKinds; ++kind) {
        const std::string frame = getTreeFrameName(kind);
        for (int n = 0; n < TreePool::kPerKind; ++n) {
            IntrusivePtr<Sprite> tree = FrameSprite(frame);
            if (!tree) break;
            tree->setPosition(0.0f, LayoutY(640.0f));
            tree->setVisible(false);
            addChild(tree, 5, TreePool::tagOf(kind, n));
        }
    }

    // Must come after the tree sprites, because setTargetNext looks up the first tree by its tag
    // and shows it.
    createGameData();

    if (IntrusivePtr<PauseLayer> pause = engine::create<PauseLayer>()) {
        pause->setPosition(0.0f, 0.0f);
        pause->setVisible(false);
        addChild(pause, TAG_PAUSE_LAYER, TAG_PAUSE_LAYER);
    }
    if (IntrusivePtr<ClearLayer> clear = engine::create<ClearLayer>()) {
        // Lets the fade in ReturnFromClear reach the layer's children and not just the layer
        // itself.
        clear->setCascadeOpacityEnabled(true);
        clear->setPosition(0.0f, H);
        clear->setVisible(false);
        addChild(clear, TAG_CLEAR_LAYER, TAG_CLEAR_LAYER);
    }
}

void PlayLayer::setTargetData(unsigned int index, PlayLayerTreeKind kind, float x) {
    m_course.setTargetData(index, kind, x);
}

unsigned int PlayLayer::getTargetTag(PlayLayerTreeKind kind) { return m_pool.getTargetTag(kind); }

void PlayLayer::releaseTargetTag(int tag) { m_pool.releaseTargetTag(tag); }

int PlayLayer::getTargetTagIndex(int tag) { return TreePool::getTargetTagIndex(tag); }

// Finds the sprite of a course entry, or null when the index is out of range or the entry holds no
// tag (0 or kNoTag). An entry keeps its number after the tag is released, so ask for recent
// entries: an older one's tag may already belong to another tree.
Node* PlayLayer::treeOfEntry(int index) const {
    if (index < 0 || index >= PlayCourse::kTreeCount) return nullptr;
    unsigned int tag = m_course.entry(index).tag;
    if (tag == 0 || tag == TreePool::kNoTag) return nullptr;
    return getChildByTag(static_cast<int>(tag));
}

// Brings out the tree at index m_score. The first tree goes straight to its place on the course;
// later ones start at the waiting position, and scrollX slides them in. Past the last index
// nothing happens.
void PlayLayer::setTargetNext() {
    const int i = m_score;
    if (i > PlayCourse::kTreeCount - 1) return;
    const PlayCourse::_tPlayCourseData& entry = m_course.entry(i);
    unsigned int tag = getTargetTag(static_cast<PlayLayerTreeKind>(entry.kind));
    m_course.setTag(i, tag);
    if (Node* tree = treeOfEntry(i)) {
        tree->setVisible(true);
        tree->setOpacity(255);
        if (i == 0) {
            tree->setPosition(entry.x, LayoutY(StickRule::kTreeY));
        } else {
            tree->setPosition(StickRule::waitingX(tree->getContentSize().width), LayoutY(StickRule::kTreeY));
        }
    }
    // The tree two back is released after the new one has been taken, so the new tree can't be
    // given the same sprite. At score 5, tree 5 is taken while 3 and 4 still hold theirs, so three
    // trees of one kind in a row need three sprites. Tree 3 stays visible, as scrollX still has to
    // slide it away.
    if (i >= 2) releaseTargetTag(static_cast<int>(m_course.entry(i - 2).tag));
}

void PlayLayer::loadData() {
    DataPlayer& record = DataPlayerManager::getInstance()->getData(GetDataKind());
    m_best.load(record.m_score, record.m_submitKey);
}

// Call this after setScore, which puts the game's score into m_best; step 26 keeps that order.
void PlayLayer::saveData() {
    DataPlayer& record = DataPlayerManager::getInstance()->getData(GetDataKind());
    m_best.store(record.m_score, record.m_submitKey);
    DataPlayerManager::getInstance()->Save(GetDataKind());
}

// --- Touches ---------------------------------------------------------------------

void PlayLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (IsPauseGame()) return;
    // Pausing is possible up to the end of the fall (step 25). pauseGame changes m_state to 38, so
    // the same touch can't go on to start the stick below.
    if (m_state <= 25) {
        for (Touch* touch : touches) {
            if (PlayLayerUtil::HitChild(this, TAG_MENU_BUTTON, touch)) {
                pauseGame();
                break;
            }
        }
    }
    if (m_state == 9 && !m_touchHeld) {
        // Set even when the touch misses the button, so further touches are ignored until
        // onTouchesEnded clears it. A finger put down before step 9 isn't remembered either:
        // growing needs a new touch.
        m_touchHeld = true;
        for (Touch* touch : touches) {
            if (PlayLayerUtil::HitChild(this, TAG_GROW_BUTTON, touch)) {
                m_state = 10;
                break;
            }
        }
    }
    if (m_state == 29 && !m_touchHeld) {
        m_touchHeld = true;
        for (Touch* touch : touches) {
            if (PlayLayerUtil::HitChild(this, TAG_CONTINUE_YES, touch)) {
                PlayLayerUtil::PlayEffect("Sound/hit.wav");
                m_state = 32;
                break;
            }
            if (PlayLayerUtil::HitChild(this, TAG_CONTINUE_NO, touch)) {
                PlayLayerUtil::PlayEffect("Sound/hit.wav");
                m_state = 30;
                break;
            }
        }
    }
}

void PlayLayer::onTouchesEnded() {
    m_touchHeld = false;
    if (m_state == 10 || m_state == 11) {
        // An invisible stick is faded in first (12); a visible one goes straight to the kick (14).
        // If the touch ends before updateGame has handled step 10, that step is skipped and the
        // stick keeps the length 0 set in step 8.
        m_state = m_invisibleStick ? 12 : 14;
        PlayLayerUtil::StopEffect(m_soundId);
        PlayLayerUtil::StopAllEffects();
    }
}

// --- The step machine ------------------------------------------------------------

bool PlayLayer::entryFinished() const {
    GameScene* scene = GameScene::m_g_GameSceneInstance;
    // Without a scene instance there is no entry to wait for, so the game may start.
    return scene == nullptr || scene->isEntryFinished();
}

Node* PlayLayer::heldChild(const IntrusivePtr<Node>& held, int tag) const {
    // Uses the kept pointer while the node is still a child of this layer, and otherwise searches
    // by tag. The parent check keeps a node removed by a retry from being used again.
    return held && held->getParent() == this ? held.get() : getChildByTag(tag);
}

// Runs the current step, and further ones in the same frame as long as a step sets goOn. Steps
// that wait for time, an action or a touch leave goOn false and are entered again in the next
// frame. A step that sets goOn must also change m_state, and a circle of such steps would never
// leave the loop.
void PlayLayer::updateGame(float dt) {
    Node* player = heldChild(m_playerNode, TAG_PLAYER);
    Sprite* stick = static_cast<Sprite*>(heldChild(m_stickNode, TAG_STICK));
    bool goOn = true;
    while (goOn) {
        goOn = false;
        switch (m_state) {
            case 0:
                if (entryFinished()) {
                    m_timer = 0.0f;
                    m_state = 1;
                    goOn = true;
                }
                break;
            case 1:
                m_timer += dt;
                if (m_timer > 0.5f) m_state = 4;
                break;
            case 4:
                m_timer = 0.0f;
                m_state = 5;
                goOn = true;
                break;
            case 5:
                m_timer += dt;
                if (m_timer > m_startDelay) m_state = 6;
                break;
            case 6:
                if (Node* start = getChildByTag(TAG_START_SIGN)) {
                    start->setVisible(true);
                    start->runAction(m_startAction);
                }
                m_state = 7;
                goOn = true;
                break;
            case 7: {
                Node* start = getChildByTag(TAG_START_SIGN);
                // The missing sign is tested first, because m_startAction isn't run without it and
                // the game would wait here forever.
                if (!start || IsDone(m_startAction)) {
                    if (start) start->removeFromParent(true);
                    PlayLayerUtil::PlayEffect("Sound/start.wav");
                    m_state = 8;
                }
                break;
            }
            case 8: {
                m_state = 9;
                // The stick just crossed becomes the last stick, with its length and position
                // kept. After a continue (m_resumed) the current stick is the one that failed, so
                // the last stick is left as it was.
                if (!m_resumed) m_prevStickLength = m_stickLength;
                m_stickLength = 0.0f;
                Vec2 remembered;
                if (stick) {
                    stick->stopAllActions();
                    remembered = stick->getPosition();
                    stick->setPosition(StickRule::kBaseX, LayoutY(StickRule::kBaseY));
                    stick->setVisible(false);
                    stick->setRotation(0.0f);
                }
                // At score 0 nothing has been crossed yet, so there is no last stick to show. The
                // 90 degrees match the end of the tilt.
                if (!m_resumed && m_score > 0) {
                    if (Node* last = getChildByTag(TAG_LAST_STICK)) {
                        last->stopAllActions();
                        last->setPosition(remembered);
                        last->setVisible(true);
                        last->setRotation(90.0f);
                    }
                }
                updateStick();
                if (!m_hiddenTarget) m_resumed = false;
                break;
            }
            case 9:
                break;
            case 10:
                m_soundId = PlayLayerUtil::PlayEffect("Sound/stick_loop.wav", true);
                m_timer = 0.0f;
                if (player) player->runAction(m_powerAnim);
                if (Node* b = getChildByTag(TAG_GROW_BUTTON)) b->setVisible(false);
                if (Node* b = getChildByTag(TAG_GROW_BUTTON_ON)) b->setVisible(true);
                if (m_invisibleStick && stick) stick->setVisible(false);
                // The target is hidden while the stick grows. Its opacity also goes to 0, so that
                // step 16 can fade it in from nothing.
                if (m_hiddenTarget) {
                    if (Node* tree = treeOfEntry(m_score)) {
                        tree->setVisible(false);
                        tree->setOpacity(0);
                    }
                }
                m_state = 11;
                goOn = true;
                break;
            case 11:
                // Runs once per frame until onTouchesEnded changes the step; nothing in here ends
                // the growth.
                m_stickLength = StickRule::grow(m_stickLength, dt, m_longestStick);
                updateStick();
                m_timer += dt;
                break;
            case 12:
                PlayLayerUtil::StopEffect(m_soundId);
                m_state = 13;
                m_timer = 0.0f;
                if (player) {
                    player->stopAllActions();
                    static_cast<Sprite*>(player)->setSpriteFrame("player.png");
                }
                // Reached with an invisible stick. Opacity 0 comes before setVisible, so the stick
                // fades in over the 0.5 s that step 13 waits, instead of appearing at once.
                if (stick) {
                    stick->setOpacity(0);
                    stick->setVisible(true);
                    stick->runAction(Fade::toOpaque(0.5f));
                }
                goOn = true;
                break;
            case 13:
                m_timer += dt;
                if (m_timer > 0.5f) m_state = 14;
                break;
            case 14:
                if (!m_invisibleStick) PlayLayerUtil::StopEffect(m_soundId);
                PlayLayerUtil::PlayEffect("Sound/kick.wav");
                m_state = 15;
                if (Node* b = getChildByTag(TAG_GROW_BUTTON_ON)) b->setVisible(false);
                if (Node* b = getChildByTag(TAG_GROW_BUTTON)) b->setVisible(true);
                // The same action object is run in every round, and step 15 asks isDone in this
                // same frame. So runAction has to start it afresh: an action still done from the
                // last round would end the tilt at once.
                if (stick) stick->runAction(m_tiltAction);
                if (player) {
                    if (!m_invisibleStick) player->stopAllActions();
                    player->runAction(m_kickAnim);
                }
                goOn = true;
                break;
            case 15:
                if (!stick || IsDone(m_tiltAction)) {
                    if (m_hiddenTarget) {
                        PlayLayerUtil::PlayEffect("Sound/tilt2.wav");
                        m_state = 16;
                    } else {
                        m_state = 18;
                    }
                }
                break;
            case 16:
                m_state = 17;
                if (Node* tree = treeOfEntry(m_score)) {
                    tree->setVisible(true);
                    tree->runAction(Fade::toOpaque(0.5f));
                }
                m_timer = 0.0f;
                goOn = true;
                break;
            case 17:
                m_timer += dt;
                if (m_timer >= 0.5f) m_state = 18;
                break;
            case 18:
                m_state = 19;
                m_soundId = PlayLayerUtil::PlayEffect("Sound/walk.wav", true);
                if (!m_hiddenTarget) PlayLayerUtil::PlayEffect("Sound/tilt2.wav");
                m_timer = 0.0f;
                // m_playerPos moves to the end of the walk at once, while the sprite needs
                // kWalkTime to get there. If the landing fails, step 24 starts the fall from this
                // point.
                m_playerPos = Vec2(StickRule::walkTargetX(m_stickLength), StickRule::kPlayerY);
                if (player) {
                    player->runAction(m_walkAnim);
                    m_walkAction = Move::toPoint(StickRule::kWalkTime, Vec2(m_playerPos.x, LayoutY(m_playerPos.y)));
                    player->runAction(m_walkAction);
                }
                goOn = true;
                break;
            case 19: {
                ScrollBg(-4.0f);
                m_timer += dt;
                if (m_timer > 0.15f) m_timer = 0.0f;
                // Stays in this step while the walk runs. Without a player sprite m_walkAction is
                // empty, and the landing is judged straight away.
                if (m_walkAction && !m_walkAction->isDone()) break;
                m_walkAction.reset();
                PlayLayerUtil::StopEffect(m_soundId);
                PlayLayerUtil::StopAllEffects();
                if (player) {
                    player->stopAllActions();
                    player->runAction(m_standAnim);
                }
                bool success = true;
                if (m_score <= PlayCourse::kTreeCount - 1) {
                    const PlayCourse::_tPlayCourseData& next = m_course.entry(m_score);
                    Node* tree = treeOfEntry(m_score);
                    // The landing compares the stick's tip with the course position and width of
                    // the target. The width comes from the sprite, or from the frame if the entry
                    // has no sprite.
                    float width = tree ? tree->getContentSize().width : getTreeWidth(next.kind);
                    success = StickRule::isLanding(StickRule::tip(m_stickLength), next.x, width);
                }
                m_state = success ? 20 : 24;
                goOn = true;
                break;
            }
            case 20:
                m_state = 21;
                goOn = true;
                break;
            case 21: {
                PlayLayerUtil::StopEffect(m_soundId);
                m_score += 1;
                m_continue.crossed();
                m_state = 22;
                if (auto* label = static_cast<BitmapText*>(getChildByTag(TAG_SCORE_LABEL))) {
                    label->setString(std::to_string(m_score));
                }
                // Has to follow the change to step 22, because clearGame replaces it with 39.
                // After the last tree the game thus skips step 22, where another tree would be set
                // up.
                if (m_score >= PlayCourse::kTreeCount) clearGame();
                break;
            }
            case 22:
                // m_best isn't updated until setScore runs at the end, so the squirrel appears for
                // each tree past the old best: with a best of 7 it comes at 8, at 9 and so on.
                if (m_best.best() < m_score) appearNewRecord();
                PlayLayerUtil::PlayEffect("Sound/next.wav");
                m_state = 23;
                m_timer = 0.0f;
                // setTargetNext gives the new tree its tag and waiting position; scrollX then
                // finds it by that tag and slides it in. Swapped, the new tree would stay at its
                // waiting position.
                setTargetNext();
                scrollX();
                goOn = true;
                break;
            case 23:
                m_timer += dt;
                if (!m_shiftAction || m_shiftAction->isDone()) {
                    m_shiftAction.reset();
                    // Asks for a video after each crossing, so that one may be ready if the next
                    // attempt ends in a fall.
                    MovieRewardDispatcher::getInstance()->Load();
                    m_state = 8;
                }
                break;
            case 24: {
                m_state = 25;
                // Step 25 follows in this same frame and adds dt, so the wait begins at -dt + dt =
                // 0 and not one frame late.
                m_timer = -dt;
                if (stick) stick->runAction(m_dropAction);
                if (player) player->setVisible(false);
                if (Node* fall = getChildByTag(TAG_FALL_PLAYER)) {
                    fall->stopAllActions();
                    fall->setPosition(m_playerPos.x, LayoutY(m_playerPos.y));
                    fall->setVisible(true);
                    fall->runAction(Sequence::create({Wait::create(0.2f), Move::byOffset(0.37f, Vec2(0, -270))}));
                }
                PlayLayerUtil::PlayEffect("Sound/fall.wav");
                goOn = true;
                break;
            }
            case 25:
                m_timer += dt;
                if (m_timer > 0.5f) {
                    // Asked once per fall, since both answers leave this step. The second argument
                    // is the tree count for the next offer.
                    if (m_continue.offer(MovieRewardDispatcher::getInstance()->IsLoaded(), getContinueCnt(false))) {
                        PlayLayerUtil::PlayEffect("Sound/continue.mp3");
                        m_state = 28;
                    } else {
                        m_state = 26;
                        PlayLayerUtil::PlayEffect("Sound/gameover.wav");
                    }
                }
                break;
            case 26:
                m_timer = 0.0f;
                // The order matters: setScore updates m_best, saveData writes it out, and
                // resultGame shows it together with m_newRecord.
                m_newRecord = setScore();
                saveData();
                resultGame();
                m_state = 27;
                goOn = true;
                break;
            case 27:
                m_timer += dt;
                break;
            case 28:
                m_state = 29;
                buildContinueOffer();
                break;
            case 29:
                break;
            case 30:
                m_state = 31;
                m_timer = 0.0f;
                for (int tag : {TAG_CONTINUE_PANEL, TAG_CONTINUE_SHADE, TAG_CONTINUE_YES, TAG_CONTINUE_NO})
                    if (Node* n = getChildByTag(tag)) n->runAction(Fade::toTransparent(0.1f));
                goOn = true;
                break;
            case 31:
                m_timer += dt;
                // A little longer than the 0.1 s fade, so the offer is gone before the result
                // comes in.
                if (m_timer > 0.15f) {
                    m_state = 26;
                    PlayLayerUtil::PlayEffect("Sound/gameover.wav");
                }
                break;
            case 32:
                m_timer = 0.0f;
                if (Node* yes = getChildByTag(TAG_CONTINUE_YES)) yes->setColor(Color(200, 50, 50));
                // Checked again here although step 25 already asked, because the player may have
                // waited a long time before tapping Yes. Without a video the offer ends as if No
                // had been tapped.
                if (!MovieRewardDispatcher::getInstance()->IsLoaded()) {
                    PlayLayerUtil::ShowMessage(kVideoErrorTitle, kVideoNotLoaded);
                    m_state = 30;
                } else {
                    m_state = 33;
                    MovieRewardDispatcher::getInstance()->Display();
                    goOn = true;
                }
                break;
            case 33:
                m_timer += dt;
                if (MovieRewardDispatcher::getInstance()->IsClose()) {
                    // The reward is looked at after the video has closed. Closing without one
                    // leads to the same ending as No.
                    if (MovieRewardDispatcher::getInstance()->IsReward()) {
                        m_state = 36;
                    } else {
                        PlayLayerUtil::ShowMessage(kVideoErrorTitle, kVideoNotFinished);
                        m_state = 30;
                    }
                }
                break;
            case 36:
                MovieRewardDispatcher::getInstance()->Load();
                m_state = 37;
                m_timer = 0.0f;
                m_soundId = PlayLayerUtil::PlayEffect("Sound/walk.wav", true);
                if (stick) stick->setVisible(false);
                // m_score and the course are left alone, so the player tries for the same tree
                // again. The sprite climbs from height 20 to 168 in 1.2 s, and step 37 then puts
                // it on this standing position.
                m_playerPos = Vec2(StickRule::kPlayerX, StickRule::kPlayerY);
                if (player) {
                    player->stopAllActions();
                    player->setPosition(18.0f, LayoutY(20.0f));
                    player->runAction(m_climbingAnim);
                    m_climbAction = Move::toPoint(1.2f, Vec2(18.0f, LayoutY(168.0f)));
                    player->runAction(m_climbAction);
                    player->setVisible(true);
                }
                hideContinueOffer();
                goOn = true;
                break;
            case 37:
                m_timer += dt;
                if (!m_climbAction || m_climbAction->isDone()) {
                    m_climbAction.reset();
                    PlayLayerUtil::StopAllEffects();
                    if (player) {
                        static_cast<Sprite*>(player)->setSpriteFrame("player.png");
                        player->stopAllActions();
                        player->setPosition(m_playerPos.x, LayoutY(m_playerPos.y));
                    }
                    // Tells step 8 that no new tree was reached, so the failed stick doesn't
                    // replace the last one.
                    m_resumed = true;
                    m_state = 8;
                }
                break;
            case 46:
                PlayLayerUtil::StopMusic();
                m_state = 47;
                break;
            case 48: {
                removeAllChildren(true);
                // initLocal sets m_startDelay to 0, so the delay given to RetryGame is carried
                // over it and used by step 5.
                float delay = m_startDelay;
                initLocal();
                m_startDelay = delay;
                break;
            }
            default:
                break;
        }
        // Nodes may have been rebuilt (retry): look them up again when going on.
        if (goOn) {
            player = heldChild(m_playerNode, TAG_PLAYER);
            stick = static_cast<Sprite*>(heldChild(m_stickNode, TAG_STICK));
        }
    }
}

void PlayLayer::buildContinueOffer() {
    // hideContinueOffer and the fade after No leave the old nodes in place, so they are removed
    // here. Otherwise a second offer would put two nodes under each tag, and getChildByTag could
    // return the hidden one.
    for (int tag : {TAG_CONTINUE_SHADE, TAG_CONTINUE_PANEL, TAG_CONTINUE_YES, TAG_CONTINUE_NO})
        removeChildByTag(tag, true);
    if (IntrusivePtr<ColorLayer> shade = ColorLayer::create(Color(0, 0, 0, 0))) {
        addChild(shade, TAG_CONTINUE_SHADE, TAG_CONTINUE_SHADE);
        shade->runAction(Fade::toOpacity(0.1f, 200));
    }
    const struct {
        int tag;
        const char* frame;
        float scale;
        float x, y;
    } parts[] = {{TAG_CONTINUE_PANEL, "bg_reward_ad_1.png", 1.25f, 160.0f, 295.0f},
                 {TAG_CONTINUE_YES, "btn_reward_ad_yes.png", 1.0f, 100.0f, 247.0f},
                 {TAG_CONTINUE_NO, "btn_reward_ad_no.png", 1.0f, 220.0f, 247.0f}};
    // The panel and both buttons start at scale 0 on one point (160, 300) and spread out to their
    // own places in 0.1 s.
    for (const auto& part : parts) {
        if (Sprite* s = AddSprite(this, part.frame, part.tag, 160.0f, LayoutY(300.0f))) {
            s->setScale(0.0f);
            s->runAction(Parallel::create(
                {Scale::toFactor(0.1f, part.scale), Move::toPoint(0.1f, Vec2(part.x, LayoutY(part.y)))}));
        }
    }
}

void PlayLayer::hideContinueOffer() {
    for (int tag : {TAG_CONTINUE_PANEL, TAG_CONTINUE_SHADE, TAG_CONTINUE_YES, TAG_CONTINUE_NO})
        if (Node* n = getChildByTag(tag)) n->setVisible(false);
}

void PlayLayer::updateStick() {
    for (int tag : {TAG_STICK, TAG_LAST_STICK}) {
        auto* s = static_cast<Sprite*>(heldChild(tag == TAG_STICK ? m_stickNode : m_lastStickNode, tag));
        if (!s) continue;
        // The stick isn't stretched: each time the full rect is copied and just its height is
        // changed, so a length of 40 shows 40 units of the picture. Starting from the saved rect
        // keeps origin and width intact.
        Rect rect = m_stickRect;
        rect.size.height = tag == TAG_STICK ? m_stickLength : m_prevStickLength;
        s->setTextureRect(rect);
        if (tag == TAG_STICK && !m_invisibleStick) s->setVisible(true);
    }
}

void PlayLayer::ScrollBg(float dx) {
    Node* bg = getChildByTag(TAG_BG_0);
    if (!bg) return;
    // Fractions are cut off, so a step of -4.0 moves 4 units while -0.5 would move nothing. The
    // step applies per call and isn't scaled by the frame time.
    const int n = static_cast<int>(dx);
    float c = bg->getPositionX() + static_cast<float>(n);
    // Wraps by one picture width of 320. Moving left, a copy at -158 goes to -162, which is past
    // -160, and so jumps to 158.
    if (c >= 480.0f) {
        c -= 320.0f;
    } else if (c <= -160.0f) {
        c += 320.0f;
    }
    for (int tag : {TAG_BG_0, TAG_BG_SKY_0})
        if (Node* s = getChildByTag(tag)) s->setPositionX(c);
    for (int tag : {TAG_BG_1, TAG_BG_SKY_1})
        if (Node* s = getChildByTag(tag)) s->setPositionX(c + 319.0f);
}

// Shifts the scene after a crossing, when m_score has already gone up. The tree just reached is
// therefore m_score - 1, the one left behind is m_score - 2, and the new target is m_score. All
// moves take 0.2 s.
void PlayLayer::scrollX() {
    m_playerPos = Vec2(StickRule::kPlayerX, StickRule::kPlayerY);
    if (Node* player = getChildByTag(TAG_PLAYER))
        player->runAction(Move::toPoint(0.2f, Vec2(m_playerPos.x, LayoutY(m_playerPos.y))));

    Node* current = treeOfEntry(m_score - 1);
    // m_shiftAction then stays empty, and step 23 goes on without waiting.
    if (!current) return;
    const float w = current->getContentSize().width, x = current->getPositionX();
    const float shift = StickRule::scrollShift(x, w);
    // At score 1 the tree left behind is the starting tree, which has no course entry.
    Node* previous = m_score == 1 ? getChildByTag(TAG_START_TREE) : treeOfEntry(m_score - 2);
    for (Node* n : {previous, current, getChildByTag(TAG_STICK), getChildByTag(TAG_LAST_STICK)}) {
        if (!n) continue;
        IntrusivePtr<Action> move = Move::toPoint(0.2f, Vec2(n->getPositionX() + shift, n->getPositionY()));
        // Step 23 waits for the stick's move alone; the others last just as long and end with it.
        if (n->getTag() == TAG_STICK) m_shiftAction = move;
        n->runAction(move);
    }
    if (m_score <= PlayCourse::kTreeCount - 1) {
        if (Node* next = treeOfEntry(m_score))
            next->runAction(Move::toPoint(0.2f, Vec2(m_course.entry(m_score).x, LayoutY(StickRule::kTreeY))));
    }
}

// --- Pause, clear, end of game ---------------------------------------------------

void PlayLayer::setGameChildrenPaused(bool paused) {
    for (const IntrusivePtr<Node>& child : getChildren()) {
        // Children with tags outside 0 to kGameTagLast are left running, so an overlay numbered
        // outside that range can still animate while the game stands still.
        if (child->getTag() < 0 || child->getTag() > kGameTagLast) continue;
        if (paused) {
            child->pause();
        } else {
            child->resume();
        }
    }
    if (paused) {
        pause();
    } else {
        resume();
    }
}

void PlayLayer::pauseGame() {
    // The running effects are paused before the tap sound is played, so the tap itself is heard.
    PlayLayerUtil::PauseAllEffects();
    PlayLayerUtil::PlayEffect("Sound/hit.wav");
    // Saved before the step changes, so that ResumeGame can go back to it. Step 38 has no case in
    // updateGame, and nothing advances until then.
    m_savedState = m_state;
    m_state = 38;
    setGameChildrenPaused(true);
    if (Node* pause = getChildByTag(TAG_PAUSE_LAYER)) pause->setVisible(true);
}

void PlayLayer::clearGame() {
    PlayLayerUtil::PlayEffect("Sound/clear.wav");
    // Step 39 has no case either; the game waits here until ReturnFromClear sends it on to the
    // result.
    m_state = 39;
    setGameChildrenPaused(true);
    if (auto* clear = static_cast<ClearLayer*>(getChildByTag(TAG_CLEAR_LAYER))) {
        clear->Load(GetMode());
        clear->setVisible(true);
        clear->setPosition(0.0f, PlayLayerUtil::WinSize().height);
        clear->runAction(Move::toPoint(0.3f, Vec2(0.0f, 0.0f)));
    }
}

bool PlayLayer::setScore() {
    // Read before record() runs, so that the comparison below is with the best from earlier games.
    const int oldBest = m_best.best();
    // No account yet: the key stays empty (never the key of the entry the result pushes out).
    std::string key;
    DataRankingManager::getInstance()->CreateSubmitKey(GetRankingKind(), m_score, key);
    m_best.record(m_score, key);
    // Equalling the best isn't a new record: 12 against 12 returns false. For a higher score the
    // ranking is marked for reloading and the submission saved as pending.
    if (oldBest >= m_score) return false;
    DB_Ranking::getInstance()->SetNeedLoadRanking(true, GetRankingKind());
    DataRankingManager::getInstance()->getData(GetRankingKind()).m_submitPending = 1;
    DataRankingManager::getInstance()->Save(GetRankingKind());
    return true;
}

void PlayLayer::resultGame() {
    m_state = 42;
    IntrusivePtr<ResultLayer> result = engine::create<ResultLayer>();
    if (!result) return;
    result->setPosition(0.0f, PlayLayerUtil::WinSize().height);
    addChild(result, TAG_RESULT_LAYER, TAG_RESULT_LAYER);
    result->SetResultInfo(m_score, m_best.best(), m_newRecord, GetMode());
    // The callback gets a plain pointer because the layer itself runs this action. A counted
    // pointer would make layer and action keep each other alive for as long as the action is held.
    // Touches are enabled once the layer has slid into place.
    ResultLayer* raw = result.get();
    result->runAction(
        Sequence::create({Move::toPoint(0.2f, Vec2(0.0f, 0.0f)), Call::create([raw] { raw->setTouchEnabled(true); })}));
}

void PlayLayer::appearNewRecord() {
    // Two trees crossed quickly can bring a second squirrel while the first is still there, so the
    // old one is removed first.
    for (int tag : {TAG_NEWRECORD_TEXT, TAG_NEWRECORD_STARE, TAG_NEWRECORD_SQUIRREL}) removeChildByTag(tag, true);

    Sprite* squirrel = AddSprite(this, "game_risu_0.png", TAG_NEWRECORD_SQUIRREL, 300.0f, LayoutY(-180.0f));
    if (!squirrel) return;
    const Vec2 up(300.0f, LayoutY(20.0f)), down(300.0f, LayoutY(-180.0f));
    squirrel->runAction(Sequence::create({
        Move::toPoint(0.2f, up),
        Call::create([squirrel, up] {
            // An endless loop can't be a step of the sequence, as the sequence would never get
            // past it. It is run beside it and stopped by its tag before the squirrel goes down,
            // or both would keep setting the position.
            IntrusivePtr<Action> bob = Loop::create(Sequence::create(
                {Move::toPoint(0.1f, Vec2(up.x, up.y + 3.0f)), Move::toPoint(0.1f, up)}));
            bob->setTag(kBobActionTag);
            squirrel->runAction(bob);
            squirrel->runAction(PlayLayerUtil::Forever("game_risu_%d.png", 4, 0.04f));
        }),
        Wait::create(0.6f),
        Call::create([squirrel, down] {
            squirrel->stopActionByTag(kBobActionTag);
            squirrel->runAction(Move::toPoint(0.3f, down));
        }),
        Wait::create(0.2f),
        RemoveFromParent::create(),
    }));

    // Text and stare are children of the squirrel, so their positions are relative to it; they
    // move with it and are removed with it.
    if (Sprite* text = AddSprite(squirrel, "game_newrecord.png", TAG_NEWRECORD_TEXT, -3.0f, 62.0f)) {
        text->runAction(Loop::create(Sequence::create({Scale::toFactor(0.5f, 0.75f), Scale::toFactor(0.5f, 0.95f)})));
    }
    if (Sprite* stare = AddSprite(squirrel, "game_stare_0.png", TAG_NEWRECORD_STARE, 0.5f, 67.0f)) {
        stare->runAction(PlayLayerUtil::Forever("game_stare_%d.png", 4, 0.12f));
    }
}
