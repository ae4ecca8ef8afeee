#include "AutoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <typeinfo>

#include "ChallangePlayLayer.h"
#include "ClearLayer.h"
#include "DesktopPanel.h"
#include "GameScene.h"
#include "HousePromotion.h"
#include "PauseLayer.h"
#include "Lv99Course.h"
#include "Lv99PlayLayer.h"
#include "PlayLayer.h"
#include "ResultLayer.h"
#include "StickRule.h"
#include "engine/scene/SceneRunner.h"

using namespace engine;

namespace {

const char* const kStepKey = "AutoPlayer";
// Began and Ended carry the same id, so the two halves of a press belong together.
constexpr int kTouchId = 7;

// Seconds an answer button of the continue offer needs to scale in, with a margin.
constexpr float kOfferSettle = 0.2f;
// Seconds the result screen's buttons need to fade in, with a margin.
constexpr float kButtonSettle = 0.35f;

bool Shown(const Node* node) { return node && node->isVisible(); }

}  // namespace

AutoPlayer::AutoPlayer(const AutoplayOptions& options)
    : m_options(options), m_stepper(kStepKey, [this](float dt) { step(dt); }), m_finger(kTouchId) {
    m_result.mode = options.mode;
}

std::string AutoPlayer::resultLine() const {
    char line[128];
    std::snprintf(line, sizeof line, "result: mode=%d score=%d best=%d new_record=%d saved=%d", m_result.mode,
                  m_result.score, m_result.best, m_result.newRecord ? 1 : 0, m_result.saved ? 1 : 0);
    return line;
}

// Gives the stick length to aim for, kept within 0 and longest. For a tree at 200, 40 wide, a hit
// needs 179. A miss needs 212, which puts the tip at 233, 12 past the landing limit of 221; if
// longest is only 200, it takes 147 instead, with the tip at 168, 12 short of the near edge.
float AutoPlayer::AimLength(float treeX, float width, float longest, bool miss) {
    float length = treeX - StickRule::kBaseX;  // the tip on the middle of the tree
    if (miss) {
        // Well past the far edge, or short of the near edge when the stick cannot reach that far.
        const float beyond = treeX + width / 2.0f + 1.0f + 12.0f - StickRule::kBaseX;
        const float short_ = treeX - width / 2.0f - 12.0f - StickRule::kBaseX;
        length = beyond <= longest ? beyond : short_;
    }
    if (length < 0.0f) length = 0.0f;
    return length > longest ? longest : length;
}

void AutoPlayer::step(float dt) {
    m_elapsed += dt;
    if (m_finished) return;
    if (m_finger.releaseTap()) return;
    _tGame play{};
    if (!playing(play)) return;

    if (play.machine->state() != m_lastState) {
        m_lastState = play.machine->state();
        m_stateTime = 0.0f;
    } else {
        m_stateTime += dt;
    }
    if (stepOverlays(play, dt)) return;
    stepPlay(play, dt);
}

bool AutoPlayer::playing(_tGame& play) {
    GameScene* scene = GameScene::m_g_GameSceneInstance;
    engine::Node* node = scene ? scene->getPlayLayerNode() : nullptr;
    if (!node) return false;
    // Cast once per layer: a node at the same address with the same type casts the same way.
    const std::type_info* type = &typeid(*node);
    if (node != m_seen.node || type != m_seen.type) {
        m_seen = {};
        m_seen.node = node;
        m_seen.type = type;
        auto* layer = dynamic_cast<BasePlayLayer*>(node);
        auto* host = dynamic_cast<PlayMachine::Host*>(node);
        // A challenge match is the ChallengeAutoPlayer's to play.
        if (layer && host && !dynamic_cast<ChallangePlayLayer*>(node)) {
            m_seen.game = {layer, host, &host->machine()};
            m_seen.lv99 = dynamic_cast<Lv99PlayLayer*>(node);
        }
    }
    play = m_seen.game;
    return play.layer != nullptr;
}

