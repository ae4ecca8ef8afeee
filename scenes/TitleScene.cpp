/*
 * Runs the title screen as a step machine: a per-frame update walks one state number from the
 * arrival ads through the idle menu to a ranking refresh or an open panel. Touch handlers and
 * panel helpers steer it by writing that same number, while the touch-enabled flag blocks input as
 * panels slide and the leaving flag lets one scene change through. Panels are children found by
 * tag, and the update polls them to learn that they have closed. Taps count in states 12 and 13
 * alone. The share texts are built in global buffers from stored scores and ranks.
 */
#include "TitleScene.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "BannerAdDispatcher.h"
#include "CommonDispatcher.h"
#include "CommonGlobal.h"
#include "DB_Player.h"
#include "DataPlayerManager.h"
#include "ExitAdKey.h"
#include "GDPRDispatcher.h"
#include "HowtoScene.h"
#include "InterstitialDispatcher.h"
#include "ModeSelectScene.h"
#include "MovieRewardDispatcher.h"
#include "PlayLayerUtil.h"
#include "SceneRoutes.h"
#include "ShareDispatcher.h"
#include "SoundLayer.h"
#include "TitlePanel.h"
#include "engine/animation/Appearance.h"
#include "engine/animation/Motion.h"
#include "engine/animation/Timing.h"
#include "engine/input/InputListener.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneTransition.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Services.h"
#include "engine/text/SystemText.h"
#include "htmlIcon.h"

using namespace engine;

char g_message[4096];
char g_message_twitter[4096];

namespace {

const char* const kTitleAtlas = "Image/title/title1@2x.plist";
const char* const kProductionAtlas = "Image/production/production1@2x.plist";
const char* const kTitleWord = "ぼうわたり";
// Stands in for a rank that cannot be read, so the share text prints 世界99999位 instead of an unset
// number.
constexpr long kNoRank = 99999;

// Full-screen house ads shown in this run (at most one).
int s_house_ad_count = 0;

// Without an audio service the call does nothing, so callers need no check of their own; PlayMusic
// follows the same rule.
void StopMusic(bool release) {
    if (AudioService* audio = services().audio) audio->stopMusic(release);
}

void PlayMusic(const char* file, bool loop) {
    if (AudioService* audio = services().audio) audio->playMusic(file, loop);
}

// TitlePanel is not derived from Node, so this is a cross-cast that goes by the object's real
// type. A null node, or one that is no panel, gives null, which updateGame treats like a closed
// panel.
TitlePanel* PanelOf(Node* node) {
    return dynamic_cast<TitlePanel*>(node);
}

// Scale to 1.1 at once, then back to 1.0 over 0.05 s.
IntrusivePtr<Action> Pulse() {
    return Sequence::create({Scale::toFactor(0.0f, 1.1f), Scale::toFactor(0.05f, 1.0f)});
}

// The lambdas hold the label as a bare pointer, so the loop has to run on that same label, as it
// does in startRankingRefresh, and end with it. One round takes 0.2 + 0.5 + 0.4 + 0.2 = 1.3 s.
IntrusivePtr<Action> CommunicatingDots(SystemText* label) {
    auto set = [label](const char* text) { return Call::create([label, text] { label->setString(text); }); };
    return Loop::create(
        Sequence::create({set("通信中・・"), Wait::create(0.2f), set("通信中・・・"), Wait::create(0.5f),
                          set("通信中"), Wait::create(0.4f), set("通信中・"), Wait::create(0.2f)}));
}

// The menu items in the order they fold out (sound, tutorial, review, share).
const int kMenuItems[4] = {TitleScene::TAG_SOUND, TitleScene::TAG_TUTORIAL, TitleScene::TAG_REVIEW,
                           TitleScene::TAG_SHARE};

// Passed to leave() as a plain int, because the enum is local to this source while leave() is
// declared in the header.
enum LeaveKind { LEAVE_SLIDE, LEAVE_FADE };

}  // namespace

// The layer goes in under TAG_LAYER, the tag by which interstitialDecision recognises a running
// title. If the layer cannot be made, the caller gets the scene without it.
IntrusivePtr<Scene> TitleScene::scene() {
    IntrusivePtr<Scene> scene = Scene::create();
    if (!scene) return scene;
    if (IntrusivePtr<TitleScene> layer = engine::create<TitleScene>())
        scene->addChild(layer, TAG_LAYER, TAG_LAYER);
    return scene;
}

