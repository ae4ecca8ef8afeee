/*
 * Each step looks at the running screen, notes it through seen() and, when the screen is ready,
 * taps one button. m_calm ties the parts together: step() adds to it, while seen() on a new screen
 * and pressAt() after a tap set it back to zero, so both start a fresh wait. A tap that leaves the
 * screen as it was is therefore tried again after kSettle. Reaching the game scene sets m_in_game,
 * which ends the looking.
 */
#include "MenuPilot.h"

#include "GameScene.h"
#include "HowtoScene.h"
#include "LogoScene.h"
#include "ModeLayer.h"
#include "ModeSelectScene.h"
#include "TitleScene.h"
#include "engine/scene/SceneRunner.h"

#include "AnnounceLocalLayer.h"
#include "AnnounceLocalScene.h"

using namespace engine;

namespace {

const char* const kStepKey = "MenuPilot";
constexpr int kTouchId = 8;

// The screen the pilot acts on, once it has settled (no change pending or under way).
template <class T>
T* RunningLayer() {
    return SceneRunner::shared().runningLayer<T>();
}

// Mode 0 and unlisted numbers share the default, so an unknown mode ends up as a normal game.
int ModeButton(int mode) {
    switch (mode) {
        case 1:
            return ModeSelectScene::TAG_HARD;
        case 2:
            return ModeSelectScene::TAG_DANGER;
        case 3:
            return ModeSelectScene::TAG_LV99;
        case 13:
            return ModeSelectScene::TAG_CHALLENGE;
        default:
            return ModeSelectScene::TAG_NORMAL;
    }
}

}  // namespace

MenuPilot::MenuPilot(int mode)
    : m_mode(mode), m_stepper(kStepKey, [this](float dt) { step(dt); }), m_finger(kTouchId) {}

// Compares with the last entry alone, so a screen that stays is listed once, but one returned to
// is listed again: mode, howto, mode.
void MenuPilot::seen(const char* screen) {
    if (m_screens.empty() || m_screens.back() != screen) {
        m_screens.emplace_back(screen);
        m_calm = 0.0f;
    }
}

bool MenuPilot::pressAt(const Vec2& world) {
    m_finger.tapAt(world);
    m_calm = 0.0f;
    return true;
}

bool MenuPilot::press(const Node* node) {
    if (!node || !node->isVisible()) return false;
    return pressAt(AutoplayFinger::WorldCentre(node));
}

void MenuPilot::step(float dt) {
    SceneRunner& runner = SceneRunner::shared();
    if (m_finger.releaseTap()) return;
    // Returning before m_calm grows keeps the time of a scene change out of the settle wait.
    if (m_in_game || runner.isInTransition() || runner.isSceneChangePending()) return;
    m_calm += dt;

    if (GameScene::m_g_GameSceneInstance != nullptr) {
        seen("game");
        m_in_game = true;
        return;
    }
    if (RunningLayer<LogoScene>()) {
        seen("logo");
        return;
    }
    if (TitleScene* title = RunningLayer<TitleScene>()) {
        seen("title");
        if (m_calm >= kSettle && title->getState() == 13 && title->isTouchEnabled() && !title->isLeaving())
            press(title->getChildByTag(TitleScene::TAG_GAMESTART));
        return;
    }
    if (HowtoScene* howto = RunningLayer<HowtoScene>()) {
        seen("howto");
        // There is no button to look up here, so the tap goes to the middle of the design height.
        // A height of 568 gives y 284, the same as the fallback used when no design size is set.
        if (m_calm >= kSettle && howto->getState() == 2 && howto->getTimer() > 0.1f)
            pressAt(runner.getDesignSize().width > 0.0f ? Vec2(160.0f, runner.getDesignSize().height / 2.0f)
                                                        : Vec2(160.0f, 284.0f));
        return;
    }
    if (ModeSelectScene* select = RunningLayer<ModeSelectScene>()) {
        seen("mode");
        if (m_calm < kSettle || select->isLeaving()) return;
        switch (select->getState()) {
            case 2:
                press(select->getChildByTag(ModeSelectScene::TAG_NOTICE_CLOSE));
                break;
            case 8:
                press(select->getChildByTag(ModeSelectScene::TAG_NORMAL));
                break;
            case 6: {
                // The panel is asked first: while it takes touches, mode 3 needs its first slot
                // and not the mode button again.
                ModeLayer* panel = select->getModeLayer();
                if (m_mode == 3 && panel && panel->isPanelTouchEnabled()) {
                    press(panel->getChildByTag(ModeLayer::TAG_SLOT_FIRST));
                } else if (select->isTouchEnabled()) {
                    press(select->getChildByTag(ModeButton(m_mode)));
                }
                break;
            }
            default:
                break;
        }
        return;
    }
    if (AnnounceLocalScene* announce = RunningLayer<AnnounceLocalScene>()) {
        seen("announce");
        Node* layer = announce->getAnnounceLayer();
        Node* start = layer ? layer->getChildByTag(8) : nullptr;
        // AnnounceLocalLayer keeps its start button hidden until it accepts touches, so waiting
        // for it to show avoids a tap that would be ignored.
        if (m_calm >= kSettle && start && start->isVisible()) press(start);
    }
}
