/*
 * Plays one game of crossing from tree to tree on a stick, as a state machine: step does the work
 * of m_state, then waits for its next call or goes straight on. A turn prepares the stick (8),
 * waits for a press (9), grows it (10, 11), tips it (14, 15) and walks (18, 19), then scrolls on
 * (20 to 23) or falls (24, 25) towards a continue offer (28) or the result (26). Touches, pause,
 * clear and retry steer it by changing m_state. The host supplies what differs between games. With
 * m_unseen set, much display work is skipped, but actions the steps wait for still run.
 */
#include "PlayMachine.h"

#include <cstdio>
#include <string>

#include "BasePlayLayer.h"
#include "BestPlayRecord.h"
#include "ClearLayer.h"
#include "DB_Ranking.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "GameScene.h"
#include "KeyTouch.h"
#include "MovieRewardDispatcher.h"
#include "PauseLayer.h"
#include "PlayLayerUtil.h"
#include "PlayRecorder.h"
#include "ResultLayer.h"
#include "StickRule.h"
#include "TreePool.h"
#include "engine/animation/Appearance.h"
#include "engine/animation/Easing.h"
#include "engine/animation/FrameAnimation.h"
#include "engine/animation/Motion.h"
#include "engine/animation/Timing.h"
#include "engine/base/Log.h"
#include "engine/input/InputListener.h"
#include "engine/input/InputRouter.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneryStrip.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using PlayLayerUtil::LayoutY;

namespace {

const char* const kVideoErrorTitle = "動画再生エラー";
const char* const kVideoNotLoaded =
    "通信に失敗した為、動画を再生できませんでした。通信環境の良い場所での動画再生をお願い致します。";
const char* const kVideoNotFinished = "動画の再生が正常に完了しませんでした。時間を置いてから、お試し下さい。";

// Marks the squirrel's bobbing in appearNewRecord, so that it can be stopped by tag while the
// picture animation on the same sprite runs on.
constexpr int kBobActionTag = 100;

// Adds a sprite of a frame with tag and z, or nothing when the frame is missing.
Sprite* AddFrameSprite(Node* parent, const std::string& frame, int tag, float x, float y) {
    // The parent holds the sprite once it is added; the raw pointer returned is good only as long
    // as the sprite stays in the tree.
    IntrusivePtr<Sprite> sprite = Sprite::fromFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(x, y);
    parent->addChild(sprite, tag, tag);
    return sprite.get();
}

// A null action counts as not done, unlike in isWalkDone and scrollEnded. With the start sign or
// the stick on the layer, states 7 and 15 would therefore wait for ever if buildActions had not
// run.
bool IsDone(const IntrusivePtr<Action>& action) { return action && action->isDone(); }

// Kinds count from 0 and the pictures from 1, so kind 0 is "tree01.png"; the last kind has a
// picture of its own instead of a number.
std::string TreeFrameName(int kind) {
    if (kind == TreePool::kKinds - 1) return "tree_end.png";
    char name[32];
    std::snprintf(name, sizeof name, "tree%02d.png", kind + 1);
    return name;
}

}  // namespace

PlayMachine::PlayMachine(BasePlayLayer& layer, Host& host, const _tTags& tags)
    : m_layer(layer), m_host(host), m_tags(tags), m_layerNode(&layer) {}

// Tags from 0 to kHeldTags - 1 are looked up afresh in the layer and the result is kept in m_held,
// which owns a reference: the node stays alive until the next lookup of that tag replaces it, even
// if the layer drops it meanwhile. Other tags go straight to the layer. A tag without a child
// stores and returns null.
Node* PlayMachine::lookUp(int tag) const {
    if (tag < 0 || tag >= kHeldTags) return m_layer.getChildByTag(tag);
    if (m_held.empty()) m_held.resize(kHeldTags);
    IntrusivePtr<Node>& held = m_held[static_cast<size_t>(tag)];
    held = m_layer.getChildByTag(tag);
    return held.get();
}

// --- Set-up ----------------------------------------------------------------------

void PlayMachine::installInput() {
    IntrusivePtr<TouchListener> listener = TouchListener::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, InputEvent*) { touchesBegan(touches); };
    listener->onTouchesEnded = [this](const std::vector<Touch*>&, InputEvent*) { touchesEnded(); };
    // A cancelled touch counts as a release; otherwise a touch the system takes away would leave
    // the stick growing and m_touchHeld set.
    listener->onTouchesCancelled = [this](const std::vector<Touch*>&, InputEvent*) { touchesEnded(); };
    SceneRunner::shared().inputRouter().attach(listener, &m_layer);
    // Space, Enter and Up (a controller's A) hold the grow button while it waits for the stick, so
    // that a key never touches an overlay's button lying where the grow button is; Pause (Start)
    // taps the menu button while a turn is played.
    KeyTouch::AttachHold(&m_layer, [this] { return m_state == 9 ? node(m_tags.growButton) : nullptr; });
    KeyTouch::AttachTap(
        &m_layer, KeyCode::Pause,
        [this] {
            Node* menu = node(m_tags.menuButton);
            return m_state <= 25 && !IsPauseGame() && menu != nullptr && menu->isVisible();
        },
        [this] { return node(m_tags.menuButton); });
}

void PlayMachine::addGameAtlases() {
    PlayLayerUtil::AddAtlas("Image/common/common1@2x.plist");
    PlayLayerUtil::AddAtlas("Image/game/game1@2x.plist");
    PlayLayerUtil::AddAtlas("Image/game/game2@2x.plist");
}

// Drops the two game atlases only; the common one that addGameAtlases also adds is not removed
// here.
void PlayMachine::removeGameAtlases() {
    PlayLayerUtil::RemoveAtlas("Image/game/game1@2x.plist");
    PlayLayerUtil::RemoveAtlas("Image/game/game2@2x.plist");
}

void PlayMachine::preloadSounds(std::initializer_list<const char*> extra) {
    for (const char* sound : {"Sound/gameover.wav", "Sound/walk.wav", "Sound/tilt2.wav", "Sound/fall.wav",
                              "Sound/kick.wav", "Sound/next.wav", "Sound/clear.wav", "Sound/stick_loop.wav",
                              "Sound/hit.wav", "Sound/continue.mp3"})
        PlayLayerUtil::PreloadEffect(sound);
    for (const char* sound : extra) PlayLayerUtil::PreloadEffect(sound);
}