void TitleScene::ResetRun() {
    s_house_ad_count = 0;
}

TitleScene::TitleScene() : m_score(false) {}

// Fails when the base layer, the touch listener or the exit-ad key cannot be set up. A missing
// picture or label is merely left out, so later code checks what getChildByTag returns before
// using it.
bool TitleScene::init() {
    if (!ColorLayer::init(Color(0, 0, 0, 255))) return false;
    // Asked for this early to give the ad time to load: state 1 checks IsLoaded once and does not
    // wait.
    InterstitialDispatcher::getInstance()->Load();

    m_state = 0;
    schedule([this](float dt) { updateGame(dt); }, "TitleScene::updateGame");
    IntrusivePtr<TouchListener> touches = TouchListener::create();
    if (!touches) return false;
    touches->onTouchesBegan = [this](const std::vector<Touch*>& list, InputEvent*) { onTouchesBegan(list); };
    SceneRunner::shared().inputRouter().attach(touches, this);
    if (!ExitAdKey::Attach(this)) return false;

    // The atlases must be in place before the sprites below, which look up their pictures by frame
    // name.
    PlayLayerUtil::AddAtlas("Image/common/common1@2x.plist");
    PlayLayerUtil::AddAtlas(kTitleAtlas);
    const Size win = PlayLayerUtil::WinSize();
    // A frame that cannot be found gives null and adds no child, hence the checks where a scale is
    // set on the result.
    auto sprite = [this](int tag, const char* frame, float x, float y, bool shown) {
        IntrusivePtr<Sprite> s = Sprite::fromFrameName(frame);
        if (!s) return static_cast<Sprite*>(nullptr);
        s->setPosition(x, PlayLayerUtil::LayoutY(y));
        s->setVisible(shown);
        addChild(s, tag, tag);
        return s.get();
    };
    if (Sprite* s = sprite(TAG_BG_TOP, "bg_title_0.png", 160.0f, 564.0f, true)) s->setScale(1.25f);
    if (Sprite* s = sprite(TAG_BG_BOTTOM, "bg_title_1.png", 160.0f, 235.5f, true)) s->setScale(1.25f);
    PlayLayerUtil::AddBackdropSides(this, "bg_title", -2.0f, 714.0f);
    sprite(TAG_ICON_PLACEHOLDER, "ad_loading.png", 160.0f, 34.0f, true);
    sprite(TAG_GAMESTART, "btn_gamestart.png", 160.0f, 288.0f, true);
    sprite(TAG_RANKING, "btn_ranking.png", 160.0f, 226.0f, true);
    sprite(TAG_MENU, "btn_menu_title.png", 39.0f, 121.0f, true);
    sprite(TAG_MAKER, "btn_trindle.png", 277.0f, 121.0f, true);
    // The menu items have no place until the menu folds out.
    const struct {
        int tag;
        const char* frame;
    } items[] = {{TAG_SOUND, "btn_sound.png"},
                 {TAG_TUTORIAL, "btn_tutorial.png"},
                 {TAG_REVIEW, "btn_review.png"},
                 {TAG_SHARE, "btn_share.png"}};
    for (const auto& item : items) {
        if (IntrusivePtr<Sprite> s = Sprite::fromFrameName(item.frame)) {
            s->setVisible(false);
            addChild(s, item.tag, item.tag);
        }
    }
    if (GDPRDispatcher::getInstance()->isEEArea()) sprite(TAG_CONSENT, "btn_gdpr.png", 295.0f, 490.0f, true);
    if (Sprite* s = sprite(TAG_LOADING, "bg_loading.png", 160.0f, 257.0f, false)) s->setScaleY(1.3f);
    if (IntrusivePtr<SystemText> status =
            SystemText::create(BaseWebAPI::m_status_str, "Arial-BoldMT", 16.0f)) {
        status->setColor(Color(0, 0, 0));
        status->setPosition(160.0f, PlayLayerUtil::LayoutY(257.0f));
        status->setVisible(false);
        addChild(status, TAG_STATUS, TAG_STATUS);
    }
    // Z-order 12 puts the shade over the backgrounds, buttons and icon placeholder (0 to 11) and
    // under the loading panel, progress label and status label (13 to 15). It stays hidden until
    // startRankingRefresh shows it.
    if (IntrusivePtr<ColorLayer> dimmer = ColorLayer::createShade(Color(0, 0, 0, 170), win.width, win.height)) {
        dimmer->setVisible(false);
        addChild(dimmer, TAG_DIMMER, TAG_DIMMER);
    }
    m_leaving = false;
    m_menu_open = false;
    // Touches are enabled from the start, yet onTouchesBegan ignores them until the state reaches
    // 12.
    m_touch_enabled = true;
    PlayLayerUtil::PreloadEffect("Sound/menu_close.mp3");
    return true;
}

