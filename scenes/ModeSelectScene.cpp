/*
 * Builds the mode select layer from the saved player data and moves it through numbered steps.
 * build() creates the children once, and the other methods find them again by tag. updateGame()
 * advances m_state until it rests in 2 (notice up), 6 (all buttons) or 8 (first run), and
 * onTouchesBegan() acts only in those three. Two flags gate the input besides the state:
 * m_touch_enabled is off while the start-level panel is out, and m_leaving stays set once a scene
 * change has begun, so the first way out taken wins.
 */
#include "ModeSelectScene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "DB_Player.h"
#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "ExitAdKey.h"
#include "GameScene.h"
#include "HowtoScene.h"
#include "KeyTouch.h"
#include "ModeLayer.h"
#include "PlayLayerUtil.h"
#include "TitleScene.h"
#include "engine/animation/Appearance.h"
#include "engine/animation/FrameAnimation.h"
#include "engine/animation/Motion.h"
#include "engine/animation/Timing.h"
#include "engine/base/Random.h"
#include "engine/input/InputListener.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneTransition.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"
#include "engine/text/SystemText.h"

// The challenge tables and the announcement screen.
#include "AnnounceLocalLayer.h"
#include "AnnounceLocalScene.h"
#include "ClassData.h"

using namespace engine;

namespace {

// Shared by init() and the destructor, so the atlases added are the same ones removed.
const char* const kSelectAtlases[] = {"Image/select/select1@2x.plist", "Image/select/select2@2x.plist"};
// Loaded only when the notice is due: state 1 adds it, and closing the notice or the destructor
// removes it.
const char* const kInfoAtlas = "Image/info/info1@2x.plist";
const char* const kLv99Font = "Image/font/game_lvfont.fnt";
// Stored in the system data when the notice comes up. State 0 tests the stored value against a
// literal 5, one below this number, so a new notice has to raise both.
constexpr int kNoticeVersion = 6;
// Marks the running idle round on the character, so that the loop can tell whether one is still
// going.
constexpr int kIdleActionTag = 100;

// The start argument of the 50-tree games: any non-null pointer, not read.
int s_plain_arg = 0;

int ChallengeClass(int points) {
    return ClassData::getInstance()->GetClass(points);
}

// The binding has to name each field of the record; the three that aren't needed are cast to void
// to avoid unused warnings.
std::string ClassName(int challengeClass) {
    // A class record holds, in order: minimum points, gain limit, badge, name.
    const auto [minimum, gain, badge, name] =
        ClassData::getInstance()->GetClassInfo(static_cast<unsigned>(challengeClass));
    (void)minimum;
    (void)gain;
    (void)badge;
    return name;
}

// Gives an empty pointer when the animation can't be made. Count and delay swap places in the call
// to fromPattern(). A run lasts count times delay, so 5 frames at 0.08 s take 0.4 s.
IntrusivePtr<Action> Frames(const char* pattern, int count, float delay) {
    IntrusivePtr<FrameAnimation> animation = FrameAnimation::fromPattern(pattern, delay, count);
    return animation ? IntrusivePtr<Action>(PlayFrames::create(animation)) : IntrusivePtr<Action>();
}

// Puts a resting frame back after an animation. The action holds a bare pointer, so it has to run
// on the sprite itself or on something that doesn't outlive it.
IntrusivePtr<Action> ShowFrame(Sprite* sprite, const char* frame) {
    return Call::create([sprite, frame] { sprite->setSpriteFrame(frame); });
}

}  // namespace

// A layer that can't be created leaves an empty scene, which is still returned; only a failed
// scene gives null.
IntrusivePtr<Scene> ModeSelectScene::scene() {
    IntrusivePtr<Scene> scene = Scene::create();
    if (!scene) return scene;
    if (IntrusivePtr<ModeSelectScene> layer = engine::create<ModeSelectScene>()) scene->addChild(layer);
    return scene;
}