void AutoPlayer::stepPlay(const _tGame& play, float dt) {
    const int state = play.machine->state();
    const PlayMachine::_tTags& tags = play.machine->tags();
    if (m_holding) {
        if (state == 11) {
            m_held += dt;
            m_aimX = Lv99Course::Slide(m_aimX, m_aimWidth, m_aimVelocity * dt, m_aimMoving);
        }
        // The stick grows by `step` in each further frame; released at the frame that comes
        // closest to the aim (the release reaches the game before the next growth), or once it is
        // longest; a press that did not start the growth is lifted again.
        const float step = m_rate * dt;
        const float length = std::min(m_rate * m_held, play.machine->longestStick());
        const bool aimed = StickRule::tip(length) + step * 0.5f >= m_aimX + m_aimOffset;
        if ((state == 11 && (aimed || length >= play.machine->longestStick())) || state == 9 || state > 11) {
            m_finger.touch(Touch::Phase::Ended, m_holdPoint);
            m_holding = false;
        }
        return;
    }
    if (state == 9) {
        const int tree = play.machine->score();
        if (tree > play.host->courseLength() - 1) return;
        engine::Node* target = play.host->targetTree();
        Node* button = play.layer->getChildByTag(tags.growButton);
        if (!target || !Shown(button)) return;
        // The tree as it stands before the press (a hidden one is hidden only once the stick grows),
        // and how it slides while the stick grows, as a player who has learnt the course knows.
        const int shown = play.layer->GetMode() == GameScene::GAME_SCENE_MODE_LV99 ? tree + 1 : tree;
        const bool miss = shown == m_options.missAt && !m_missDone;
        m_aimX = target->getPositionX();
        m_aimWidth = target->getContentSize().width;
        m_aimVelocity = 0.0f;
        if (Lv99PlayLayer* lv99 = m_seen.lv99) m_aimVelocity = lv99->getCourseEntry(tree).velocity;
        m_aimMoving = true;
        m_rate = StickRule::kGrowthRate * play.host->stickSpeed();
        const float longest = play.machine->longestStick();
        m_aimOffset = AimLength(m_aimX, m_aimWidth, longest, miss) + StickRule::kBaseX - m_aimX;
        m_held = 0.0f;
        m_holdPoint = AutoplayFinger::WorldCentre(button);
        m_finger.touch(Touch::Phase::Began, m_holdPoint);
        m_holding = true;
        if (miss) m_missDone = true;  // once: after a continue the same tree is crossed
        return;
    }
    if (state == 19 && play.machine->score() == m_options.pauseAt && !m_pauseDone) {
        if (m_finger.tap(play.layer->getChildByTag(tags.menuButton))) m_pausedFor = 0.0f;
        return;
    }
    if (state == 29 && !m_offerAnswered && m_stateTime >= kOfferSettle) {
        m_counters.offers += 1;
        m_offerAnswered = true;
        if (m_options.acceptContinue) m_counters.continues += 1;
        m_finger.tap(
            play.layer->getChildByTag(m_options.acceptContinue ? tags.continueYes : tags.continueNo));
        return;
    }
    if (state != 29) m_offerAnswered = false;
    if (state == 33 && m_video && m_video->IsShowing() && m_video->Remaining() <= 0.0f) {
        if (DesktopPanel* panel = m_video->Panel()) {
            // The close button sits 130 units below the panel's centre.
            const Node* box = panel->panel();
            const Vec2 centre = box->convertToWorldSpace(
                Vec2(box->getContentSize().width / 2.0f, box->getContentSize().height / 2.0f - 130.0f));
            m_finger.tapAt(centre);
        }
    }
}

bool AutoPlayer::stepOverlays(const _tGame& play, float dt) {
    const int state = play.machine->state();
    const PlayMachine::_tTags& tags = play.machine->tags();
    if (play.machine->IsPauseGame()) {
        auto* pause = static_cast<PauseLayer*>(play.layer->getChildByTag(tags.pauseLayer));
        m_pausedFor += dt;
        if (pause && m_pausedFor >= m_options.pauseSeconds) {
            m_pauseDone = true;
            m_counters.pauses += 1;
            m_finger.tap(pause->getChildByTag(PauseLayer::TAG_CONTINUE));
        }
        return true;
    }
    if (state == 39) {
        auto* clear = static_cast<ClearLayer*>(play.layer->getChildByTag(tags.clearLayer));
        if (clear && clear->getTimeShown() >= 0.5f && clear->getPosition() == Vec2(0.0f, 0.0f)) {
            m_counters.clears += 1;
            m_finger.tap(clear->getChildByTag(ClearLayer::TAG_RESULT_BUTTON));
        }
        return true;
    }
    // The result layer is looked for again only once the tree has changed since it was missed.
    if (m_resultMissedAt == engine::Node::treeVersion()) return false;
    auto* result = static_cast<ResultLayer*>(play.layer->getChildByTag(tags.resultLayer));
    if (!result) {
        m_resultMissedAt = engine::Node::treeVersion();
        return false;
    }
    if (result->getState() != m_lastResultState) {
        m_lastResultState = result->getState();
        m_resultStateTime = 0.0f;
    } else {
        m_resultStateTime += dt;
    }
    if (!result->isTouchEnabled()) return true;
    switch (result->getState()) {
        case 8:
            if (m_resultStateTime < kButtonSettle) break;
            m_counters.submitErrors += 1;
            if (m_counters.submitRetries < m_options.submitRetries &&
                Shown(result->getChildByTag(ResultLayer::TAG_RETRY_LOADING))) {
                m_counters.submitRetries += 1;
                m_finger.tap(result->getChildByTag(ResultLayer::TAG_RETRY_LOADING));
            } else {
                m_finger.tap(result->getChildByTag(ResultLayer::TAG_ERROR_NEXT));
            }
            break;
        case 16:
            if (m_resultStateTime >= kButtonSettle)
                m_finger.tap(result->getChildByTag(ResultLayer::TAG_RANKUP_NEXT));
            break;
        case 20:
            finish(play);
            break;
        default:
            break;
    }
    return true;
}

void AutoPlayer::finish(const _tGame& play) {
    m_finished = true;
    m_result.mode = static_cast<int>(play.layer->GetMode());
    m_result.score = play.machine->score();
    m_result.best = play.machine->best();
    m_result.newRecord = play.machine->isNewRecord();
    m_result.saved = play.machine->isSaved();
    if (onFinished) onFinished();
}
