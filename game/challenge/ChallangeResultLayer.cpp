/*
 * Builds the result screen once, fills it in for a match, and then plays it as a chain of numbered
 * steps. init creates the buttons, star panel and banner hidden, and UpdateResult decides which of
 * them to show and saves a win's points. updateGame then moves m_state: 0 to 2 is a short delay, 3
 * to 11 the star count, 13 to 17 the retry. States 2 and 12 wait for a touch, and onTouchesBegan
 * starts the next stretch by setting m_state itself. During the count m_arg.m_playerPoint rises
 * while m_pointsToAdd falls, so their sum stays the total after the match.
 */
#include "ChallangeResultLayer.h"

#include <cstdio>

#include "BasePlayLayer.h"
#include "ChallengeRules.h"
#include "ClassData.h"
#include "DataPlayerManager.h"
#include "GameScene.h"
#include "IconAd.h"
#include "InterstitialDispatcher.h"
#include "PlayLayerUtil.h"
#include "ResultRetry.h"
#include "engine/animation/Appearance.h"
#include "engine/animation/Motion.h"
#include "engine/animation/Timing.h"
#include "engine/base/Log.h"
#include "engine/input/InputListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"
#include "engine/text/SystemText.h"

using namespace engine;
using PlayLayerUtil::AddScoreText;
using PlayLayerUtil::AddTopSprite;
using PlayLayerUtil::TopY;

namespace {

const char* const kResultAtlas = "Image/result/result3@2x.plist";
const char* const kNameFont = "Arial-BoldMT";

// Returns a plain pointer for further set-up; the parent holds the label once it is added. Null
// means that the label could not be created, so callers check it.
Node* AddName(Node* parent, const std::string& text, float size, int tag, float x, float y) {
    IntrusivePtr<SystemText> label = SystemText::create(text, kNameFont, size);
    if (!label) return nullptr;
    label->setColor(Color(0, 0, 0));
    label->setPosition(x, TopY(y));
    parent->addChild(label, tag, tag);
    return label.get();
}

// The buffer holds even the longest int: 11 + 11 + 4 characters and the terminator make 27.
std::string StarFrame(int badge) {
    char name[32];
    std::snprintf(name, sizeof name, "result_star%d.png", badge);
    return name;
}

// GetClass returns 0 to 58 and never a negative number, so the cast to unsigned cannot wrap.
std::string ClassName(int points) {
    const ClassData* classes = ClassData::getInstance();
    return classes->GetClassInfo(static_cast<unsigned int>(classes->GetClass(points))).m_name;
}

// Null is accepted because several children exist after some outcomes and not others: a loss, for
// instance, has no badge and no stars.
void Show(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// The three buttons exist from init on and lie at nearly the same height, so a hidden one must not
// take a touch meant for its visible neighbour.
bool Hit(Node* parent, int tag, Touch* touch) {
    Node* node = parent->getChildByTag(tag);
    return node && node->isVisible() && PlayLayerUtil::HitChild(parent, tag, touch);
}

}  // namespace

ChallangeResultLayer::~ChallangeResultLayer() {
    for (IntrusivePtr<Action>& pop : m_starPop) pop.reset();
    m_bannerIn.reset();
    m_bannerOut.reset();
    // The children showing frames of the atlas go before the atlas itself is removed.
    removeAllChildren(true);
    PlayLayerUtil::RemoveAtlas(kResultAtlas);
}

bool ChallangeResultLayer::init() {
    if (!Layer::init()) return false;
    schedule([this](float dt) { updateGame(dt); }, "updateGame");
    IntrusivePtr<TouchListener> listener = TouchListener::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, InputEvent*) {
        onTouchesBegan(touches);
    };
    SceneRunner::shared().inputRouter().attach(listener, this);