// Folds the class numbers into 15 badges: 0 below class 1, one badge per ten classes up to 49, one
// per class from 50 to 57, and 14 from 58 up. Class 9 gives 9 / 10 + 1 = 1, class 49 gives 5,
// class 50 gives 50 - 44 = 6 and class 57 gives 13, so the ranges join without a gap.
int ModeSelectScene::BadgeIndex(int c) {
    if (c < 1) return 0;
    if (c < 50) return c / 10 + 1;
    if (c < 58) return c - 44;
    return 14;
}

// The cleared flag has to be known before build(), and the children have to exist before
// startIdleAnimation() looks them up, so those steps keep this order. False means that the base
// layer, the touch listener or the exit key could not be set up.
bool ModeSelectScene::init() {
    if (!ColorLayer::init(Color(0, 0, 0, 255))) return false;
    schedule([this](float dt) { updateGame(dt); }, "ModeSelectScene::updateGame", 0.016f);
    IntrusivePtr<TouchListener> touches = TouchListener::create();
    if (!touches) return false;
    touches->onTouchesBegan = [this](const std::vector<Touch*>& list, InputEvent*) { onTouchesBegan(list); };
    SceneRunner::shared().inputRouter().attach(touches, this);
    if (!ExitAdKey::Attach(this)) return false;
    // While the first-run notice is up, the back key closes it as its close button does.
    KeyTouch::AttachTap(
        this, KeyCode::Back, [this] { return m_state == 2 && !m_leaving && getChildByTag(TAG_NOTICE_CLOSE); },
        [this] { return m_touch_enabled ? getChildByTag(TAG_NOTICE_CLOSE) : nullptr; });
    m_leaving = false;

    PlayLayerUtil::AddAtlas("Image/common/common1@2x.plist");
    for (const char* atlas : kSelectAtlases) PlayLayerUtil::AddAtlas(atlas);
    m_touch_enabled = true;
    m_entry_finished = false;
    m_state = 0;
    const DataPlayer& lv99 = DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_LV99);
    // Only the first score entry counts, and it must be 100 or more: 99 leaves the flag false.
    // Emptiness is tested first, because reading entry 0 of an empty list would be out of bounds.
    m_lv99_cleared = !lv99.m_score.empty() && lv99.m_score[0] > 99;
    build();
    PlayLayerUtil::PreloadEffect("Sound/next.wav");
    startIdleAnimation();
    return true;
}

// Children go first, because their sprites show frames of the atlases dropped after them. The
// notice atlas is dropped here too, for a scene that ends with the notice still open.
ModeSelectScene::~ModeSelectScene() {
    removeAllChildren();
    for (const char* atlas : kSelectAtlases) PlayLayerUtil::RemoveAtlas(atlas);
    PlayLayerUtil::RemoveAtlas(kInfoAtlas);
}