// The children go first, so this layer's sprites no longer use the atlases when those are removed.
// The common atlas added in init stays loaded.
TitleScene::~TitleScene() {
    removeAllChildren();
    PlayLayerUtil::RemoveAtlas(kTitleAtlas);
    PlayLayerUtil::RemoveAtlas(kProductionAtlas);
}

// State 11 waits for this flag before it moves to state 12, where taps begin to count.
void TitleScene::onEntryFinished() {
    ColorLayer::onEntryFinished();
    m_entry_finished = true;
}

bool TitleScene::hit(int tag, const Touch* touch) const {
    return PlayLayerUtil::HitChild(this, tag, touch);
}

// Fallthroughs let a set-up state and the state after it share one frame. States 7 and 16 have no
// case and so idle: 7 lasts until the maker panel has slid out, 16 while the scene is being
// replaced.
void TitleScene::updateGame(float dt) {
    m_timer += dt;
    CommonGlobal* global = CommonGlobal::getInstance();
    switch (m_state) {
        case 0:
            m_timer = 0.0f;
            m_state = 1;
            [[fallthrough]];
        case 1:
            if (s_house_ad_count == 0 && SceneRoutes::HouseAdReady()) {
                // Counted before the panel is built, so a panel that cannot be made still uses up
                // the run's one house ad.
                ++s_house_ad_count;
                m_state = 2;
            } else {
                BannerAdDispatcher::getInstance()->SetVisible(1);
                // Paces the interstitial: starting from 0, three arrivals count 1, 2, 3 and the
                // third may show the ad. If none is loaded then, the count stays at 3 and the next
                // arrival that finds one loaded shows it. An arrival that shows the house ad is
                // not counted.
                if (global->m_interstitial_count < 3) ++global->m_interstitial_count;
                if (InterstitialDispatcher::getInstance()->IsLoaded() && global->m_interstitial_count >= 3) {
                    global->m_interstitial_count = 0;
                    m_state = 8;
                } else {
                    m_state = 11;
                }
            }
            break;
        case 2: {
            BannerAdDispatcher::getInstance()->SetVisible(0);
            PlayMusic("Sound/next.wav", false);
            m_timer = 0.0f;
            IntrusivePtr<Node> panel = SceneRoutes::CreateHouseAdPanel();
            if (panel) {
                panel->setPosition(0.0f, 0.0f);
                addChild(panel, TAG_HOUSE_AD, TAG_HOUSE_AD);
            }
            m_touch_enabled = false;
            m_state = 3;
            [[fallthrough]];
        }
        case 3: {
            TitlePanel* panel = PanelOf(getChildByTag(TAG_HOUSE_AD));
            // A panel that could not be added counts as closed, so the title moves on instead of
            // waiting for a state that never comes. States 5 and 6 use the same test.
            if (!panel || panel->getPanelState() == 4) m_state = 4;
            break;
        }
        case 4:
            removeChildByTag(TAG_HOUSE_AD);
            BannerAdDispatcher::getInstance()->SetVisible(1);
            BannerAdDispatcher::getInstance()->Load();
            StopMusic(true);
            m_touch_enabled = true;
            m_state = 12;
            break;
        case 5: {
            TitlePanel* panel = PanelOf(getChildByTag(TAG_SOUND_PANEL));
            if (!panel || panel->getPanelState() == 4) {
                // Set before the slide-out, so the icon strip is looked after again at once, while
                // the cleared touch flag keeps taps out until the panel has gone.
                m_state = 13;
                endSoundSelect();
            }
            break;
        }
        case 6: {
            TitlePanel* panel = PanelOf(getChildByTag(TAG_MAKER_PANEL));
            if (!panel || panel->getPanelState() == 4) {
                // Idles the machine while the panel slides out; in state 13 iconUpkeep could bring
                // the icon strip back while the panel is still moving. endDevelop sets 13 at the
                // end of the slide.
                m_state = 7;
                endDevelop();
            }
            break;
        }
        case 8:
            interstitialDecision();
            break;
        case 9:
            waitInterstitialClose();
            break;
        case 10:
            m_state = 12;
            break;
        case 11:
            if (m_entry_finished) m_state = 12;
            break;
        case 12:
            // iconUpkeep retries a load only with the timer above 0, so no retry can start in this
            // same frame.
            m_timer = 0.0f;
            m_state = 13;
            [[fallthrough]];
        case 13:
            iconUpkeep();
            break;
        case 14:
            startRankingRefresh();
            m_state = 15;
            [[fallthrough]];
        case 15:
            updateRankingRefresh(dt);
            break;
        default:
            break;
    }
}