// Makes the actions that the turns run again and again. Frames are looked up by name, so the
// atlases holding them must be loaded first; an animation with a missing frame comes back null.
void PlayMachine::buildActions() {
    m_walkAnim = PlayLayerUtil::Forever("walk%d.png", 4, 0.05f);
    m_powerAnim = PlayLayerUtil::Forever("power%d.png", 2, 0.1f);
    m_climbingAnim = PlayLayerUtil::Forever("climbing%d.png", 4, 0.05f);
    m_kickAnim = PlayLayerUtil::FrameAnimation("kick%d.png", 4, 0.08f);
    // The standing picture as a one-frame animation, which endWalk runs to end the walking
    // pictures.
    if (SpriteFrame* stand = SpriteFrameStore::shared().find("player.png")) {
        m_standAnim = PlayFrames::create(FrameAnimation::create({IntrusivePtr<SpriteFrame>(stand)}, 0.1f));
    }
    // The factor is relative: addStartSign leaves the sign at scale 0.1, so growing ten times ends
    // at 0.1 * 10 = 1.0. The whole takes 0.4 + 0.2 + 0.3 = 0.9 seconds, and endStartSign waits for
    // all of it.
    m_startAction = Sequence::create({Eased::inOut(Scale::byFactor(0.4f, 10.0f), 3.0f),
                                      Wait::create(0.2f), Fade::toTransparent(0.3f)});
    // 90 degrees lays the upright stick flat towards the next tree, and the drop after a failed
    // walk turns it on to 180 so that it hangs down. Both turn about the stick's foot, where
    // addSticks puts the anchor.
    m_tiltAction = Eased::in(Rotate::toAngle(0.7f, 90.0f), 4.0f);
    m_dropAction = Rotate::toAngle(0.2f, 180.0f);
}

void PlayMachine::releaseActions() {
    // Covers the walk, shift and climb actions made during play as well as those from
    // buildActions, which must run again before another game is stepped.
    for (IntrusivePtr<Action>* action : {&m_walkAnim, &m_powerAnim, &m_climbingAnim, &m_kickAnim, &m_standAnim,
                                         &m_startAction, &m_tiltAction, &m_dropAction, &m_walkAction,
                                         &m_shiftAction, &m_climbAction})
        action->reset();
}

// Puts the machine back to state 0 with the stored best loaded. A score other than 0 makes the
// first state 8 show the last stick as well. The start delay is cleared too, so a delay meant for
// the new game has to be set after this call, as state 48 does around the rebuild.
void PlayMachine::reset(int score) {
    loadData();
    m_score = score;
    m_newRecord = false;
    m_saved = true;
    m_stickLength = 0.0f;
    m_prevStickLength = 0.0f;
    m_touchHeld = false;
    m_resumed = false;
    m_startDelay = 0.0f;
    m_state = 0;
    m_savedState = 0;
    m_timer = 0.0f;
    m_playerPos = Vec2(StickRule::kPlayerX, StickRule::kPlayerY);
    m_continue.start(m_host.continueCount(true));
    m_walkAction.reset();
    m_shiftAction.reset();
    m_climbAction.reset();
}

// --- Nodes -----------------------------------------------------------------------

Sprite* PlayMachine::addSprite(const char* frame, int tag, float x, float y) {
    return AddFrameSprite(&m_layer, frame, tag, x, y);
}

// Places the player at m_playerPos, so reset must have run before. The falling player and the
// pressed button are added hidden; beginFall and beginGrow show them in place of their
// counterparts.
void PlayMachine::addPlayerAndButtons() {
    const float H = PlayLayerUtil::WinSize().height;
    addSprite("player.png", m_tags.player, m_playerPos.x, LayoutY(m_playerPos.y));
    if (Sprite* fall = addSprite("fall.png", m_tags.fallPlayer, m_playerPos.x, LayoutY(m_playerPos.y)))
        fall->setVisible(false);
    addSprite("btn_nobasu.png", m_tags.growButton, 167.0f, LayoutY(50.5f));
    if (Sprite* on = addSprite("btn_nobasu_on.png", m_tags.growButtonOn, 167.0f, LayoutY(50.5f)))
        on->setVisible(false);
    // Both heights follow the window: at a height of 640 the button's layout y is 640 + 72 - 174 =
    // 538 and the rope's 569.5.
    addSprite("btn_menu_game.png", m_tags.menuButton, 294.0f, LayoutY(H + 72.0f - 174.0f));
    addSprite("btn_menu_game_rope.png", m_tags.menuRope, 295.0f, LayoutY(H + 72.0f - 142.5f));
}

void PlayMachine::addBackground(const char* img, const char* sky, float imgPosY, float skyPosY) {
    const float W = PlayLayerUtil::WinSize().width;
    const float bgY = LayoutY(640.0f - imgPosY), skyY = LayoutY(640.0f - skyPosY);
    // Two copies of each picture side by side, for ScrollBg to move by these tags: 2 and 3 the
    // background, 0 and 1 the sky. The tag is also the z, so the sky draws behind. With a window
    // 320 wide the copies are centred at 160 and 480.
    const struct {
        int tag;
        const char* frame;
        float x, y;
    } strips[] = {{2, img, W * 0.5f, bgY}, {3, img, W * 1.5f, bgY}, {0, sky, W * 0.5f, skyY}, {1, sky, W * 1.5f, skyY}};
    for (const auto& strip : strips)
        if (Sprite* s = addSprite(strip.frame, strip.tag, strip.x, strip.y)) s->setScale(1.25f);
    // The sun stands where the sky's first copy starts, between the sky and the ground.
    std::string sun = sky;
    // Swaps the six characters of "_0.png", so "bg_game_night_0.png" gives
    // "bg_game_night_sun.png"; without such a frame there is no sun. Its z of 1 keeps it under the
    // background at 2, and as ScrollBg does not move it, it stands still while the sky passes.
    if (const size_t at = sun.rfind("_0.png"); at != std::string::npos) {
        sun.replace(at, 6, "_sun.png");
        if (IntrusivePtr<Sprite> s = Sprite::fromFrameName(sun)) {
            s->setPosition(W * 0.5f, skyY);
            s->setScale(1.25f);
            m_layer.addChild(s, 1);
        }
    }
    // Beyond the design area the sky and the background go on, drifting with tags 0 and 2.
    const _tSceneryColors colors = sceneryColors(sky);
    for (int tag : {0, 2}) {
        auto* source = static_cast<Sprite*>(node(tag));
        if (!source || !source->getSpriteFrame()) continue;
        IntrusivePtr<Sprite> picture = Sprite::fromFrame(IntrusivePtr<engine::SpriteFrame>(source->getSpriteFrame()));
        if (!picture) continue;
        picture->setPosition(source->getPosition());
        picture->setScale(1.25f);
        IntrusivePtr<SceneryStrip> strip = SceneryStrip::create(picture, kBackdropPeriod);
        if (!strip) continue;
        // ScrollBg moves only the tagged sprites; the strip gets its movement from the one it
        // follows.
        strip->follow(source);
        if (tag == 0) strip->setFillAbove(colors.skyTop);
        m_layer.addChild(strip, 0);
    }
    keepSkyAboveScenery();
}