// Each piece is added only if it could be created, so a missing image costs that one piece and not
// the whole screen. Code that looks a child up by tag must therefore allow for null.
void ModeSelectScene::build() {
    const Size win = PlayLayerUtil::WinSize();
    const DataSystem& system = DataSystemManager::getInstance()->getData();
    DataPlayerManager* players = DataPlayerManager::getInstance();
    const bool firstRun = system.m_firstRun != 0;

    // Returns a plain pointer, which the parent keeps alive after the local reference is gone, or
    // null when the frame is missing.
    auto sprite = [this](int tag, const std::string& frame, float x, float y) {
        IntrusivePtr<Sprite> s = Sprite::fromFrameName(frame);
        if (!s) return static_cast<Sprite*>(nullptr);
        s->setPosition(x, PlayLayerUtil::LayoutY(y));
        addChild(s, tag, tag);
        return s.get();
    };
    auto shade = [this, &win](int tag, uint8_t opacity) {
        IntrusivePtr<ColorLayer> layer = ColorLayer::createShade(Color(0, 0, 0, opacity), win.width, win.height);
        if (layer) addChild(layer, tag, tag);
        return layer.get();
    };

    if (Sprite* s = sprite(TAG_BG_TOP, "bg_select_0.png", 160.0f, 587.5f)) s->setScale(1.25f);
    if (Sprite* s = sprite(TAG_BG_BOTTOM, "bg_select_1.png", 160.0f, 258.5f)) s->setScale(1.25f);
    PlayLayerUtil::AddBackdropSides(this, "bg_select", -2.0f, 712.5f);
    if (m_lv99_cleared) sprite(TAG_LV99_CLEAR, "lv_clear.png", 277.0f, 176.0f);
    sprite(TAG_NORMAL, "btn_normal.png", 86.0f, 398.5f);
    sprite(TAG_HARD, "btn_pro.png", 234.0f, 398.5f);
    sprite(TAG_DANGER, "btn_pro2.png", 86.0f, 352.5f);
    sprite(TAG_LV99, "btn_challenge_lv99.png", 68.0f, 115.0f);
    sprite(TAG_CHALLENGE, "btn_challenge.png", 72.0f, 241.0f);

    const int points = players->getData(DataPlayerManager::DATA_KIND_CHALLENGE).m_challengePoint;
    const int challengeClass = ChallengeClass(points);
    if (IntrusivePtr<SystemText> name =
            SystemText::create(ClassName(challengeClass), "Arial-BoldMT", 18.0f)) {
        name->setColor(Color(0, 0, 0));
        name->setPosition(236.0f, PlayLayerUtil::LayoutY(241.0f));
        addChild(name, TAG_CLASS_NAME, TAG_CLASS_NAME);
    }
    char badge[48];
    // Class 23 has badge 23 / 10 + 1 = 3 and so uses select_rankback3.png.
    std::snprintf(badge, sizeof badge, "select_rankback%d.png", BadgeIndex(challengeClass));
    sprite(TAG_CLASS_BADGE, badge, 151.0f, 241.0f);

    // The shade lies at z 14, above the other buttons but below the normal button at 15 and the
    // hint at 16, so those two stay bright. This matches state 8, which accepts a touch on the
    // normal button only.
    if (firstRun) {
        shade(TAG_FIRST_RUN_SHADE, 170);
        sprite(TAG_FIRST_RUN_HINT, "select_info_0.png", 203.0f, 351.0f);
    }
    sprite(TAG_LV99_LOGO, "rogo_lv99.png", 93.0f, 177.5f);
    sprite(TAG_LV99_PLAYER, "lv_player.png", 213.0f, 194.0f);

    const DataPlayer& lv99 = players->getData(DataPlayerManager::DATA_KIND_LV99);
    char text[32];
    // At least two digits: level 7 is shown as 07, and a player without a score gets 00.
    std::snprintf(text, sizeof text, "%02d", lv99.m_score.empty() ? 0 : lv99.m_score[0]);
    if (IntrusivePtr<BitmapText> level = BitmapText::create(text, kLv99Font)) {
        level->setColor(Color(255, 255, 255));
        level->setPosition(238.0f, PlayLayerUtil::LayoutY(135.0f));
        addChild(level, TAG_LV99_LABELS, TAG_LV99_LABELS);
    }
    long rank = 0;
    long score = 0;
    // Clears the level text left in the shared buffer, so that without a ranking the rank label
    // stays blank instead of repeating the level.
    text[0] = '\0';
    if (DB_Player::getInstance()->GetPlayerRanking(rank, score, DataRankingManager::KIND_LV99))
        std::snprintf(text, sizeof text, "%ld", rank);
    if (IntrusivePtr<BitmapText> rankLabel = BitmapText::create(text, kLv99Font)) {
        rankLabel->setColor(Color(255, 255, 255));
        rankLabel->setScale(0.857f);
        rankLabel->setPosition(238.0f, PlayLayerUtil::LayoutY(96.5f));
        // Has the same tag as the level label, so a lookup by tag can't tell the two apart.
        addChild(rankLabel, TAG_LV99_LABELS, TAG_LV99_LABELS);
    }
    sprite(TAG_BACK, "btn_back.png", 160.0f, 40.0f);

    if (IntrusivePtr<ModeLayer> panel = engine::create<ModeLayer>()) {
        panel->setVisible(false);
        // Parked one window height away; startLvSelect() slides it to the origin and endLvSelect()
        // brings it back here.
        panel->setPosition(0.0f, win.height);
        addChild(panel, TAG_MODE_LAYER, TAG_MODE_LAYER);
    }
    // The level panel's shade turns the design area black; beyond it the select's scenery
    // stays in sight, dimmed by a shade of its own under that one.
    if (IntrusivePtr<ColorLayer> beyond = ColorLayer::createShade(Color(0, 0, 0, 170))) {
        beyond->setVisible(false);
        // Same z as the panel shade but a tag of its own, so the two can be faded to different
        // values. It is added first to be drawn under the other one.
        addChild(beyond, TAG_PANEL_SHADE, TAG_PANEL_SHADE_BEYOND);
    }
    // The opacity is only a start value: startLvSelect() sets it to 0 and fades it to 255.
    if (ColorLayer* panelShade = shade(TAG_PANEL_SHADE, 170)) {
        panelShade->setCoversWindow(false);
        panelShade->setVisible(false);
    }
}