// Overwrites whatever state is set, so callers set theirs first: it stands unless the ad already
// reports closed, in which case state 10 leads on to 12.
void TitleScene::waitInterstitialClose() {
    if (InterstitialDispatcher::getInstance()->IsClose()) m_state = 10;
}

void TitleScene::showInterstitial() {
    m_state = 9;
    InterstitialDispatcher::getInstance()->Display();
    CommonGlobal::getInstance()->m_interstitial_count = 0;
    waitInterstitialClose();
}

// Decides by what is on screen. During a slide from the left the ad shows at once. In another
// transition it shows while the incoming scene is not yet visible, after the outgoing one is
// hidden; if the incoming scene is visible, state 11 goes on without the ad. With no transition, a
// running title also goes on without it, and another running scene is hidden before the ad shows.
void TitleScene::interstitialDecision() {
    Scene* running = SceneRunner::shared().getRunningScene();
    if (auto* transition = dynamic_cast<SceneTransition*>(running)) {
        if (transition->getKind() == SceneTransition::Kind::SlideFromLeft) {
            showInterstitial();
        } else if (transition->getInScene() && transition->getInScene()->isVisible()) {
            m_state = 11;
            waitInterstitialClose();
        } else {
            if (Scene* out = transition->getOutScene()) out->setVisible(false);
            showInterstitial();
        }
        return;
    }
    if (running && dynamic_cast<TitleScene*>(running->getChildByTag(TAG_LAYER))) {
        m_state = 11;
        waitInterstitialClose();
        return;
    }
    if (running) running->setVisible(false);
    showInterstitial();
}

// A load that finished without success is retried once the timer is above 0. Setting it to -1
// spaces the retries by about a second, since updateGame adds dt on each frame until it passes 0
// again.
void TitleScene::iconUpkeep() {
    htmlIcon* icon = htmlIcon::getInstance();
    if (icon->isVisible()) return;
    if (icon->isLoadSuccess()) {
        icon->setVisible(true);
        if (Node* placeholder = getChildByTag(TAG_ICON_PLACEHOLDER)) placeholder->setVisible(false);
    } else if (icon->isLoadFinish() && m_timer > 0.0f) {
        m_timer = -1.0f;
        icon->load(CommonGlobal::getInstance()->m_icon_url.c_str());
    }
}

// Taps are shut out during the refresh by the state, which is no longer 12 or 13; the touch flag
// is left as it is.
void TitleScene::startRankingRefresh() {
    if (IntrusivePtr<SystemText> progress = SystemText::create("", "Arial-BoldMT", 10.0f)) {
        progress->setColor(Color(0, 0, 0));
        progress->setAnchorPoint(Vec2(0.0f, 0.5f));
        progress->setPosition(250.0f, PlayLayerUtil::LayoutY(235.0f));
        addChild(progress, TAG_PROGRESS, TAG_PROGRESS);
        progress->runAction(CommunicatingDots(progress.get()));
    }
    for (int tag : {TAG_DIMMER, TAG_LOADING, TAG_STATUS})
        if (Node* node = getChildByTag(tag)) node->setVisible(true);
    m_score.Begin();
}

