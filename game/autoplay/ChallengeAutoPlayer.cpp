/*
 * Plays a match as a small state machine that looks at the screen once a step and answers with
 * touches. step() first ends a pending tap, then handles the announcement, the running match or
 * the result, whichever is there, and leaves the rest for later steps. stepPlay() spreads one long
 * press over many steps through the m_hold fields, and finish() collects the result and stops the
 * player until playOn() is called.
 */
#include "ChallengeAutoPlayer.h"

#include <algorithm>
#include <cstdio>

#include "AnnounceLocalScene.h"
#include "AutoPlayer.h"
#include "ChallangePlayLayer.h"
#include "ChallangeResultLayer.h"
#include "ChallengeRules.h"
#include "DataPlayerManager.h"
#include "GameScene.h"
#include "PlayCourse.h"
#include "PlayLayer.h"
#include "StickRule.h"
#include "engine/scene/SceneRunner.h"

using namespace engine;

namespace {

const char* const kStepKey = "ChallengeAutoPlayer";
constexpr int kTouchId = 8;
// Seconds a shown button is given before it is pressed, like a person's reaction.
constexpr float kButtonSettle = 0.35f;

bool Shown(const Node* node) {
    return node && node->isVisible();
}

const char* OutcomeName(ChallangeResultLayer::Outcome outcome) {
    switch (outcome) {
        case ChallangeResultLayer::OUTCOME_WIN:
            return "win";
        case ChallangeResultLayer::OUTCOME_LOSS:
            return "loss";
        case ChallangeResultLayer::OUTCOME_DRAW:
            return "draw";
        default:
            return "none";
    }
}

}  // namespace

ChallengeAutoPlayer::ChallengeAutoPlayer(const AutoplayOptions& options)
    : m_options(options), m_stepper(kStepKey, [this](float dt) { step(dt); }), m_finger(kTouchId) {}

std::string ChallengeAutoPlayer::resultLine() const {
    char line[224];
    std::snprintf(
        line, sizeof line, "result: mode=13 score=%d best=%d new_record=0 opponent=%d outcome=%s points=%d saved=%d",
        m_result.score, m_result.best, m_result.opponent, m_result.outcome.c_str(), m_result.points,
        m_result.saved ? 1 : 0);
    return line;
}

// The best score and the match count are kept. No result state is -1, so the next result starts
// its waiting time afresh.
void ChallengeAutoPlayer::playOn() {
    m_finished = false;
    m_lastResultState = -1;
    m_resultTime = 0.0f;
}

void ChallengeAutoPlayer::step(float dt) {
    if (m_finished) return;
    // A tap begun in the last step is lifted here and the step ends, which keeps it to one touch
    // event per step.
    if (m_finger.releaseTap()) return;
    if (AnnounceLocalScene* announce = AnnounceLocalScene::m_g_AnnounceSceneInstance) {
        AnnounceLocalLayer* layer = announce->getAnnounceLayer();
        // The start button of the announcement that is running (not one fading out).
        if (layer && layer->getState() == 8 &&
            SceneRunner::shared().getRunningScene() == announce->getParent()) {
            m_finger.tap(layer->getChildByTag(AnnounceLocalLayer::TAG_START_BUTTON));
            // Each start allows the deliberate miss again, so it happens at most once per match.
            m_missDone = false;
        }
        return;
    }
    // Null while another mode's game is running, so this player can stay attached during a normal
    // game without touching it.
    auto* play = dynamic_cast<ChallangePlayLayer*>(GameScene::RunningPlayLayer());
    if (!play) return;

    ChallangeResultLayer* result = play->getResultLayer();
    if (!result) {
        stepPlay(play, dt);
        return;
    }
    // The time counts from the moment the state changed. At 60 steps a second the next button is
    // pressed about 21 steps later.
    if (result->getState() != m_lastResultState) {
        m_lastResultState = result->getState();
        m_resultTime = 0.0f;
    } else {
        m_resultTime += dt;
    }
    if (result->getState() == 2) {
        Node* next = result->getChildByTag(ChallangeResultLayer::TAG_NEXT_BUTTON);
        if (Shown(next)) {
            if (m_resultTime >= kButtonSettle) m_finger.tap(next);
        } else {
            finish(play);
        }
    } else if (result->getState() == 12) {
        finish(play);
    }
}

void ChallengeAutoPlayer::stepPlay(ChallangePlayLayer* play, float dt) {
    const int state = play->getState();
    if (m_holding) {
        // Only time in state 15 counts as growth; the steps between the press and the first growth
        // add nothing.
        if (state == 15) m_held += dt;
        // Released once grown long enough (the release reaches the game before the next growth);
        // a press that did not start the growth is lifted again.
        if ((state == 15 && m_held + dt * 0.5f >= m_holdTarget) || state == 13 || state > 15) {
            m_finger.touch(Touch::Phase::Ended, m_holdPoint);
            m_holding = false;
        }
        return;
    }
    if (state != 13) return;
    const int tree = play->getTargetIndex();
    if (tree > PlayCourse::kTreeCount - 1) return;
    Node* button = play->getChildByTag(ChallangePlayLayer::TAG_STICK_BUTTON);
    if (!Shown(button)) return;
    const PlayCourse::_tPlayCourseData& next = play->getCourseEntry(tree);
    // Once the miss is done, a second try at the same tree is aimed properly.
    const bool miss = tree == m_options.missAt && !m_missDone;
    const float length =
        AutoPlayer::AimLength(next.x, PlayLayer::getTreeWidth(next.kind), play->getLongestStick(), miss);
    // Length over growth rate gives seconds: a length of 120 at a rate of 300 would be held for
    // 0.4 s.
    m_holdTarget = length / StickRule::kGrowthRate;
    m_held = 0.0f;
    // Kept so that the release lands where the press did, even if the button moves or hides
    // meanwhile.
    m_holdPoint = AutoplayFinger::WorldCentre(button);
    m_finger.touch(Touch::Phase::Began, m_holdPoint);
    m_holding = true;
    if (miss) m_missDone = true;
}

void ChallengeAutoPlayer::finish(ChallangePlayLayer* play) {
    // Set before onFinished runs at the end, so a callback may call playOn() without its reset
    // being overwritten. By then the result is complete too.
    m_finished = true;
    m_matches += 1;
    m_result.score = play->getTargetIndex();
    m_result.best = std::max(m_result.best, m_result.score);
    m_result.opponent = play->getOpponentScore();
    m_result.saved = true;
    if (ChallangeResultLayer* result = play->getResultLayer()) {
        m_result.outcome = OutcomeName(result->getOutcome());
        m_result.saved = result->isSaved();
    }
    m_result.points = ChallengeRules::ReadPoints(
        DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_CHALLENGE).m_challengePoint);
    if (onFinished) onFinished();
}