// The loop repeats a small callback, which starts a round only when no action with the idle tag is
// left on the character. Building each round afresh gives it a new random pause, where one looped
// sequence would keep the same pause for good. Without the character nothing is started.
void ModeSelectScene::startIdleAnimation() {
    Sprite* player = getChildByTag<Sprite>(TAG_LV99_PLAYER);
    Sprite* logo = getChildByTag<Sprite>(TAG_LV99_LOGO);
    if (!player) return;
    const bool cleared = m_lv99_cleared;
    player->runAction(Loop::create(Call::create([player, logo, cleared] {
        if (player->getActionByTag(kIdleActionTag)) return;
        // A draw of 0.5 waits 0.7 + 1.5 = 2.2 s.
        const float wait = 0.7f + 3.0f * static_cast<float>(Random::cosmetic().uniform());
        IntrusivePtr<Action> logoRound;
        if (logo) {
            // Runs as an action of the logo itself, so it plays beside the character's frames
            // instead of delaying them. The call ends at once, while the logo needs 2 x 5 x 0.08 =
            // 0.8 s.
            logoRound = Call::create([logo] {
                logo->runAction(Sequence::create(
                    {Repeat::create(Frames("lv99_%d.png", 5, 0.08f), 2), ShowFrame(logo, "rogo_lv99.png")}));
            });
        }
        // The cleared jump plays once, 7 x 0.14 = 0.98 s; the normal move plays twice, 2 x 3 x
        // 0.14 = 0.84 s. Both outlast the logo's part.
        IntrusivePtr<Action> playerRound =
            cleared ? Frames("lv_clear_jump_%d.png", 7, 0.14f)
                    : IntrusivePtr<Action>(Repeat::create(Frames("lv_player_%d.png", 3, 0.14f), 2));
        IntrusivePtr<Sequence> round =
            Sequence::create({Wait::create(wait), logoRound, playerRound, ShowFrame(player, "lv_player.png"),
                              Wait::create(1.2f)});
        // Without the tag the loop's next call would find no idle action and start a second round
        // on top of this one.
        round->setTag(kIdleActionTag);
        player->runAction(round);
    })));
}

void ModeSelectScene::onEntryFinished() {
    ColorLayer::onEntryFinished();
    // Releases state 0; until the entry transition has ended, no notice opens and no button
    // reacts.
    m_entry_finished = true;
}

ModeLayer* ModeSelectScene::getModeLayer() const {
    return getChildByTag<ModeLayer>(TAG_MODE_LAYER);
}