// Copies the shared status string into the label on each frame until m_score.Update returns true.
// The string is then cleared, so that the label the next title makes from it in init does not
// start with old text.
void TitleScene::updateRankingRefresh(float dt) {
    SystemText* status = getChildByTag<SystemText>(TAG_STATUS);
    if (status) status->setString(BaseWebAPI::m_status_str);
    if (!m_score.Update(dt)) return;
    removeChildByTag(TAG_PROGRESS);
    BaseWebAPI::m_status_str.clear();
    if (status) {
        status->setString("通信終了しました");
        status->setPosition(160.0f, PlayLayerUtil::LayoutY(257.0f));
    }
    if (SceneRoutes::IsExistInformation(false)) {
        replaceInformationScene();
    } else {
        replaceRankingScene();
    }
}

// The touch flag is read once, but the state again for each touch. A tap that opens a panel,
// starts the refresh or leaves changes the state, so the other fingers of the same event do
// nothing.
void TitleScene::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (!m_touch_enabled || m_leaving) return;
    for (Touch* touch : touches) {
        if (m_leaving) break;
        if (m_state != 12 && m_state != 13) continue;
        if (m_state == 12) m_state = 13;
        // The consent button is tested when the tap hit the menu button or none of the buttons; a
        // tap taken by another button does not reach it.
        bool consentTest = false;
        if (hit(TAG_GAMESTART, touch)) {
            MovieRewardDispatcher::getInstance()->Load();
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            replaceModeSelectScene();
        } else if (hit(TAG_RANKING, touch)) {
            htmlIcon::getInstance()->setVisible(false);
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            m_state = 14;
        } else if (hit(TAG_MAKER, touch)) {
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            startDevelop();
        } else if (hit(TAG_MENU, touch)) {
            touchMenu();
            consentTest = true;
        } else if (m_menu_open && hit(TAG_SOUND, touch)) {
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            startSoundSelect();
        } else if (m_menu_open && hit(TAG_TUTORIAL, touch)) {
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            replaceHowtoScene();
        } else if (m_menu_open && hit(TAG_SHARE, touch)) {
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            ShareDispatcher::getInstance()->Share(nullptr, getMessage(), nullptr);
        } else if (m_menu_open && hit(TAG_REVIEW, touch)) {
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            CommonDispatcher::getInstance()->UrlOpen(CommonGlobal::getInstance()->m_store_url.c_str());
        } else {
            consentTest = true;
        }
        if (consentTest && hit(TAG_CONSENT, touch)) GDPRDispatcher::getInstance()->showConsentForm();
    }
}

void TitleScene::touchMenu() {
    if (m_menu_open) {
        closeMenu();
        PlayLayerUtil::PlayEffect("Sound/menu_close.mp3");
    } else {
        openMenu();
        PlayLayerUtil::PlayEffect("Sound/hit.wav");
    }
}

// Items start on the menu button at scale 0.1 and fly to a column at x 25, at layout heights 322,
// 272, 222 and 172 for i = 0 to 3. They grow to 1.2 in 0.2 s, then settle at 1.0.
void TitleScene::openMenu() {
    if (m_menu_open) return;
    Node* menu = getChildByTag(TAG_MENU);
    const Vec2 from = menu ? menu->getPosition() : Vec2(39.0f, PlayLayerUtil::LayoutY(121.0f));
    if (menu) {
        menu->setColor(Color(150, 150, 150));
        menu->runAction(Pulse());
    }
    for (int i = 0; i < 4; ++i) {
        Node* item = getChildByTag(kMenuItems[i]);
        if (!item) continue;
        // Ends a fold-in still under way, whose last step would hide the item just after it was
        // opened again.
        item->stopAllActions();
        item->setPosition(from);
        item->setVisible(true);
        item->setScale(0.1f);
        const Vec2 open(25.0f, PlayLayerUtil::LayoutY(322.0f - 50.0f * static_cast<float>(i)));
        item->runAction(Parallel::create(
            {Move::toPoint(0.1f, open),
             Sequence::create({Scale::toFactor(0.2f, 1.2f), Scale::toFactor(0.05f, 1.0f)})}));
    }
    m_menu_open = true;
}