    // Requested this early so that the ad has time to load before state 15 displays it.
    InterstitialDispatcher::getInstance()->Load();
    m_leaveRequested = false;
    PlayLayerUtil::AddAtlas(kResultAtlas);
    AddTopSprite(this, "bg_result_challenge.png", TAG_PANEL, 160.0f, 376.0f, 1.25f);
    AddTopSprite(this, "bg_result_star.png", TAG_STAR_PANEL, 160.0f, 379.0f, 1.25f, false);
    if (IntrusivePtr<ColorLayer> dim = ColorLayer::createShade(Color(0, 0, 0, 200)))
        addChild(dim, TAG_DIM, TAG_DIM);
    AddTopSprite(this, "btn_title.png", TAG_TITLE_BUTTON, 90.0f, 514.0f, 1.25f, false);
    AddTopSprite(this, "btn_retry.png", TAG_RETRY_BUTTON, 231.0f, 514.0f, 1.25f, false);
    AddTopSprite(this, "btn_next.png", TAG_NEXT_BUTTON, 160.0f, 517.0f, 1.0f, false);
    // The banner waits hidden left of the screen, centred at x = -160. Its label starts empty, and
    // state 7 writes the class name into it.
    if (Sprite* banner =
            AddTopSprite(this, "result_rank_info.png", TAG_BANNER, -160.0f, 379.0f, 1.0f, false)) {
        if (IntrusivePtr<SystemText> label = SystemText::create("", kNameFont, 34.0f)) {
            label->setColor(Color(0, 0, 0));  // black, like every label of the screen
            label->setPosition(135.0f, 118.0f);
            banner->addChild(label, TAG_BANNER_LABEL, TAG_BANNER_LABEL);
        }
    }
    AddTopSprite(this, "bg_housead_2.png", TAG_ICON_STRIP, 160.0f, 648.5f, 1.0f, false);

    // One action per star. The star is made transparent and twice its size before it is shown, so
    // it never flashes at normal size; it then fades in while shrinking to 1.0.
    for (IntrusivePtr<Action>& pop : m_starPop) {
        pop = Sequence::create({Visibility::hide(), Fade::toTransparent(0.0f), Scale::toFactor(0.0f, 2.0f),
                                Visibility::show(),
                                Parallel::create({Fade::toOpaque(0.1f), Scale::toFactor(0.1f, 1.0f)})});
    }
    // The closing wait is part of the action, so isDone() in state 8 turns true only after the
    // name has stood still for a second.
    m_bannerIn = Sequence::create(
        {Visibility::show(), Move::toPoint(0.1f, Vec2(160.0f, TopY(379.0f))), Wait::create(1.0f)});
    // After leaving on the right the banner is put back at the left start point, ready to slide in
    // the same way for the next class.
    m_bannerOut = Sequence::create({Move::toPoint(0.1f, Vec2(480.0f, TopY(379.0f))), Visibility::hide(),
                                    Place::at(Vec2(-160.0f, TopY(379.0f)))});
    PlayLayerUtil::PreloadEffect("Sound/star.wav");
    m_state = 0;
    return true;
}

// Null when the panel or that star is missing, as after a loss, a draw or a win in the last class.
Node* ChallangeResultLayer::star(int i) const {
    Node* panel = getChildByTag(TAG_STAR_PANEL);
    return panel ? panel->getChildByTag(TAG_STAR_FIRST + i) : nullptr;
}