// From 0 the steps lead to 7 and 8 on a first run, to 1 and 2 when the notice is due, or straight
// to 3. States 3, 4 and 5 last one tick each and end in 6, a short pause before the buttons work.
// The resting states have no case here: 2 is left by closing the notice, 6 and 8 by leaving the
// scene.
void ModeSelectScene::updateGame(float) {
    DataSystem& system = DataSystemManager::getInstance()->getData();
    switch (m_state) {
        case 0:
            if (!m_entry_finished) break;
            if (system.m_firstRun != 0) {
                // Tested before the notice, so a first run shows no notice and leaves the stored
                // version as it is.
                m_state = 7;
            } else if (system.m_noticeVersion > 5) {
                m_state = 3;
            } else {
                // Changed in memory only; this scene saves it when the notice is closed. A stored
                // 5 shows the notice, a stored 6 skips it.
                system.m_noticeVersion = kNoticeVersion;
                m_state = 1;
            }
            break;
        case 1: {
            PlayLayerUtil::PlayEffect("Sound/next.wav");
            // Has to come before the sprites below, which are looked up by frame name.
            PlayLayerUtil::AddAtlas(kInfoAtlas);
            const Size win = PlayLayerUtil::WinSize();
            if (IntrusivePtr<ColorLayer> shade =
                    ColorLayer::createShade(Color(0, 0, 0, 200), win.width, win.height))
                addChild(shade, TAG_NOTICE_SHADE, TAG_NOTICE_SHADE);
            const struct {
                int tag;
                const char* frame;
                float y;
            } notice[] = {{TAG_NOTICE, "info_ver6.png", 302.0f},
                          {TAG_NOTICE_CLOSE, "btn_close_info.png", 116.0f}};
            for (const auto& n : notice) {
                if (IntrusivePtr<Sprite> s = Sprite::fromFrameName(n.frame)) {
                    s->setPosition(160.0f, PlayLayerUtil::LayoutY(n.y));
                    addChild(s, n.tag, n.tag);
                }
            }
            m_state = 2;
            break;
        }
        case 3:
            m_state = 4;
            break;
        case 4:
            m_state = 5;
            break;
        case 5:
            m_state = 6;
            break;
        case 7:
            m_state = 8;
            break;
        default:
            break;
    }
}

void ModeSelectScene::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (m_leaving || !m_touch_enabled) return;
    auto hit = [this](int tag, const Touch* touch) { return PlayLayerUtil::HitChild(this, tag, touch); };
    auto click = [] { PlayLayerUtil::PlayEffect("Sound/hit.wav"); };
    for (Touch* touch : touches) {
        // Checked again for each touch, because the one before may have started a scene change or
        // opened the panel; a second finger in the same event then does nothing.
        if (m_leaving || !m_touch_enabled) return;
        if (m_state == 2) {
            if (hit(TAG_NOTICE_CLOSE, touch)) {
                // The sprites go before the atlas that holds their frames.
                removeChildByTag(TAG_NOTICE_CLOSE);
                removeChildByTag(TAG_NOTICE);
                removeChildByTag(TAG_NOTICE_SHADE);
                PlayLayerUtil::RemoveAtlas(kInfoAtlas);
                DataSystemManager::getInstance()->Save();
                click();
                // Joins the path of a run without a notice, which needs three more ticks to reach
                // the buttons.
                m_state = 3;
                return;
            }
        } else if (m_state == 8) {
            if (hit(TAG_NORMAL, touch)) {
                click();
                IntrusivePtr<Scene> howto = HowtoScene::scene(HowtoScene::KIND_FIRST_GAME);
                if (howto)
                    SceneRunner::shared().replaceScene(SceneTransition::fade(0.5f, howto, Color(0, 0, 0)));
                m_leaving = true;
                return;
            }
        } else if (m_state == 6) {
            const struct {
                int tag;
                int action;  // game mode 0-2, or 7 Lv99 panel, 8 challenge, 13 back
            } buttons[] = {{TAG_NORMAL, 0}, {TAG_HARD, 1},      {TAG_DANGER, 2},
                           {TAG_LV99, 7},   {TAG_CHALLENGE, 8}, {TAG_BACK, 13}};
            // The first button hit takes the touch, and the break at the end keeps one touch from
            // pressing two overlapping buttons.
            for (const auto& b : buttons) {
                if (!hit(b.tag, touch)) continue;
                click();
                switch (b.action) {
                    case 7:
                        startLvSelect();
                        break;
                    case 8:
                        replaceAnnounceLocalScene(0);
                        break;
                    case 13:
                        replaceTitleScene();
                        break;
                    default:
                        // The table value is the game mode itself: the danger button passes 2.
                        replaceGameScene(b.action);
                        break;
                }
                break;
            }
        }
    }
}