// The move hides the item after 0.1 s although the shrink takes 0.2 s, so it vanishes half-way
// through shrinking. The open flag drops at once, so items still folding away take no more taps.
void TitleScene::closeMenu() {
    if (!m_menu_open) return;
    Node* menu = getChildByTag(TAG_MENU);
    const Vec2 to = menu ? menu->getPosition() : Vec2(39.0f, PlayLayerUtil::LayoutY(121.0f));
    if (menu) {
        menu->setColor(Color(255, 255, 255));
        menu->runAction(Pulse());
    }
    for (int tag : kMenuItems) {
        Node* item = getChildByTag(tag);
        if (!item) continue;
        item->stopAllActions();
        item->setVisible(true);
        item->runAction(Parallel::create(
            {Scale::toFactor(0.2f, 0.1f), Sequence::create({Move::toPoint(0.1f, to), Visibility::hide()})}));
    }
    m_menu_open = false;
}

// The panel is made before anything changes, so a failure leaves the title as it was. It starts
// one window height up and slides down in 0.2 s; the panel takes touches after that, the title not
// until endSoundSelect has slid it out.
void TitleScene::startSoundSelect() {
    const float H = PlayLayerUtil::WinSize().height;
    IntrusivePtr<SoundLayer> panel = engine::create<SoundLayer>();
    if (!panel) return;
    m_state = 5;
    panel->setVisible(false);
    panel->setPosition(0.0f, H);
    addChild(panel, TAG_SOUND_PANEL, TAG_SOUND_PANEL);
    m_touch_enabled = false;
    // A raw pointer keeps the action from holding a reference to the very panel that runs it.
    SoundLayer* raw = panel.get();
    panel->runAction(Sequence::create({Visibility::show(), Move::toPoint(0.2f, Vec2(0.0f, 0.0f)),
                                       Call::create([raw] { raw->setPanelTouchEnabled(true); })}));
}

// updateGame has set state 13 before calling this. The removal comes last in the sequence, because
// it can destroy the node the sequence runs on. Without a panel there is no slide to wait for, so
// touches return at once.
void TitleScene::endSoundSelect() {
    StopMusic(false);
    m_timer = 0.0f;
    Node* node = getChildByTag(TAG_SOUND_PANEL);
    if (!node) {
        m_touch_enabled = true;
        return;
    }
    if (TitlePanel* panel = PanelOf(node)) panel->setPanelTouchEnabled(false);
    const float H = PlayLayerUtil::WinSize().height;
    node->runAction(
        Sequence::create({Move::toPoint(0.2f, Vec2(0.0f, H)), Visibility::hide(),
                          Call::create([this] { m_touch_enabled = true; }), RemoveFromParent::create()}));
}

// Mirrors startSoundSelect from below, starting at -H. The icon strip is hidden here; iconUpkeep
// shows it again once state 13 is back, provided its page has loaded.
void TitleScene::startDevelop() {
    IntrusivePtr<Node> panel = SceneRoutes::CreateMakerPanel();
    if (!panel) return;
    htmlIcon::getInstance()->setVisible(false);
    PlayMusic("Sound/bgm_develop.mp3", true);
    m_state = 6;
    m_touch_enabled = false;
    const float H = PlayLayerUtil::WinSize().height;
    panel->setPosition(0.0f, -H);
    Node* raw = panel.get();
    panel->runAction(Sequence::create({Move::toPoint(0.2f, Vec2(0.0f, 0.0f)), Call::create([raw] {
                                           if (TitlePanel* p = PanelOf(raw)) p->setPanelTouchEnabled(true);
                                       })}));
    addChild(panel, TAG_MAKER_PANEL, TAG_MAKER_PANEL);
}