void PlayMachine::continueBeyondArea(int footerTag, int headerTag) {
    const _tSceneryColors colors = sceneryColors(nullptr);
    for (int tag : {footerTag, headerTag}) {
        // A tag of 0 or less means the screen has no such picture, and a node that is not a sprite
        // is passed over as well. The footer and header must already be on the layer.
        auto* source = tag > 0 ? dynamic_cast<Sprite*>(node(tag)) : nullptr;
        if (!source || !source->getSpriteFrame()) continue;
        IntrusivePtr<Sprite> picture = Sprite::fromFrame(IntrusivePtr<engine::SpriteFrame>(source->getSpriteFrame()));
        if (!picture) continue;
        picture->setPosition(source->getPosition());
        picture->setScaleX(source->getScaleX());
        picture->setScaleY(source->getScaleY());
        // The scale is included because the strip repeats in layer units: a picture 320 wide
        // repeats every 318. Widths up to 4 take the backdrop's period instead, since taking two
        // units off a width of 1 would give a negative one.
        const float width = source->getContentSize().width * source->getScaleX();
        // Copies overlap the screen's own picture by two units, so that the soft edge of a copy lies
        // under it (clipped off) and never over the sky beside the design area.
        IntrusivePtr<SceneryStrip> strip = SceneryStrip::create(picture, width > 4.0f ? width - 2.0f : kBackdropPeriod);
        if (!strip) continue;
        strip->follow(source);
        strip->setOutsideOnly(true);
        if (tag == footerTag) strip->setFillBelow(m_footerSoil);
        if (tag == headerTag) strip->setFillAbove(colors.canopy);
        // Drawn right after the screen's own picture: the unit the copies reach into the design
        // area covers that picture's soft edge column, which would otherwise show the sky.
        m_layer.addChild(strip, source->getLocalZOrder());
    }
    keepSkyAboveScenery();
}

void PlayMachine::keepSkyAboveScenery() {
    // The scenery shares z 0 with the first sky sprite and must draw before it: ties of z
    // go to the last moved.
    if (Node* sky = node(0)) sky->setLocalZOrder(0);
}

PlayMachine::_tSceneryColors PlayMachine::sceneryColors(const char* sky) {
    // The top colour of each sky (what the window shows above it) and the soil of its
    // footer (below it), as the asset pipeline draws them.
    static const struct {
        const char* sky;
        _tSceneryColors colors;
    } kSkies[] = {
        {"bg_game_0.png", {Color(0x78, 0xc6, 0xe4), Color(0x7a, 0x4b, 0x2a), Color(0x3f, 0x7f, 0x3a)}},
        {"bg_game_night_0.png", {Color(0x14, 0x1a, 0x44), Color(0x7a, 0x4b, 0x2a), Color(0x3f, 0x7f, 0x3a)}},
        {"bg_game_spring_0.png", {Color(0x8f, 0xcd, 0xf0), Color(0x7a, 0x4b, 0x2a), Color(0x3f, 0x7f, 0x3a)}},
        {"bg_game_summer_0.png", {Color(0x2f, 0x9a, 0xe0), Color(0x8a, 0x5a, 0x30), Color(0x3f, 0x7f, 0x3a)}},
        {"bg_game_evening_0.png", {Color(0x3a, 0x2f, 0x6e), Color(0x5a, 0x34, 0x28), Color(0x3f, 0x7f, 0x3a)}},
        {"bg_game_winter_0.png", {Color(0x7e, 0x9c, 0xc4), Color(0x6e, 0x5a, 0x4a), Color(0x3f, 0x7f, 0x3a)}},
    };
    // A known sky stores its colours and soil for later calls. A null or unknown name changes
    // nothing and returns what was stored last.
    if (sky) {
        for (const auto& s : kSkies) {
            if (std::string(s.sky) == sky) {
                m_sceneryColors = s.colors;
                m_footerSoil = s.colors.soil;
                return s.colors;
            }
        }
    }
    return m_sceneryColors;
}

void PlayMachine::addStartTree() { addSprite("tree00.png", m_tags.startTree, -2.0f, LayoutY(173.0f)); }

void PlayMachine::addSticks() {
    for (int tag : {m_tags.stick, m_tags.lastStick}) {
        if (Sprite* stick = addSprite("stick.png", tag, StickRule::kBaseX, LayoutY(StickRule::kBaseY))) {
            // With the anchor at the foot the stick grows upward from its base and tips over about
            // it.
            stick->setAnchorPoint(Vec2(0.5f, 0.0f));
            stick->setVisible(false);
            // The uncut picture sets the limits: updateStick cuts its rectangle down to the
            // current length, and its full height is the longest stick, which growStick hands to
            // the growth rule.
            if (tag == m_tags.stick) {
                m_stickRect = stick->getTextureRect();
                m_longestStick = m_stickRect.size.height;
            }
        }
    }
}

void PlayMachine::addStartSign() {
    if (Sprite* start = addSprite("start.png", m_tags.startSign, 160.0f, LayoutY(298.0f))) {
        start->setScale(0.1f);
        start->setVisible(false);
    }
}

// Makes all trees in advance, hidden, for placeTree to set up when they are needed. They share one
// z but have a tag each, computed from kind and copy.
void PlayMachine::addTreePool() {
    for (int kind = 0; kind < TreePool::kKinds; ++kind) {
        const std::string frame = TreeFrameName(kind);
        for (int n = 0; n < TreePool::kPerKind; ++n) {
            IntrusivePtr<Sprite> tree = Sprite::fromFrameName(frame);
            // The other copies of this kind use the same frame and would fail too, so go on with
            // the next kind.
            if (!tree) break;
            tree->setPosition(0.0f, LayoutY(640.0f));
            tree->setVisible(false);
            m_layer.addChild(tree, TreePool::kFirstTag, TreePool::tagOf(kind, n));
        }
    }
}

void PlayMachine::addPauseAndClear() {
    if (IntrusivePtr<PauseLayer> pause = engine::create<PauseLayer>()) {
        pause->setPosition(0.0f, 0.0f);
        pause->setVisible(false);
        m_layer.addChild(pause, m_tags.pauseLayer, m_tags.pauseLayer);
    }
    if (IntrusivePtr<ClearLayer> clear = engine::create<ClearLayer>()) {
        // Lets the fade in ReturnFromClear take the layer's children along instead of leaving them
        // opaque.
        clear->setCascadeOpacityEnabled(true);
        // Parked one window height up, out of sight, from where clearGame slides it down to 0.
        clear->setPosition(0.0f, PlayLayerUtil::WinSize().height);
        clear->setVisible(false);
        m_layer.addChild(clear, m_tags.clearLayer, m_tags.clearLayer);
    }
}

// --- Touches ---------------------------------------------------------------------

// Whether a touch lies in the bounding box of the layer's child of a tag (as
// PlayLayerUtil::HitChild, with the child held).
bool PlayMachine::hitsChild(int tag, const Touch* touch) const {
    // A bounding box is given in the parent's coordinates, so the touch is converted into the
    // layer's space and not the child's. Visibility is not looked at: callers limit by m_state
    // when a button counts. A null touch or a missing child is a miss.
    const Node* child = touch ? node(tag) : nullptr;
    return child && child->getBoundingBox().containsPoint(m_layer.convertToNodeSpace(touch->getLocation()));
}