// Relies on init having built the buttons and the star panel, which are looked up by tag. The
// argument is copied because the star count later raises m_arg.m_playerPoint.
void ChallangeResultLayer::UpdateResult(const _tArg* arg) {
    if (arg == nullptr) return;
    m_arg = *arg;
    // Points out of the tables' range (a damaged record) are read clamped.
    m_arg.m_playerPoint = ChallengeRules::ReadPoints(m_arg.m_playerPoint);
    // Children made by an earlier call are removed first, so a repeated call does not stack a
    // second set under the same tags.
    for (int tag : {TAG_BADGE, TAG_POINTS_TO_ADD, TAG_CLASS_NAME, TAG_RESULT_PLAYER, TAG_RESULT_OPPONENT,
                    TAG_NAME_PLAYER, TAG_NAME_OPPONENT, TAG_SCORE_PLAYER, TAG_SCORE_OPPONENT})
        removeChildByTag(tag, true);
    if (Node* panel = getChildByTag(TAG_STAR_PANEL)) {
        for (int i = 0; i < kStars; ++i) panel->removeChildByTag(TAG_STAR_FIRST + i, true);
    }
    m_pointsToAdd = 0;
    m_gained = 0;
    m_saved = true;
    removeChildByTag(TAG_SAVE_FAILED, true);
    m_classUps.clear();

    const ClassData* classes = ClassData::getInstance();
    const int points = m_arg.m_playerPoint;
    if (m_arg.m_playerScore > m_arg.m_opponentScore) {
        m_outcome = OUTCOME_WIN;
        // In the last class there is nothing to add: m_pointsToAdd stays 0, nothing is saved, and
        // the leaving buttons appear at once instead of the next button.
        if (classes->IsMaxClass(points)) {
            Show(getChildByTag(TAG_TITLE_BUTTON), true);
            Show(getChildByTag(TAG_RETRY_BUTTON), true);
            showIconAd(0.2f);
        } else {
            Show(getChildByTag(TAG_NEXT_BUTTON), true);
            PlayLayerUtil::PlayEffect("Sound/clear.wav");
            // Below the last class GetStar gives at least 1, so the count has at least one star.
            // Example: 498 points and a 12 to 4 win give a raw gain of 26, but entering the named
            // classes stops at exactly 500, so 2 is added.
            m_pointsToAdd =
                classes->GetStar(points, ChallengeRules::RawGain(m_arg.m_playerScore, m_arg.m_opponentScore));
            m_gained = m_pointsToAdd;
            // Saved at once: leaving during the star count loses only the animation.
            DataPlayer& record =
                DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_CHALLENGE);
            // The gain goes onto the record's own clamped value, not onto the copy in m_arg.
            record.m_challengePoint = ChallengeRules::ReadPoints(record.m_challengePoint) + m_pointsToAdd;
            m_saved = DataPlayerManager::getInstance()->Save(DataPlayerManager::DATA_KIND_CHALLENGE);
            if (!m_saved) PlayLayerUtil::AddSaveFailedNotice(this, TAG_SAVE_FAILED, 575.0f);

            // Badge of the class held before the match; the large badge and the ten small stars
            // share its frame.
            const int badge =
                classes->GetClassInfo(static_cast<unsigned int>(classes->GetClass(points))).m_badge;
            // Counter, class name and badge are created hidden and take the place of the score
            // panels in state 3.
            if (BitmapText* counter = AddScoreText(this, std::to_string(m_pointsToAdd), TAG_POINTS_TO_ADD,
                                                   207.0f, 311.0f, 0.86667f))
                counter->setVisible(false);
            if (Node* name = AddName(this, ClassName(points), 24.0f, TAG_CLASS_NAME, 195.0f, 460.0f))
                name->setVisible(false);
            AddTopSprite(this, StarFrame(badge), TAG_BADGE, 100.0f, 310.0f, 1.25f, false);
            // The stars sit in the star panel, in its own coordinates (y up).
            if (Node* panel = getChildByTag(TAG_STAR_PANEL)) {
                for (int i = 0; i < kStars; ++i) {
                    IntrusivePtr<Sprite> s = Sprite::fromFrameName(StarFrame(badge));
                    if (!s) break;
                    // Two rows of five, filled from the left. Star 7 has column 2 and row 1, so it
                    // sits at 160, 95.
                    s->setPosition(60.0f + 50.0f * static_cast<float>(i % 5),
                                   50.0f + 45.0f * static_cast<float>(i / 5));
                    s->setVisible(false);
                    panel->addChild(s, TAG_STAR_FIRST + i, TAG_STAR_FIRST + i);
                }
            }
        }
    } else {
        // A loss, or a draw: no points either way.
        m_outcome = m_arg.m_playerScore < m_arg.m_opponentScore ? OUTCOME_LOSS : OUTCOME_DRAW;
        Show(getChildByTag(TAG_TITLE_BUTTON), true);
        Show(getChildByTag(TAG_RETRY_BUTTON), true);
        showIconAd(0.2f);
    }

    // Side 0 is the player, side 1 the opponent, 110 lower. Adding side to a player tag gives the
    // opponent's tag, so each such pair in the enum must stay consecutive.
    for (int side = 0; side < 2; ++side) {
        const bool player = side == 0;
        // Frame 1 marks the winner, 2 the loser, and 3 goes to both sides in a draw.
        int number = 3;
        if (m_outcome == OUTCOME_WIN) number = player ? 1 : 2;
        if (m_outcome == OUTCOME_LOSS) number = player ? 2 : 1;
        const float e = player ? 301.0f : 411.0f;
        char frame[40];
        std::snprintf(frame, sizeof frame, "bg_result_player%d.png", number);
        AddTopSprite(this, frame, TAG_RESULT_PLAYER + side, 160.0f, e + 22.0f, 1.25f);
        AddScoreText(this, std::to_string(player ? m_arg.m_playerScore : m_arg.m_opponentScore),
                     TAG_SCORE_PLAYER + side, 202.0f, e + 11.0f, 1.03334f);
        if (Node* name = AddName(this, player ? m_arg.m_playerName : m_arg.m_opponentName, 18.0f,
                                 TAG_NAME_PLAYER + side, 133.0f, e + 50.0f)) {
            // Anchored at its left middle.
            name->setAnchorPoint(Vec2(0.0f, 0.5f));
        }
    }
    engine::log("challenge result: player %d opponent %d, points %d + %d", m_arg.m_playerScore,
                m_arg.m_opponentScore, points, m_pointsToAdd);
}