// Taps and icon upkeep resume together when the slide ends, because the touch flag and state 13
// are set in the same step. Without a panel both are set at once.
void TitleScene::endDevelop() {
    StopMusic(false);
    m_timer = 0.0f;
    Node* node = getChildByTag(TAG_MAKER_PANEL);
    if (!node) {
        m_touch_enabled = true;
        m_state = 13;
        return;
    }
    if (TitlePanel* panel = PanelOf(node)) panel->setPanelTouchEnabled(false);
    const float H = PlayLayerUtil::WinSize().height;
    node->runAction(
        Sequence::create({Move::toPoint(0.2f, Vec2(0.0f, -H)), Visibility::hide(), Call::create([this] {
                              m_touch_enabled = true;
                              m_state = 13;
                          }),
                          RemoveFromParent::create()}));
}

// State 16 stops the step machine, and m_leaving blocks taps and a second leave, before the next
// scene is handed over. LEAVE_SLIDE slides for 0.1 s; another kind fades through black for 0.5 s.
void TitleScene::leave(IntrusivePtr<Scene> next, int kind) {
    if (m_leaving) return;
    htmlIcon::getInstance()->setVisible(false);
    m_state = 16;
    m_leaving = true;
    if (!next) return;
    if (kind == LEAVE_SLIDE) {
        SceneRunner::shared().replaceScene(SceneTransition::slideFromRight(0.1f, next));
    } else {
        SceneRunner::shared().replaceScene(SceneTransition::fade(0.5f, next, Color(0, 0, 0)));
    }
}

// m_leaving is tested here as well as in leave(), because the argument is evaluated first: without
// the test a second call would build a whole scene just to drop it. The other replace methods
// guard themselves likewise.
void TitleScene::replaceModeSelectScene() {
    if (!m_leaving) leave(ModeSelectScene::scene(), LEAVE_SLIDE);
}

void TitleScene::replaceRankingScene() {
    if (!m_leaving) leave(SceneRoutes::RankingScene(), LEAVE_FADE);
}

void TitleScene::replaceInformationScene() {
    if (m_leaving) return;
    // Written before InformationScene() builds the next scene, and left alone when the title is
    // already leaving.
    CommonGlobal::getInstance()->m_info_return_title = 0;
    leave(SceneRoutes::InformationScene(), LEAVE_FADE);
}

void TitleScene::replaceHowtoScene() {
    if (!m_leaving) leave(HowtoScene::scene(HowtoScene::KIND_TITLE), LEAVE_FADE);
}

// The index k serves both the ranking kinds and the player data kinds, so the two enums must keep
// the same order. An empty score list counts as 0. With a best of 12 and an unreadable rank, the
// first part reads 【ノーマル：12成功 : 世界99999位】. The result lies in a global buffer that the next call
// overwrites, and snprintf cuts it to fit.
char* TitleScene::getMessage() {
    DataPlayerManager* players = DataPlayerManager::getInstance();
    DB_Player* ranks = DB_Player::getInstance();
    long rank[4];
    int best[4];
    for (int k = 0; k < 4; ++k) {
        long score = 0;
        const auto kind = static_cast<DataRankingManager::Kind>(k);
        if (!ranks->GetPlayerRanking(rank[k], score, kind)) rank[k] = kNoRank;
        const DataPlayer& record = players->getData(static_cast<DataPlayerManager::DataKind>(k));
        best[k] = record.m_score.empty() ? 0 : record.m_score[0];
    }
    std::snprintf(g_message, sizeof g_message,
                  "%s 【ノーマル：%d成功 : 世界%ld位】【危険：%d成功 : 世界%ld位】【極み：%d成功 : "
                  "世界%ld位】【Lv99：Lv%dクリア : "
                  "世界%ld位】 : %s",
                  kTitleWord, best[0], rank[0], best[1], rank[1], best[2], rank[2], best[3], rank[3],
                  CommonGlobal::getInstance()->m_store_url.c_str());
    return g_message;
}

// Calls getMessage first, so g_message is overwritten too.
char* TitleScene::getMessageTwitter() {
    getMessage();
    // The share text followed by the title as a hashtag, cut to the buffer.
    std::string text = std::string(g_message) + " #" + kTitleWord;
    // Leaves room for the terminating zero: a text of 4100 bytes is cut to 4095, and the copy
    // below then writes 4096, the whole buffer.
    if (text.size() >= sizeof g_message_twitter) text.resize(sizeof g_message_twitter - 1);
    std::memcpy(g_message_twitter, text.c_str(), text.size() + 1);
    return g_message_twitter;
}