void ModeSelectScene::replaceTitleScene() {
    if (m_leaving) return;
    // Set before the title is built, so a further call returns at once.
    m_leaving = true;
    IntrusivePtr<Scene> title = TitleScene::scene();
    if (title) SceneRunner::shared().replaceScene(SceneTransition::slideFromLeft(0.1f, title));
}

// The mode is cast straight to GameSceneMode, so callers must pass a valid one; the button table
// passes 0 to 2.
void ModeSelectScene::replaceGameScene(int mode) {
    if (m_leaving) return;
    m_leaving = true;
    IntrusivePtr<Scene> game = GameScene::scene(static_cast<GameScene::GameSceneMode>(mode), &s_plain_arg);
    if (game) SceneRunner::shared().replaceScene(SceneTransition::tiles(1.0f, game));
    PlayLayerUtil::StopMusic();
}

void ModeSelectScene::replaceAnnounceLocalScene(int mode) {
    if (m_leaving) return;
    m_leaving = true;
    // A local record handed over by address: it is valid only until this method returns, so the
    // announcement has to take what it needs while its scene is being created.
    AnnounceLocalLayer::_tAnnounceLocalLayerArg record;
    AnnounceLocalScene::BuildRecord(record);
    IntrusivePtr<Scene> announce =
        AnnounceLocalScene::scene(static_cast<AnnounceLocalScene::AnnounceLocalSceneMode>(mode), &record);
    if (announce) SceneRunner::shared().replaceScene(SceneTransition::tiles(1.0f, announce));
}

// Input passes from the scene to the panel: the scene's touches go off at once, the panel's come
// on only after the 0.2 s slide, so a tap during the slide reaches neither. m_state stays as it is
// all the while. Without a panel the method returns before it turns anything off, and the buttons
// keep working.
void ModeSelectScene::startLvSelect() {
    ModeLayer* panel = getModeLayer();
    if (!panel) return;
    m_touch_enabled = false;
    panel->setVisible(true);
    panel->runAction(Sequence::create({Visibility::show(), Move::toPoint(0.2f, Vec2(0.0f, 0.0f)),
                                       Call::create([panel] { panel->setPanelTouchEnabled(true); })}));
    if (Node* shade = getChildByTag(TAG_PANEL_SHADE)) {
        // Drops a fade-out left from endLvSelect(), whose last step would hide the shade again.
        shade->stopAllActions();
        shade->setOpacity(0);
        shade->setVisible(true);
        shade->runAction(Fade::toOpacity(0.2f, 255));
    }
    if (Node* beyond = getChildByTag(TAG_PANEL_SHADE_BEYOND)) {
        beyond->stopAllActions();
        beyond->setOpacity(0);
        beyond->setVisible(true);
        beyond->runAction(Fade::toOpacity(0.2f, 170));
    }
}

// The reverse of startLvSelect(): the panel loses its touches first, and the scene gets them back
// only when the panel has slid out and been hidden.
void ModeSelectScene::endLvSelect() {
    ModeLayer* panel = getModeLayer();
    if (!panel) return;
    panel->setPanelTouchEnabled(false);
    const float H = PlayLayerUtil::WinSize().height;
    panel->runAction(Sequence::create({Move::toPoint(0.2f, Vec2(0.0f, H)), Visibility::hide(),
                                       Call::create([this] { m_touch_enabled = true; })}));
    if (Node* shade = getChildByTag(TAG_PANEL_SHADE)) {
        shade->stopAllActions();
        shade->runAction(Sequence::create({Fade::toOpacity(0.2f, 0), Visibility::hide()}));
    }
    if (Node* beyond = getChildByTag(TAG_PANEL_SHADE_BEYOND)) {
        beyond->stopAllActions();
        beyond->runAction(Sequence::create({Fade::toOpacity(0.2f, 0), Visibility::hide()}));
    }
}