void ChallangeResultLayer::showIconAd(float delay) {
    IconAd::SlideInStrip(getChildByTag(TAG_ICON_STRIP), delay);
}

void ChallangeResultLayer::replaceScene() {
    if (!m_leaveRequested) m_leaveRequested = true;
}

// Normally takes one step per call; a state sets goOn to run its successor in the same frame.
// While the layer is hidden the timers stand still as well.
void ChallangeResultLayer::updateGame(float dt) {
    if (!isVisible()) return;
    bool goOn = true;
    while (goOn) {
        goOn = false;
        switch (m_state) {
            // Touches are ignored until state 2, so this half second also keeps a late tap from
            // the match off the buttons.
            case 0:
                m_timer += dt;
                if (m_timer > 0.5f) m_state = 1;
                break;
            case 1:
                m_state = 2;
                break;
            case 3: {
                m_state = 4;
                Show(getChildByTag(TAG_NEXT_BUTTON), false);
                for (int tag : {TAG_STAR_PANEL, TAG_BADGE, TAG_POINTS_TO_ADD, TAG_CLASS_NAME})
                    Show(getChildByTag(tag), true);
                for (int tag : {TAG_RESULT_PLAYER, TAG_RESULT_OPPONENT, TAG_NAME_PLAYER, TAG_NAME_OPPONENT,
                                TAG_SCORE_PLAYER, TAG_SCORE_OPPONENT})
                    Show(getChildByTag(tag), false);
                // Shows the stars already earned within the current class: with 47 points, stars 0
                // to 6.
                for (int i = 0; i < m_arg.m_playerPoint % 10; ++i) Show(star(i), true);
                m_timer = dt;
                if (m_timer > 0.6f) m_state = 5;
                break;
            }
            case 4:
                m_timer += dt;
                if (m_timer > 0.6f) m_state = 5;
                break;
            case 5:
                if (m_pointsToAdd <= 0) {
                    m_state = 11;
                    break;
                }
                m_state = 6;
                // One point moves from the counter to the shown total. The star index is taken
                // before the total rises: at 47 points star 7 pops, then the total becomes 48.
                m_pointsToAdd -= 1;
                if (auto* counter = dynamic_cast<BitmapText*>(getChildByTag(TAG_POINTS_TO_ADD)))
                    counter->setString(std::to_string(m_pointsToAdd));
                if (Node* s = star(m_arg.m_playerPoint % 10))
                    s->runAction(m_starPop[m_arg.m_playerPoint % 10]);
                m_arg.m_playerPoint += 1;
                PlayLayerUtil::PlayEffect("Sound/star.wav");
                m_timer = dt;
                break;
            case 6:
                m_timer += dt;
                // Class minimums are all multiples of ten, so a total ending in 0 has just reached
                // a new class. A gain of 20 from 47 pops three stars, announces the class at 50,
                // pops ten, announces the one at 60, and ends after seven more at 67.
                if (m_timer > 0.14f) m_state = m_arg.m_playerPoint % 10 != 0 ? 5 : 7;
                break;
            case 7: {
                m_state = 8;
                const std::string name = ClassName(m_arg.m_playerPoint);
                m_classUps.push_back(name);
                Node* banner = getChildByTag(TAG_BANNER);
                if (banner) {
                    if (auto* label = dynamic_cast<SystemText*>(banner->getChildByTag(TAG_BANNER_LABEL)))
                        label->setString(name);
                }
                PlayLayerUtil::PlayEffect("Sound/next.wav");
                if (banner) banner->runAction(m_bannerIn);
                break;
            }
            case 8:
                // Without a banner there is no action to wait for, so the step passes straight on
                // instead of stalling.
                if (!getChildByTag(TAG_BANNER) || m_bannerIn->isDone()) m_state = 9;
                break;
            case 9: {
                m_state = 10;
                // The row is emptied only if more stars follow; a count that ends exactly on a
                // class minimum keeps all ten on show.
                if (m_pointsToAdd > 0)
                    for (int i = 0; i < kStars; ++i) Show(star(i), false);
                if (auto* label = dynamic_cast<SystemText*>(getChildByTag(TAG_CLASS_NAME)))
                    label->setString(ClassName(m_arg.m_playerPoint));
                if (Node* banner = getChildByTag(TAG_BANNER)) banner->runAction(m_bannerOut);
                break;
            }
            case 10:
                if (!getChildByTag(TAG_BANNER) || m_bannerOut->isDone()) m_state = 5;
                break;
            case 11:
                m_state = 12;
                Show(getChildByTag(TAG_TITLE_BUTTON), true);
                Show(getChildByTag(TAG_RETRY_BUTTON), true);
                showIconAd(0.0f);
                break;
            case 13:
                m_state = 14;
                goOn = true;
                break;
            case 14:
                // ResultRetry decides whether an interstitial comes first; otherwise the ad states
                // 15 and 16 are skipped.
                m_state = ResultRetry::Begin() ? 15 : 17;
                break;
            case 15:
                m_timer = 0.0f;
                m_state = 16;
                InterstitialDispatcher::getInstance()->Display();
                goOn = true;
                break;
            case 16:
                // Polled every frame until it reports true. State 17 has no case and accepts no
                // touches, so the layer then stays idle.
                if (ResultRetry::RetryWhenAdClosed()) m_state = 17;
                break;
            default:
                break;
        }
    }
}

void ChallangeResultLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
    // State 2 is the wait before any count, state 12 the wait after it. Touches in other states
    // are dropped, so a count or a retry cannot be started twice.
    if (m_state != 2 && m_state != 12) return;
    for (Touch* touch : touches) {
        if (Hit(this, TAG_TITLE_BUTTON, touch)) {
            if (BasePlayLayer* play = GameScene::RunningPlayLayer()) play->ReturnTitle();
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            IconAd::SetVisible(false);
            break;
        }
        if (Hit(this, TAG_RETRY_BUTTON, touch)) {
            m_state = 13;
            IconAd::SetVisible(false);
            break;
        }
        if (m_state == 2 && Hit(this, TAG_NEXT_BUTTON, touch)) {
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            m_state = 3;
            break;
        }
    }
}
