/*
 * Acts on the ranking screens in small steps, looking up the running screen afresh each time and
 * keeping its progress in flags and counters. step() first ends an open tap, then waits for a calm
 * screen, then tries registration, a rank-change page and browsing, in that order. A tap spans two
 * steps: press() queues the Began touch and sets m_tap_open, and the next step() queues the Ended
 * one. Flags that follow a press change only when press() returns true, so a button that is hidden
 * or absent is tried again later.
 */
#include "RankingPilot.h"

#include <cstdio>

#include "AutoplayServices.h"
#include "DesktopPanel.h"
#include "GameScene.h"
#include "HousePromotion.h"
#include "InformationScene.h"
#include "PlayLayer.h"
#include "RankingScene.h"
#include "RegisterScene.h"
#include "ResultLayer.h"
#include "TitleScene.h"
#include "Top100Layer.h"
#include "WorldRankLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/text/BitmapText.h"
#include "engine/text/SystemText.h"

using namespace engine;

namespace {

const char* const kStepKey = "RankingPilot";
// MenuPilot touches with id 8, so the fingers of the two pilots stay distinct.
constexpr int kTouchId = 9;

// A node's position is given in its parent's space, so the parent converts it; a node without a
// parent is used as it stands. The point is the node's anchor, which is the centre for a node
// anchored in its middle.
Vec2 WorldCentre(const Node* node) {
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The screen the pilot acts on, once it has settled (no change pending or under way).
template <class T>
T* RunningLayer() {
    return SceneRunner::shared().runningLayer<T>();
}

// A null node or one of another type gives an empty text, so callers need no check of their own.
std::string TextOf(const Node* node) {
    if (auto* t = dynamic_cast<const BitmapText*>(node)) return t->getString();
    if (auto* t = dynamic_cast<const SystemText*>(node)) return t->getString();
    return "";
}

}  // namespace

RankingPilot::RankingPilot(std::string name, std::function<void(const std::string&)> typeText)
    : m_name(std::move(name)), m_typeText(std::move(typeText)) {}

// The scheduled step captures this object, so it must be taken off the scheduler before the object
// goes.
RankingPilot::~RankingPilot() {
    detach();
}

// Browsing needs both arguments: with it on and an empty gameOver, step() never starts browsing
// and done() stays false.
void RankingPilot::setBrowsing(bool on, std::function<bool()> gameOver) {
    m_browsing = on;
    m_gameOver = std::move(gameOver);
}

void RankingPilot::attach() {
    if (m_attached) return;
    m_attached = true;
    SceneRunner::shared().scheduler().schedule([this](float dt) { step(dt); }, kStepKey);
}

void RankingPilot::detach() {
    if (!m_attached) return;
    m_attached = false;
    SceneRunner::shared().scheduler().unschedule(kStepKey);
}

// Returns true once the touch is queued, which says nothing about what the button did with it. The
// point is kept in design units and converted again at release, so both touches fit the view of
// their own moment.
bool RankingPilot::press(const Node* node) {
    if (!node || !node->isVisible()) return false;
    m_tap_point = WorldCentre(node);
    const Vec2 px = SceneRunner::shared().view().designToPixel(m_tap_point);
    SceneRunner::shared().queueTouches(Touch::Phase::Began, {{kTouchId, px.x, px.y}});
    m_tap_open = true;
    m_calm = 0.0f;
    return true;
}

void RankingPilot::step(float dt) {
    SceneRunner& runner = SceneRunner::shared();
    // Comes before the transition check so that the finger is lifted even when a scene change has
    // begun since it went down.
    if (m_tap_open) {
        const Vec2 px = runner.view().designToPixel(m_tap_point);
        runner.queueTouches(Touch::Phase::Ended, {{kTouchId, px.x, px.y}});
        m_tap_open = false;
        return;
    }
    if (runner.isInTransition() || runner.isSceneChangePending()) return;
    const Scene* scene = runner.getRunningScene();
    // The old pointer is compared and never followed, so it does no harm if that scene is already
    // gone.
    if (scene != m_screen) {
        m_screen = scene;
        m_calm = 0.0f;
    }
    m_calm += dt;
    // With a dt of 0.125 the third step on a calm screen is the first to pass, at 0.375 against
    // 0.3.
    if (m_calm < kSettle) return;
    stepRegistration();
    // Rank-change pages are acknowledged wherever they come (the logo's, the title's).
    if (InformationScene* info = RunningLayer<InformationScene>()) {
        if (info->getPhase() == 1) press(info->getChildByTag(InformationScene::TAG_NEXT));
        return;
    }
    if (m_browsing && !m_done && m_gameOver && m_gameOver()) stepBrowsing();
}

// Works in three turns, each after its own settle wait: tap the box until it is editing, type the
// name, press the entry button. State 2 is the one in which the screen is acted on.
void RankingPilot::stepRegistration() {
    RegisterScene* screen = RunningLayer<RegisterScene>();
    if (!screen || m_registered || screen->getState() != 2) return;
    EditBox* box = screen->getEditBox();
    if (!box) return;
    if (!box->isEditing()) {
        press(box);
        return;
    }
    // Set before the text is handed over, so the name is typed once even if the entry button needs
    // several tries.
    if (!m_typed) {
        m_typed = true;
        m_calm = 0.0f;
        if (m_typeText) m_typeText(m_name);
        return;
    }
    if (press(screen->getChildByTag(RegisterScene::TAG_ENTRY))) m_registered = true;
}

// Builds the line from the labels on the list, so it tells what is displayed. For example, kind 1
// with three rows and the texts 1, A and 500 gives "ranking: kind=1 list=top rows=3
// first=1:A:500". A container that is not a Top100Layer counts as zero rows.
void RankingPilot::report(const Node* listNode) {
    auto* list = dynamic_cast<const WorldRankLayer*>(listNode);
    if (!list) return;
    const auto& request = list->getRequest();
    const ScrollView* view = list->getScrollView();
    const auto* rows = view ? dynamic_cast<const Top100Layer*>(view->getContainer()) : nullptr;
    const int n = rows ? rows->getRowCount() : 0;
    std::string first = "-";
    if (rows && n > 0) {
        std::string rank, name, score;
        for (const auto& child : rows->getChildren()) {
            // Rank and name share one tag and are told apart by type: the rank is a BitmapText,
            // the name a SystemText.
            if (child->getTag() == Top100Layer::TAG_RANK) {
                if (dynamic_cast<const BitmapText*>(child.get())) rank = TextOf(child.get());
                if (dynamic_cast<const SystemText*>(child.get())) name = TextOf(child.get());
            }
            if (child->getTag() == Top100Layer::TAG_SCORE) score = TextOf(child.get());
        }
        first = rank + ":" + name + ":" + score;
    }
    // snprintf keeps the line within the buffer, so a very long name is cut and does not overflow
    // it.
    char line[512];
    std::snprintf(line, sizeof line, "ranking: kind=%d list=%s rows=%d first=%s", request.second,
                  request.first == RankingScene::LIST_AROUND ? "around" : "top", n, first.c_str());
    m_lines.emplace_back(line);
    if (onLine) onLine(m_lines.back());
}

// The scene on screen picks the branch: the game's result panel, then the title, then the ranking
// screen, and the title once more. Where a screen is not ready the step returns and the next one
// looks again.
void RankingPilot::stepBrowsing() {
    if (GameScene* game = GameScene::m_g_GameSceneInstance) {
        auto* play = dynamic_cast<PlayLayer*>(game->getPlayLayer());
        auto* result =
            play ? dynamic_cast<ResultLayer*>(play->getChildByTag(PlayLayer::TAG_RESULT_LAYER)) : nullptr;
        if (!result || result->getState() != 20 || !result->isTouchEnabled()) return;
        if (Node* group = result->getChildByTag(ResultLayer::TAG_RESULT_GROUP))
            press(group->getChildByTag(ResultLayer::TAG_TITLE_BUTTON));
        return;
    }
    if (TitleScene* title = RunningLayer<TitleScene>()) {
        HousePromotion* ad = AutoplayServices::Interstitial();
        // Tested ahead of the state 13 check below, which would otherwise return while the
        // interstitial is still showing.
        if (title->getState() == 9 && ad && ad->IsShowing()) {
            // Closed as a player closes it: its close button sits 130 units below the panel's centre.
            if (DesktopPanel* panel = ad->Panel()) {
                // The target is a point and not a node, so press() cannot be used and the tap
                // fields are set by hand for step() to release. A panel of 300 by 400 gives the
                // local point (150, 70).
                const Node* box = panel->panel();
                const Vec2 at = box->convertToWorldSpace(
                    Vec2(box->getContentSize().width / 2.0f, box->getContentSize().height / 2.0f - 130.0f));
                m_tap_point = at;
                const Vec2 px = SceneRunner::shared().view().designToPixel(at);
                SceneRunner::shared().queueTouches(Touch::Phase::Began, {{kTouchId, px.x, px.y}});
                m_tap_open = true;
                m_calm = 0.0f;
            }
            return;
        }
        if (title->getState() != 13 || !title->isTouchEnabled() || title->isLeaving()) return;
        // The title is met twice: first to open the ranking, and again after four kinds, when
        // browsing is done. m_kinds_done tells the second visit from a title still showing after
        // the press.
        if (!m_asked_ranking) {
            if (press(title->getChildByTag(TitleScene::TAG_RANKING))) m_asked_ranking = true;
        } else if (m_kinds_done >= 4) {
            m_done = true;
        }
        return;
    }
    RankingScene* screen = RunningLayer<RankingScene>();
    if (!screen) return;
    if (screen->getState() == 8) {
        WorldRankLayer* list = screen->getWorldRankLayer();
        if (!list || !list->isListTouchEnabled()) return;
        // Stays true until the back button is pressed, so a failed press neither reports the list
        // twice nor counts it twice.
        if (!m_list_reported) {
            report(list);
            m_list_reported = true;
            ++m_lists_done;
        }
        if (press(list->getChildByTag(WorldRankLayer::TAG_BACK))) m_list_reported = false;
        return;
    }
    if (screen->getState() != 2) return;
    const int kind = screen->getCurrentKind();
    const bool record = screen->getChildByTag(RankingScene::TAG_SCORE + kind) != nullptr;
    // A kind with a record takes m_lists_done through 0 (top list), 1 (around list) and 2 (next
    // kind); a kind without one goes straight to next. The fourth press of next brings
    // m_kinds_done to 4, and from then on the back button is pressed.
    if (m_kinds_done >= 4) {
        press(screen->getChildByTag(RankingScene::TAG_BACK));
    } else if (record && m_lists_done < 2) {
        press(screen->getChildByTag(m_lists_done == 0 ? RankingScene::TAG_TOP100 : RankingScene::TAG_AROUND));
    } else if (press(screen->getChildByTag(RankingScene::TAG_NEXT))) {
        ++m_kinds_done;
        m_lists_done = 0;
    }
}
