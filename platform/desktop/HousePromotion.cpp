/*
 * Plays the load, show and close cycle of an advertisement without a network. Load only notes the
 * current frame, and IsLoading and IsLoaded derive their answers by comparing it with the frame
 * counter. Display builds the panel, enters Shown and pauses the sound; Close undoes this and
 * settles the reward. The panel is looked up by tag in the overlay instead of being stored, so one
 * removed from outside is noticed.
 */
#include "HousePromotion.h"

#include <cmath>
#include <cstdio>

#include "CommonDispatcher.h"
#include "CommonGlobal.h"
#include "DesktopPanel.h"
#include "engine/scene/SceneRunner.h"
#include "engine/services/Services.h"

namespace {

// Each kind has its own tag, so a lookup for one never finds the other's panel.
constexpr int kInterstitialTag = 0x7e53;
constexpr int kRewardedTag = 0x7e54;
constexpr int kCountdownTag = 1;
const char* const kStepKey = "HousePromotion.countdown";

engine::Layer* overlay() {
    return engine::SceneRunner::shared().overlay();
}

}  // namespace

HousePromotion::HousePromotion(Kind kind, float rewardSeconds)
    : m_kind(kind), m_rewardSeconds(rewardSeconds), m_tag(kind == Kind::Rewarded ? kRewardedTag : kInterstitialTag) {}

HousePromotion::~HousePromotion() {
    // The panel's call-backs point at this object; it must not outlive it. The
    // panel is only looked up while the overlay still holds it.
    if (m_state == State::Shown) {
        if (DesktopPanel* panel = Panel()) {
            panel->unschedule(kStepKey);
            panel->removeFromParent();
        }
    }
}

void HousePromotion::Load() {
    // Otherwise a state left at Shown without a panel would make the next line refuse each later
    // load.
    recoverLostPanel();
    // Repeated calls while loading keep the first frame number, so calling Load in each frame does
    // not delay readiness.
    if (m_state != State::Idle) return;
    m_state = State::Loading;
    m_loadFrame = engine::SceneRunner::shared().getTotalFrames();
}

bool HousePromotion::IsLoading() const {
    return m_state == State::Loading && engine::SceneRunner::shared().getTotalFrames() == m_loadFrame;
}

bool HousePromotion::IsLoaded() const {
    // After a Load in frame 100, IsLoading is true during frame 100 and IsLoaded from frame 101
    // on.
    return m_state == State::Loading && engine::SceneRunner::shared().getTotalFrames() != m_loadFrame;
}

DesktopPanel* HousePromotion::Panel() const {
    engine::Layer* layer = overlay();
    if (layer == nullptr || m_state != State::Shown) return nullptr;
    return dynamic_cast<DesktopPanel*>(layer->getChildByTag(m_tag));
}

bool HousePromotion::IsClose() const {
    return m_state != State::Shown || Panel() == nullptr;
}

void HousePromotion::recoverLostPanel() {
    // The overlay was cleared under a shown promotion (the SceneRunner was reset):
    // it counts as closed.
    if (m_state == State::Shown && Panel() == nullptr) Close();
}

void HousePromotion::Display() {
    if (!IsLoaded() || overlay() == nullptr) return;
    engine::IntrusivePtr<DesktopPanel> panel = DesktopPanel::create(280.0f, 340.0f);
    if (!panel) return;

    const bool rewarded = m_kind == Kind::Rewarded;
    panel->addText("おすすめゲーム", 22.0f, 120.0f, engine::Color(0xc0, 0x62, 0x1a));
    panel->addText("同じ作者のほかのゲームも", 15.0f, 60.0f);
    panel->addText("あそんでみてください", 15.0f, 36.0f);
    panel->addButton("ゲーム一覧を見る", 0.0f, -30.0f, 200.0f, 40.0f, [] {
        CommonDispatcher::getInstance()->UrlOpen(CommonGlobal::getInstance()->m_maker_applist_url.c_str());
    });
    panel->addButton("閉じる", 0.0f, -130.0f, 120.0f, 36.0f, [this] { Close(); });
    panel->onBack = [this] { Close(); };
    if (rewarded) {
        engine::SystemText* countdown = panel->addText("", 15.0f, -80.0f, engine::Color(170, 60, 40));
        if (countdown != nullptr) countdown->setTag(kCountdownTag);
        panel->schedule([this](float dt) { step(dt); }, kStepKey);
    }
    // The tag serves as z-order too; Panel() depends on it to find this node.
    overlay()->addChild(panel, m_tag, m_tag);

    // Must precede showCountdown, which gets its panel from Panel() and would find none in another
    // state.
    m_state = State::Shown;
    m_reward = false;
    m_remaining = rewarded ? m_rewardSeconds : 0.0f;
    showCountdown();

    engine::AudioService* audio = engine::services().audio;
    // Remembered so that Close does not start music that was already silent before the promotion.
    m_musicPaused = audio != nullptr && audio->isMusicPlaying();
    if (audio != nullptr) {
        if (m_musicPaused) audio->pauseMusic();
        audio->pauseAllEffects();
    }
}

void HousePromotion::Close() {
    if (m_state != State::Shown) return;
    // The kind is tested because an interstitial has 0 seconds remaining and would otherwise earn
    // a reward. With 0.4 seconds left a rewarded one gives none.
    if (m_kind == Kind::Rewarded) m_reward = m_remaining <= 0.0f;
    // Looked up before the state changes, since Panel() answers null once it is no longer Shown.
    DesktopPanel* panel = Panel();
    m_state = State::Idle;
    if (panel != nullptr) {
        panel->unschedule(kStepKey);
        panel->removeFromParent();
    }
    engine::AudioService* audio = engine::services().audio;
    if (audio != nullptr) {
        if (m_musicPaused) audio->resumeMusic();
        audio->resumeAllEffects();
    }
    m_musicPaused = false;
}

void HousePromotion::step(float dt) {
    if (m_state != State::Shown || m_remaining <= 0.0f) return;
    m_remaining -= dt;
    // Clamped so that Remaining() does not go negative when a frame overshoots the end.
    if (m_remaining < 0.0f) m_remaining = 0.0f;
    showCountdown();
}

void HousePromotion::showCountdown() {
    DesktopPanel* panel = Panel();
    if (panel == nullptr || m_kind != Kind::Rewarded) return;
    // addText attaches labels to the inner board, so the search starts there and not at the
    // DesktopPanel itself.
    auto* label = dynamic_cast<engine::SystemText*>(panel->panel()->getChildByTag(kCountdownTag));
    if (label == nullptr) return;
    if (m_remaining > 0.0f) {
        char text[64];
        // Rounded up: 4.2 seconds reads as 5, and the count shows 1 until time runs out, never 0.
        std::snprintf(text, sizeof(text), "あと %d 秒でごほうび", static_cast<int>(std::ceil(m_remaining)));
        label->setString(text);
    } else {
        label->setString("ごほうびを獲得しました");
    }
}