// What a press does in this state, as the handler below decides it.
PlayRecord::EventKind PlayMachine::pressKind(const std::vector<Touch*>& touches) const {
    auto hits = [&](int tag) {
        for (Touch* touch : touches)
            if (hitsChild(tag, touch)) return true;
        return false;
    };
    if (IsPauseGame()) return PlayRecord::kPressNone;
    // The menu comes first because it does in touchesBegan: there pauseGame changes the state to
    // 38, so a press on both buttons pauses and does not start the stick.
    if (m_state <= 25 && hits(m_tags.menuButton)) return PlayRecord::kPressMenu;
    if (m_state == 9 && hits(m_tags.growButton)) return PlayRecord::kPressGrow;
    if (m_state == 29 && hits(m_tags.continueYes)) return PlayRecord::kPressContinueYes;
    if (m_state == 29 && hits(m_tags.continueNo)) return PlayRecord::kPressContinueNo;
    return PlayRecord::kPressNone;
}

void PlayMachine::touchesBegan(const std::vector<Touch*>& touches) {
    // Recorded before anything is handled, since pressKind reads m_state and the code below
    // changes it.
    if (m_recorder) m_recorder->press(pressKind(touches));
    if (IsPauseGame()) return;
    if (m_state <= 25) {
        for (Touch* touch : touches) {
            if (hitsChild(m_tags.menuButton, touch)) {
                pauseGame();
                break;
            }
        }
    }
    // The press is used up even when it misses the button: m_touchHeld stays set until a touch
    // ends, so further fingers put down meanwhile do not start the stick.
    if (m_state == 9 && !m_touchHeld) {
        m_touchHeld = true;
        for (Touch* touch : touches) {
            if (hitsChild(m_tags.growButton, touch)) {
                // Only the state changes here; the next step does the work of state 10 and begins
                // the growth.
                m_state = 10;
                break;
            }
        }
    }
    // The same one-press rule for the offer: yes leads to the video in 32, no to the fade-out in
    // 30. The break leaves the loop at the first button hit, so one press cannot choose both.
    if (m_state == 29 && !m_touchHeld) {
        m_touchHeld = true;
        for (Touch* touch : touches) {
            if (hitsChild(m_tags.continueYes, touch)) {
                PlayLayerUtil::PlayEffect("Sound/hit.wav");
                m_state = 32;
                break;
            }
            if (hitsChild(m_tags.continueNo, touch)) {
                PlayLayerUtil::PlayEffect("Sound/hit.wav");
                m_state = 30;
                break;
            }
        }
    }
}

void PlayMachine::touchesEnded() {
    if (m_recorder) m_recorder->release();
    m_touchHeld = false;
    // Any finger lifted ends the growth, wherever it was. State 10 is included for a tap that ends
    // before the next step: beginGrow has then not run and the stick keeps length 0. An invisible
    // stick goes through 12 and 13 first, where it is faded in.
    if (m_state == 10 || m_state == 11) {
        m_state = m_host.invisibleStick() ? 12 : 14;
        PlayLayerUtil::StopEffect(m_soundId);
        PlayLayerUtil::StopAllEffects();
    }
}

// --- The step machine ------------------------------------------------------------

void PlayMachine::step(float dt) {
    Node* player = node(m_tags.player);
    Sprite* stick = static_cast<Sprite*>(node(m_tags.stick));
    // A state that sets goOn has its successor run in the same call with the same dt; the others
    // wait for the next call. A timer set to 0 before going on therefore already holds one dt
    // after this call.
    bool goOn = true;
    while (goOn) {
        goOn = false;
        switch (m_state) {
            case 0:
                if (GameScene::IsRunningEntryFinished()) {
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
                // m_startDelay is 0 after reset, so the first step with a positive dt gets
                // through; after a retry it holds the delay given to RetryGame.
                if (m_timer > m_startDelay) m_state = 6;
                break;
            case 6:
                // Recording starts together with the start sign, so the waits of states 0 to 5 are
                // not part of it.
                if (m_recorder) m_recorder->start();
                beginStartSign();
                m_host.onStartShown();
                m_state = 7;
                goOn = true;
                break;
            case 7:
                if (endStartSign()) m_state = 8;
                break;
            case 8: {
                m_state = 9;
                // After a continue the stick just used is the one that missed, so the length of
                // the last good stick is kept and the last stick is left as it is. At score 0 no
                // tree has been crossed and there is no last stick to show.
                prepareStick(m_resumed, !m_resumed && m_score != 0);
                if (!m_host.hiddenTarget()) m_resumed = false;
                float centre = 0.0f, width = 0.0f;
                if (m_host.targetSpan(centre, width)) {
                    // Only for the log: the stick lengths that reach the target, measured from the
                    // stick's base. A tree centred at 200 and 40 wide begins at 180, so the
                    // shortest is 180 - kBaseX, and the upper figure printed is 41 more.
                    const float shortest = centre - width * 0.5f - StickRule::kBaseX;
                    engine::logDebug("play: score %d, waiting for the stick; %.1f to %.1f long lands", m_score,
                                     shortest, shortest + width + 1.0f);
                }
                break;
            }
            case 9:
                break;
            case 10:
                m_host.onGrowBegin();
                beginGrow();
                m_timer = 0.0f;
                if (m_host.invisibleStick() && stick) stick->setVisible(false);
                if (m_host.hiddenTarget()) {
                    if (Node* tree = m_host.targetTree()) {
                        // Hidden and transparent at once, so that state 16 can make the tree
                        // visible again and fade it in from nothing.
                        tree->setVisible(false);
                        tree->setOpacity(0);
                    }
                }
                m_state = 11;
                goOn = true;
                break;
            // Nothing in this state ends the growth; touchesEnded moves the machine on when the
            // finger lifts.
            case 11:
                growStick(dt);
                m_host.onGrown(dt);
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
                if (stick) {
                    // Made transparent before it is made visible, so the stick does not flash up
                    // ahead of its fade. The fade lasts 0.5 seconds, the time state 13 waits
                    // before the kick.
                    stick->setOpacity(0);
                    stick->setVisible(true);
                    if (!m_unseen) stick->runAction(Fade::toOpaque(0.5f));
                }
                goOn = true;
                break;
            case 13:
                m_timer += dt;
                if (m_timer > 0.5f) m_state = 14;
                break;
            case 14:
                m_state = 15;
                kick();
                goOn = true;
                break;
            case 15:
                if (isTiltDone()) {
                    // A hidden tree is faded in before the walk, so the sound of the stick landing
                    // is played here; for other games beginWalk plays it.
                    if (m_host.hiddenTarget()) {
                        PlayLayerUtil::PlayEffect("Sound/tilt2.wav");
                        m_state = 16;
                    } else {
                        m_state = 18;
                    }
                }
                break;
            case 16:
                m_state = 17;
                if (Node* tree = m_host.targetTree()) {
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
                m_host.onWalkBegin();
                m_state = 19;
                beginWalk();
                m_timer = 0.0f;
                goOn = true;
                break;
            case 19:
                ScrollBg(-4.0f);
                m_timer += dt;
                if (m_timer > 0.15f) m_timer = 0.0f;
                if (!isWalkDone()) break;
                // The landing is tested only while a tree is left to reach. With a course of 100
                // trees, scores 0 to 99 are tested; at 100 the walk counts as crossed without a
                // test.
                m_state = endWalk(m_score <= m_host.courseLength() - 1) ? 20 : 24;
                goOn = true;
                break;
            case 20:
                m_state = 21;
                goOn = true;
                break;
            case 21:
                PlayLayerUtil::StopEffect(m_soundId);
                m_score += 1;
                m_continue.crossed();
                // The state is set before the host is called, so a state chosen in the callback,
                // such as the 39 of clearGame, is not overwritten. States 22 and 23 keep the same
                // order.
                m_state = 22;
                m_host.onCrossed();
                break;
            case 22:
                m_host.onBeforeNextTree();
                PlayLayerUtil::PlayEffect("Sound/next.wav");
                m_state = 23;
                m_timer = 0.0f;
                m_host.bringNextTree();
                goOn = true;
                break;
            case 23:
                m_timer += dt;
                // Waits for the scroll to end. The reward video is requested after every crossing,
                // to give it time to load before a fall asks whether it is ready.
                if (scrollEnded()) {
                    MovieRewardDispatcher::getInstance()->Load();
                    m_state = 8;
                    m_host.onNextTreeReady();
                }
                break;
            case 24:
                m_state = 25;
                m_timer = -dt;  // this frame's increment in state 25 makes it 0
                beginFall();
                goOn = true;
                break;
            case 25:
                m_timer += dt;
                if (m_timer > 0.5f) {
                    // Half a second after the fall began, m_continue decides between an offer and
                    // the end of the game, given whether a video is ready and the host's count for
                    // later offers.
                    if (m_continue.offer(MovieRewardDispatcher::getInstance()->IsLoaded(), m_host.continueCount(false))) {
                        PlayLayerUtil::PlayEffect("Sound/continue.mp3");
                        m_state = 28;
                    } else {
                        m_state = 26;
                        PlayLayerUtil::PlayEffect("Sound/gameover.wav");
                    }
                }
                break;
            case 26:
                if (m_recorder) m_recorder->finish(m_score);
                m_timer = 0.0f;
                // Set before setScore, which clears it when the ranking cannot be saved. A failure
                // of saveData can only clear it again, so a later success does not hide an earlier
                // failure.
                m_saved = true;
                // The score is final: an unseen game keeps and shows nothing of it.
                if (!m_unseen) {
                    // Has to come before saveData, which writes out the m_best that this updates,
                    // and before resultGame, which shows both the best and the new-record flag.
                    m_newRecord = setScore();
                    // A record that could not be written is still this game's result, but the
                    // result screen says it was not kept.
                    if (!saveData()) m_saved = false;
                    resultGame();
                }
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
            // Waits for the player's answer; touchesBegan leaves this state for 30 or 32.
            case 29:
                break;
            // The offer was declined, or the video could not be shown or was not finished. The
            // fade takes 0.1 seconds and state 31 waits 0.15 before the game ends, so the result
            // does not cut into it.
            case 30:
                m_state = 31;
                m_timer = 0.0f;
                for (int tag : {m_tags.continuePanel, m_tags.continueShade, m_tags.continueYes, m_tags.continueNo})
                    if (Node* n = node(tag)) n->runAction(Fade::toTransparent(0.1f));
                goOn = true;
                break;
            case 31:
                m_timer += dt;
                if (m_timer > 0.15f) {
                    m_state = 26;
                    PlayLayerUtil::PlayEffect("Sound/gameover.wav");
                }
                break;
            case 32:
                if (m_recorder) m_recorder->markUnreplayable();  // the reward video decides from here
                m_timer = 0.0f;
                if (Node* yes = node(m_tags.continueYes)) yes->setColor(Color(200, 50, 50));
                // Asked again, because time has passed since the offer was made and the video may
                // no longer be there; the game then ends as if the offer had been declined.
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
                // The reward is looked at only once the video has closed; closing it without a
                // reward shows a message and ends the game by way of 30.
                if (MovieRewardDispatcher::getInstance()->IsClose()) {
                    if (MovieRewardDispatcher::getInstance()->IsReward()) {
                        m_state = 36;
                    } else {
                        PlayLayerUtil::ShowMessage(kVideoErrorTitle, kVideoNotFinished);
                        m_state = 30;
                    }
                }
                break;
            // The rewarded continue: the player climbs back to the starting place with the score
            // unchanged, and the next video is requested at once.
            case 36:
                m_host.onClimbBack();
                MovieRewardDispatcher::getInstance()->Load();
                m_state = 37;
                m_timer = 0.0f;
                m_soundId = PlayLayerUtil::PlayEffect("Sound/walk.wav", true);
                if (stick) stick->setVisible(false);
                m_playerPos = Vec2(StickRule::kPlayerX, StickRule::kPlayerY);
                if (player) {
                    player->stopAllActions();
                    player->setPosition(18.0f, LayoutY(20.0f));
                    player->runAction(m_climbingAnim);
                    // Kept so that state 37 can see when the 1.2-second climb is over. Without a
                    // player it stays null and state 37 ends at once.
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
                        // Ends the repeating climbing pictures; the player is then moved from the
                        // climb's column at x 18 to its standing place.
                        player->stopAllActions();
                        player->setPosition(m_playerPos.x, LayoutY(m_playerPos.y));
                    }
                    // Tells state 8 that this turn repeats the same tree, so that prepareStick
                    // leaves the last good stick alone.
                    m_resumed = true;
                    m_state = 8;
                }
                break;
            // Leaving for the title. State 47 has no case, so the machine does nothing more after
            // the music stops.
            case 46:
                PlayLayerUtil::StopMusic();
                m_state = 47;
                break;
            // Rebuilds the whole layer. Done here and not in RetryGame, so that a child calling
            // RetryGame is not removed in the middle of its own call. The delay is carried over
            // because reset clears it, and goOn stays false so that the old player and stick
            // pointers are not used again.
            case 48: {
                m_host.onRetry();
                m_layer.removeAllChildren(true);
                const float delay = m_startDelay;
                m_host.rebuild();
                m_startDelay = delay;
                break;
            }
            default:
                break;
        }
        // Nodes may have been rebuilt (retry): look them up again when going on.
        if (goOn) {
            player = node(m_tags.player);
            stick = static_cast<Sprite*>(node(m_tags.stick));
        }
    }
}

// --- The steps of one turn ---------------------------------------------------------

void PlayMachine::beginStartSign() {
    if (Node* start = node(m_tags.startSign)) {
        start->setVisible(true);
        start->runAction(m_startAction);
    }
}

// Done when the sign's action has finished, or at once when there is no sign. The sign is then
// taken off the layer, so it appears once for each time the layer is built.
bool PlayMachine::endStartSign() {
    Node* start = node(m_tags.startSign);
    if (start && !IsDone(m_startAction)) return false;
    if (start) start->removeFromParent(true);
    PlayLayerUtil::PlayEffect("Sound/start.wav");
    return true;
}

// Without a shift action the scroll counts as ended, so a turn that moved nothing does not hang in
// state 23. Dropping the action keeps the next turn from being judged by this one.
bool PlayMachine::scrollEnded() {
    if (m_shiftAction && !m_shiftAction->isDone()) return false;
    m_shiftAction.reset();
    return true;
}

// Hands the used stick over to the last stick. After a crossing with length 120 the previous
// length becomes 120 and the current one 0; keepLength skips the first of these after a continue.
void PlayMachine::prepareStick(bool keepLength, bool showLast) {
    if (!keepLength) m_prevStickLength = m_stickLength;
    m_stickLength = 0.0f;
    Vec2 remembered;
    if (auto* stick = static_cast<Sprite*>(node(m_tags.stick))) {
        stick->stopAllActions();
        // Read before the stick returns to its base: this is where the scroll left it, and the
        // last stick is laid flat at that place so that the picture does not jump.
        remembered = stick->getPosition();
        stick->setPosition(StickRule::kBaseX, LayoutY(StickRule::kBaseY));
        stick->setVisible(false);
        stick->setRotation(0.0f);
    }
    if (showLast) {
        if (Node* last = node(m_tags.lastStick)) {
            last->stopAllActions();
            last->setPosition(remembered);
            last->setVisible(true);
            last->setRotation(90.0f);
        }
    }
    // Last, since it cuts both pictures to the lengths set above and, unless the stick is
    // invisible in this game, shows the new one.
    updateStick();
}

void PlayMachine::beginGrow() {
    m_soundId = PlayLayerUtil::PlayEffect("Sound/stick_loop.wav", true);
    if (Node* player = node(m_tags.player); player && !m_unseen) player->runAction(m_powerAnim);
    if (Node* b = node(m_tags.growButton)) b->setVisible(false);
    if (Node* b = node(m_tags.growButtonOn)) b->setVisible(true);
}

// The length is a plain number that the landing test uses later; the sprite only follows it. This
// keeps the outcome the same when nothing is drawn.
void PlayMachine::growStick(float dt) {
    m_stickLength = StickRule::grow(m_stickLength, dt, m_longestStick, m_host.stickSpeed());
    updateStick();
}

void PlayMachine::stopTurnSound() { PlayLayerUtil::StopEffect(m_soundId); }

void PlayMachine::kick() {
    // With an invisible stick state 12 has already stopped the sound and the player's actions, so
    // both are left out here and below.
    if (!m_host.invisibleStick()) PlayLayerUtil::StopEffect(m_soundId);
    PlayLayerUtil::PlayEffect("Sound/kick.wav");
    if (Node* b = node(m_tags.growButtonOn)) b->setVisible(false);
    if (Node* b = node(m_tags.growButton)) b->setVisible(true);
    // Runs even when unseen, because isTiltDone waits for this action; the kick pictures below
    // only show and may be skipped.
    if (Node* stick = node(m_tags.stick)) stick->runAction(m_tiltAction);
    if (Node* player = node(m_tags.player)) {
        if (!m_host.invisibleStick()) player->stopAllActions();
        if (!m_unseen) player->runAction(m_kickAnim);
    }
}

// Without a stick there is nothing to wait for, so the turn goes on.
bool PlayMachine::isTiltDone() const { return !node(m_tags.stick) || IsDone(m_tiltAction); }

void PlayMachine::beginWalk() {
    m_soundId = PlayLayerUtil::PlayEffect("Sound/walk.wav", true);
    if (!m_host.hiddenTarget()) PlayLayerUtil::PlayEffect("Sound/tilt2.wav");
    // Set to the end of the walk right away, so beginFall finds the place where the player stops.
    m_playerPos = Vec2(StickRule::walkTargetX(m_stickLength), StickRule::kPlayerY);
    if (Node* player = node(m_tags.player)) {
        if (!m_unseen) player->runAction(m_walkAnim);
        // Runs even when unseen, as isWalkDone waits for it. If the player is missing no action is
        // made, and the walk counts as done at once.
        m_walkAction = Move::toPoint(StickRule::kWalkTime, Vec2(m_playerPos.x, LayoutY(m_playerPos.y)));
        player->runAction(m_walkAction);
    }
}

bool PlayMachine::isWalkDone() const { return !m_walkAction || m_walkAction->isDone(); }

bool PlayMachine::endWalk(bool test) {
    // Dropped so that a later turn does not take this finished walk for its own.
    m_walkAction.reset();
    PlayLayerUtil::StopEffect(m_soundId);
    PlayLayerUtil::StopAllEffects();
    if (Node* player = node(m_tags.player)) {
        player->stopAllActions();
        if (!m_unseen) player->runAction(m_standAnim);
    }
    if (!test) return true;
    float x = 0.0f, width = 0.0f;
    // Decided by the stick's length against the target's span, not by where the player's sprite
    // stands. A host with no target makes it a fall.
    return m_host.targetSpan(x, width) && StickRule::isLanding(StickRule::tip(m_stickLength), x, width);
}

void PlayMachine::beginFall() {
    // Nothing reads the stick's drop or the fall's move (state 25 counts its own time).
    if (Node* stick = node(m_tags.stick); stick && !m_unseen) stick->runAction(m_dropAction);
    // The walking player is exchanged for the falling one, put at the end of the walk; state 36
    // shows the walking player again after a continue.
    if (Node* player = node(m_tags.player)) player->setVisible(false);
    if (Node* fall = node(m_tags.fallPlayer)) {
        fall->stopAllActions();
        fall->setPosition(m_playerPos.x, LayoutY(m_playerPos.y));
        fall->setVisible(true);
        if (!m_unseen)
            fall->runAction(Sequence::create({Wait::create(0.2f), Move::byOffset(0.37f, Vec2(0, -270))}));
    }
    PlayLayerUtil::PlayEffect("Sound/fall.wav");
}

void PlayMachine::buildContinueOffer() {
    // An earlier offer was only hidden, not removed. Its nodes are taken away first, or lookups by
    // tag could find the old buttons instead of the new.
    for (int tag : {m_tags.continueShade, m_tags.continuePanel, m_tags.continueYes, m_tags.continueNo})
        m_layer.removeChildByTag(tag, true);
    if (IntrusivePtr<ColorLayer> shade = ColorLayer::createShade(Color(0, 0, 0, 0))) {
        m_layer.addChild(shade, m_tags.continueShade, m_tags.continueShade);
        shade->runAction(Fade::toOpacity(0.1f, 200));
    }
    const struct {
        int tag;
        const char* frame;
        float scale;
        float x, y;
    } parts[] = {{m_tags.continuePanel, "bg_reward_ad_1.png", 1.25f, 160.0f, 295.0f},
                 {m_tags.continueYes, "btn_reward_ad_yes.png", 1.0f, 100.0f, 247.0f},
                 {m_tags.continueNo, "btn_reward_ad_no.png", 1.0f, 220.0f, 247.0f}};
    for (const auto& part : parts) {
        // All parts start at the same point with scale 0 and spread to their places in 0.1
        // seconds. A button has no area to hit until it has begun to grow.
        if (Sprite* s = addSprite(part.frame, part.tag, 160.0f, LayoutY(300.0f))) {
            s->setScale(0.0f);
            s->runAction(Parallel::create(
                {Scale::toFactor(0.1f, part.scale), Move::toPoint(0.1f, Vec2(part.x, LayoutY(part.y)))}));
        }
    }
}

void PlayMachine::hideContinueOffer() {
    for (int tag : {m_tags.continuePanel, m_tags.continueShade, m_tags.continueYes, m_tags.continueNo})
        if (Node* n = node(tag)) n->setVisible(false);
}

// --- Drawing and scrolling -------------------------------------------------------

void PlayMachine::updateStick() {
    // Shows a length by cutting the picture's rectangle, not by scaling, so the drawing is not
    // squeezed. The current stick takes m_stickLength and the last one m_prevStickLength.
    for (int tag : {m_tags.stick, m_tags.lastStick}) {
        auto* s = static_cast<Sprite*>(node(tag));
        if (!s) continue;
        // The picture's length only shows: the landing test reads the machine's own.
        if (!m_unseen) {
            Rect rect = m_stickRect;
            rect.size.height = tag == m_tags.stick ? m_stickLength : m_prevStickLength;
            s->setTextureRect(rect);
        }
        if (tag == m_tags.stick && !m_host.invisibleStick()) s->setVisible(true);
    }
}

void PlayMachine::ScrollBg(float dx) {
    if (m_unseen) return;  // the backdrop only shows
    Node* bg = node(2);
    if (!bg) return;
    // Moves by whole units: the fraction of dx is dropped, so a step of less than 1 does nothing.
    const int n = static_cast<int>(dx);
    float c = bg->getPositionX() + static_cast<float>(n);
    // Jumps by one period of 320 to keep the copies in view. From 160 at -4 a call, the 80th call
    // reaches -160 and puts the first copy back at 160.
    if (c >= 480.0f) {
        c -= 320.0f;
    } else if (c <= -160.0f) {
        c += 320.0f;
    }
    for (int tag : {2, 0})
        if (Node* s = node(tag)) s->setPositionX(c);
    // The second copies stand 319 and not 320 units behind, so that they overlap the first by one
    // unit and no gap shows at the seam.
    for (int tag : {3, 1})
        if (Node* s = node(tag)) s->setPositionX(c + 319.0f);
}

void PlayMachine::placeTree(Node* tree, bool direct, float x) {
    if (!tree) return;
    // A sprite the pool hands out again starts afresh: nothing of its last course runs on.
    tree->stopAllActions();
    tree->setVisible(true);
    // The tree may come back transparent, as state 10 sets the opacity of a hidden target to 0.
    tree->setOpacity(255);
    // Placed directly at x, or at the waiting place worked out from the tree's width, from where
    // scrollCourse brings it in.
    const float placeX = direct ? x : StickRule::waitingX(tree->getContentSize().width);
    tree->setPosition(placeX, LayoutY(StickRule::kTreeY));
}

// Brings the landed tree into the starting position. One shift is used for both trees and both
// sticks so that they keep their distances: with a shift of -160 a stick at 60 ends at -100.
// Without a landed tree there is no shift action and state 23 ends at once.
void PlayMachine::scrollCourse(Node* prev, Node* cur, Node* next, float nextX, std::function<void()> afterPrevious) {
    m_playerPos = Vec2(StickRule::kPlayerX, StickRule::kPlayerY);
    if (Node* player = node(m_tags.player))
        player->runAction(Move::toPoint(0.2f, Vec2(m_playerPos.x, LayoutY(m_playerPos.y))));
    if (!cur) return;
    const float shift = StickRule::scrollShift(cur->getPositionX(), cur->getContentSize().width);
    for (Node* n : {prev, cur, node(m_tags.stick), node(m_tags.lastStick)}) {
        if (!n) continue;
        IntrusivePtr<Action> move = Move::toPoint(0.2f, Vec2(n->getPositionX() + shift, n->getPositionY()));
        if (n == prev) {
            // The passed tree leaves the screen and is hidden there: a hidden node is neither
            // walked nor drawn, however many trees the course has.
            move = afterPrevious ? Sequence::create({move, Visibility::hide(), Call::create(std::move(afterPrevious))})
                                 : Sequence::create({move, Visibility::hide()});
        }
        // The stick's move stands for the whole scroll: scrollEnded watches it, and the other
        // moves last the same 0.2 seconds.
        if (n->getTag() == m_tags.stick) m_shiftAction = move;
        n->runAction(move);
    }
    // The coming tree goes to a place of its own instead of taking the shared shift, because it
    // does not start from the course's spacing.
    if (next) next->runAction(Move::toPoint(0.2f, Vec2(nextX, LayoutY(StickRule::kTreeY))));
}

// --- Pause, clear, end of game ---------------------------------------------------

void PlayMachine::setGameChildrenPaused(bool paused) {
    for (const IntrusivePtr<Node>& child : m_layer.getChildren()) {
        // Only children with tags from 0 to gameTagLast are paused or resumed; children with other
        // tags are left as they are.
        if (child->getTag() < 0 || child->getTag() > m_tags.gameTagLast) continue;
        if (paused) {
            child->pause();
        } else {
            child->resume();
        }
    }
    if (paused) {
        m_layer.pause();
    } else {
        m_layer.resume();
    }
}

void PlayMachine::pauseGame() {
    if (m_recorder) m_recorder->markUnreplayable();  // the pause menu's own touches are not recorded
    // Before the button's sound, which would otherwise be paused with the rest.
    PlayLayerUtil::PauseAllEffects();
    PlayLayerUtil::PlayEffect("Sound/hit.wav");
    // Kept for ResumeGame. State 38 has no case in step, so the turn stands still until the state
    // is put back.
    m_savedState = m_state;
    m_state = 38;
    setGameChildrenPaused(true);
    if (Node* pause = node(m_tags.pauseLayer)) pause->setVisible(true);
}

void PlayMachine::clearGame() {
    if (m_recorder) m_recorder->finish(m_score);  // every tree crossed: the score is final
    m_state = 39;
    // An unseen game stops here in state 39, which step does nothing for; the rest is display and
    // sound.
    if (m_unseen) return;
    PlayLayerUtil::PlayEffect("Sound/clear.wav");
    setGameChildrenPaused(true);
    if (auto* clear = static_cast<ClearLayer*>(node(m_tags.clearLayer))) {
        clear->Load(m_layer.GetMode());
        clear->setVisible(true);
        clear->setPosition(0.0f, PlayLayerUtil::WinSize().height);
        clear->runAction(Move::toPoint(0.3f, Vec2(0.0f, 0.0f)));
    }
}

void PlayMachine::ResumeGame(bool retrying) {
    // When retrying, the saved state is not restored and the paused sounds are dropped for good;
    // RetryGame sets the state itself.
    if (!retrying) {
        PlayLayerUtil::ResumeAllEffects();
        m_state = m_savedState;
    } else {
        PlayLayerUtil::StopAllEffects();
    }
    setGameChildrenPaused(false);
    if (Node* pause = node(m_tags.pauseLayer)) pause->setVisible(false);
}

// Only asks for the way out: the next step finds state 46 and stops the music there.
void PlayMachine::ReturnTitle() {
    setGameChildrenPaused(false);
    PlayLayerUtil::StopAllEffects();
    m_state = 46;
}

// The delay is kept by state 48 through the rebuild and waited for in state 5, before the start
// sign.
void PlayMachine::RetryGame(float delay) {
    ResumeGame(true);
    m_state = 48;
    m_startDelay = delay;
}

// The clear layer waits 0.3 seconds, fades for 0.5 and removes itself, while the next step already
// saves the score and brings in the result in state 26.
void PlayMachine::ReturnFromClear() {
    setGameChildrenPaused(false);
    if (Node* clear = node(m_tags.clearLayer)) {
        clear->runAction(Sequence::create({Wait::create(0.3f), Fade::toTransparent(0.5f), RemoveFromParent::create()}));
    }
    m_state = 26;
}

void PlayMachine::loadData() {
    DataPlayer& record = DataPlayerManager::getInstance()->getData(m_layer.GetDataKind());
    m_best.load(record.m_score, record.m_submitKey);
}

bool PlayMachine::saveData() {
    DataPlayer& record = DataPlayerManager::getInstance()->getData(m_layer.GetDataKind());
    // Stored into the manager's record first, because Save is told only which kind to write.
    m_best.store(record.m_score, record.m_submitKey);
    return DataPlayerManager::getInstance()->Save(m_layer.GetDataKind());
}

bool PlayMachine::setScore() {
    // Read before record is called, which may change it. Only a higher score is a new record: with
    // a best of 12, another 12 returns false and leaves the replay and the ranking alone.
    const int oldBest = m_best.best();
    // No account yet: the key stays empty (never the key of the entry the result pushes out).
    std::string key;
    DataRankingManager::getInstance()->CreateSubmitKey(m_layer.GetRankingKind(), m_score, key);
    m_best.record(m_score, key);
    if (oldBest >= m_score) return false;
    if (m_recorder) BestPlayRecord::Replace(m_layer.GetDataKind(), *m_recorder);
    DB_Ranking::getInstance()->SetNeedLoadRanking(true, m_layer.GetRankingKind());
    // Marked before the ranking is saved, so that the mark is part of what is written. For the
    // challenge ranking Save is not called here and m_saved is left as it is.
    DataRankingManager::getInstance()->getData(m_layer.GetRankingKind()).m_submitPending = 1;
    if (m_layer.GetRankingKind() != DataRankingManager::KIND_CHALLENGE &&
        !DataRankingManager::getInstance()->Save(m_layer.GetRankingKind()))
        m_saved = false;
    return true;
}

void PlayMachine::resultGame() {
    m_state = 42;
    IntrusivePtr<ResultLayer> result = engine::create<ResultLayer>();
    if (!result) return;
    result->setPosition(0.0f, PlayLayerUtil::WinSize().height);
    m_layer.addChild(result, m_tags.resultLayer, m_tags.resultLayer);
    // Runs after setScore, so the best passed here already takes this game into account.
    result->SetResultInfo(m_score, m_best.best(), m_newRecord, m_layer.GetMode());
    if (!m_saved) result->ShowSaveFailed();
    // A plain pointer, since the layer runs the action that holds this callback; an owning one
    // would make the two keep each other alive. Touches are switched on only when the layer has
    // slid into place.
    ResultLayer* raw = result.get();
    result->runAction(
        Sequence::create({Move::toPoint(0.2f, Vec2(0.0f, 0.0f)), Call::create([raw] { raw->setTouchEnabled(true); })}));
}

void PlayMachine::appearNewRecord() {
    if (m_unseen) return;
    // A squirrel from an earlier record may still be on its way, so it is removed before the new
    // one appears.
    for (int tag : {m_tags.newRecordText, m_tags.newRecordStare, m_tags.newRecordSquirrel})
        m_layer.removeChildByTag(tag, true);

    Sprite* squirrel = addSprite("game_risu_0.png", m_tags.newRecordSquirrel, 300.0f, LayoutY(-180.0f));
    if (!squirrel) return;
    const Vec2 up(300.0f, LayoutY(20.0f)), down(300.0f, LayoutY(-180.0f));
    // Every part made now, none while it plays.
    IntrusivePtr<Action> bob =
        Loop::create(Sequence::create({Move::toPoint(0.1f, Vec2(up.x, up.y + 3.0f)), Move::toPoint(0.1f, up)}));
    bob->setTag(kBobActionTag);
    IntrusivePtr<Action> frames = PlayLayerUtil::Forever("game_risu_%d.png", 4, 0.04f);
    IntrusivePtr<Action> leave = Move::toPoint(0.3f, down);
    // Rises for 0.2 seconds, bobs for 0.6, descends for 0.2 and is then removed, about one second
    // in all. The plain squirrel pointer holds because the callbacks run as part of the squirrel's
    // own action.
    squirrel->runAction(Sequence::create({
        Move::toPoint(0.2f, up),
        Call::create([squirrel, bob, frames] {
            squirrel->runAction(bob);
            squirrel->runAction(frames);
        }),
        Wait::create(0.6f),
        Call::create([squirrel, leave] {
            // The bobbing also sets the position and would work against the way down; the picture
            // animation goes on.
            squirrel->stopActionByTag(kBobActionTag);
            squirrel->runAction(leave);
        }),
        Wait::create(0.2f),
        RemoveFromParent::create(),
    }));

    // Text and stare are children of the squirrel: their positions are relative to it, they move
    // with it, and they go when it is removed. The text swells and shrinks between 0.75 and 0.95.
    if (Sprite* text = AddFrameSprite(squirrel, "game_newrecord.png", m_tags.newRecordText, -3.0f, 62.0f)) {
        text->runAction(Loop::create(Sequence::create({Scale::toFactor(0.5f, 0.75f), Scale::toFactor(0.5f, 0.95f)})));
    }
    if (Sprite* stare = AddFrameSprite(squirrel, "game_stare_0.png", m_tags.newRecordStare, 0.5f, 67.0f)) {
        stare->runAction(PlayLayerUtil::Forever("game_stare_%d.png", 4, 0.12f));
    }
}
