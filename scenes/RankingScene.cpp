/*
 * Shows the player's own records, one ranking kind at a time, and fetches a world list on request.
 * init() builds the children of each kind hidden, and UpdateRanking() switches which set is
 * visible. A list button fills m_request and sets state 3 or 6; updateGame() then starts the web
 * task and polls it through pollTask(), and openList() slides the list in. endRankingLayer()
 * slides it out and returns to state 1. Touches are taken only in state 2, so no button here
 * reacts while a request or a list is active.
 */
#include "RankingScene.h"

#include <cstdio>

#include "BaseWebAPI.h"
#include "CommonGlobal.h"
#include "DB_Player.h"
#include "ExitAdDispatcher.h"
#include "PlayLayerUtil.h"
#include "TitleScene.h"
#include "WorldRankLayer.h"
#include "engine/animation/Appearance.h"
#include "engine/animation/Motion.h"
#include "engine/animation/Timing.h"
#include "engine/input/InputListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneTransition.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"
#include "engine/text/SystemText.h"
#include "htmlIcon.h"

using namespace engine;

namespace {

// Used by both init() and the destructor, which keeps adding and removing in step.
const char* const kRankingAtlases[3] = {"Image/ranking/ranking1@2x.plist", "Image/ranking/ranking2@2x.plist",
                                        "Image/ranking/ranking3@2x.plist"};
const char* const kScoreFont = "Image/font/score.fnt";
const char* const kFont = "Arial-BoldMT";

// Draws longer numbers smaller: 999 at 0.9, 1000 at about 0.81 and 100000 at about 0.6.
float OwnRankScale(long rank) {
    if (rank <= 999) return 0.9f;
    if (rank <= 99999) return 0.80999994f;
    return 0.60001194f;
}

}  // namespace

IntrusivePtr<Scene> RankingScene::scene() {
    IntrusivePtr<Scene> scene = Scene::create();
    if (!scene) return scene;
    if (IntrusivePtr<RankingScene> layer = engine::create<RankingScene>()) scene->addChild(layer);
    return scene;
}

// The ranking's format decides the text. Formats 1 and 2 count thousandths: 12345 becomes 12.345,
// less 0.0004 is 12.3446, and three decimals print that as 12.345. Other formats print the plain
// integer.
std::string RankingScene::ScoreText(long score, int kind) {
    const int format =
        DataRankingManager::getInstance()->GetRankingInfo(static_cast<DataRankingManager::Kind>(kind)).format;
    char text[48];
    if (format == 1 || format == 2) {
        std::snprintf(text, sizeof text, "%.03f",
                      static_cast<double>(static_cast<float>(score) / 1000.0f - 0.0004f));
    } else {
        std::snprintf(text, sizeof text, "%ld", score);
    }
    return text;
}

bool RankingScene::init() {
    if (!Layer::init()) return false;
    htmlIcon::getInstance()->load(CommonGlobal::getInstance()->m_icon_url.c_str());
    schedule([this](float dt) { updateGame(dt); }, "RankingScene::updateGame", 0.016f);
    IntrusivePtr<TouchListener> touches = TouchListener::create();
    IntrusivePtr<KeyListener> keys = KeyListener::create();
    if (!touches || !keys) return false;
    touches->onTouchesBegan = [this](const std::vector<Touch*>& list, InputEvent*) { onTouchesBegan(list); };
    // Unlike the touches, this doesn't look at m_state, so the key also works during a request.
    keys->onKeyPressed = [](KeyCode key, InputEvent*) {
        if (key == KeyCode::Back) ExitAdDispatcher::getInstance()->Display();
    };
    SceneRunner::shared().inputRouter().attach(touches, this);
    SceneRunner::shared().inputRouter().attach(keys, this);
    for (const char* atlas : kRankingAtlases) PlayLayerUtil::AddAtlas(atlas);
    PlayLayerUtil::AddAtlas("Image/common/common1@2x.plist");
    PlayLayerUtil::PreloadEffect("Sound/hit.wav");

    m_leaving = false;
    m_state = 0;
    m_entry_finished = false;
    // Has to differ from the kind passed to UpdateRanking() at the end of init(): that method
    // returns early when the kind is unchanged, and the first page would stay hidden.
    m_current_kind = DataRankingManager::KIND_CHALLENGE;
    const Size win = PlayLayerUtil::WinSize();
    using PlayLayerUtil::LayoutY;
    auto sprite = [this](int tag, const char* frame, float x, float y, bool shown) {
        IntrusivePtr<Sprite> s = Sprite::fromFrameName(frame);
        if (!s) return static_cast<Sprite*>(nullptr);
        s->setPosition(x, LayoutY(y));
        s->setVisible(shown);
        addChild(s, tag, tag);
        return s.get();
    };
    if (Sprite* s = sprite(TAG_BG_TOP, "bg_ranking_0.png", 160.0f, 392.5f, true)) s->setScale(1.25f);
    if (Sprite* s = sprite(TAG_BG_BOTTOM, "bg_ranking_1.png", 160.0f, 118.0f, true)) s->setScale(1.25f);
    PlayLayerUtil::AddBackdropSides(this, "bg_ranking", -2.0f, 712.5f);
    sprite(TAG_NAME_PLATE, "bg_mydata_name.png", 129.0f, 485.5f, true);
    sprite(TAG_MYDATA, "bg_mydata.png", 160.0f, 239.0f, true);
    sprite(TAG_TOP100, "btn_madata_rank_0.png", 184.5f, 121.0f, true);
    sprite(TAG_AROUND, "btn_madata_rank_1.png", 244.5f, 121.0f, true);
    std::string name;
    DB_Player::getInstance()->GetPlayerName(name);
    if (IntrusivePtr<SystemText> label = SystemText::create(name, kFont, 16.0f)) {
        label->setColor(Color(0, 0, 0));
        label->setPosition(136.0f, LayoutY(478.5f));
        addChild(label, TAG_NAME, TAG_NAME);
    }
    sprite(TAG_BACK, "btn_madata_back.png", 160.0f, 60.5f, true);
    if (Sprite* s = sprite(TAG_LOADING, "bg_loading.png", 160.0f, 257.0f, false)) s->setScaleY(1.3f);
    if (IntrusivePtr<SystemText> status = SystemText::create(BaseWebAPI::m_status_str, kFont, 16.0f)) {
        status->setColor(Color(0, 0, 0));
        status->setPosition(160.0f, LayoutY(257.0f));
        status->setVisible(false);
        addChild(status, TAG_STATUS, TAG_STATUS);
    }
    if (IntrusivePtr<Sprite> s = Sprite::fromFrameName("bg_internet.png")) {
        s->setPosition(win.width * 0.5f, LayoutY(177.0f));
        s->setVisible(false);
        addChild(s, TAG_NO_RECORD, TAG_NO_RECORD);
    }
    if (IntrusivePtr<ColorLayer> shade = ColorLayer::createShade(Color(0, 0, 0, 0))) {
        // The fade starts when the shade is made, not when it is shown; pollTask() only turns it
        // visible.
        shade->runAction(Fade::toOpacity(0.1f, 170));
        shade->setVisible(false);
        addChild(shade, TAG_SHADE, TAG_SHADE);
    }
    sprite(TAG_PREVIOUS, "btn_madata_l.png", 71.0f, 60.5f, true);
    sprite(TAG_NEXT, "btn_madata_r.png", 250.0f, 60.5f, true);

    // Each kind's children sit at a base tag plus the kind's index, so the base tags have to lie
    // at least kRankingCount apart. All of them start hidden.
    for (int k = 0; k < DataRankingManager::kRankingCount; ++k) {
        const bool lv99 = k == DataRankingManager::KIND_LV99;
        sprite(TAG_INFO + k, lv99 ? "my_info2.png" : "my_info1.png", lv99 ? 111.0f : 203.0f, 289.0f, false);
        char title[32];
        // Title images count from 1: kind 0 uses mydata_title_1.png.
        std::snprintf(title, sizeof title, "mydata_title_%d.png", k + 1);
        sprite(TAG_TITLE + k, title, 160.0f, 410.0f, false);
        long rank = 0, score = 0;
        // Without a record the score and rank labels are left out, and that absence carries
        // meaning: UpdateRanking() and onTouchesBegan() look for these tags to learn whether the
        // player has a record of the kind.
        if (!DB_Player::getInstance()->GetPlayerRanking(rank, score,
                                                        static_cast<DataRankingManager::Kind>(k)))
            continue;
        if (IntrusivePtr<BitmapText> label = BitmapText::create(ScoreText(score, k), kScoreFont)) {
            label->setColor(Color(0, 0, 0));
            label->setScale(1.033f);
            label->setPosition(lv99 ? 183.5f : 131.0f, LayoutY(298.0f));
            label->setVisible(false);
            addChild(label, TAG_SCORE + k, TAG_SCORE + k);
        }
        char text[32];
        std::snprintf(text, sizeof text, "%ld", rank);
        if (IntrusivePtr<BitmapText> label = BitmapText::create(text, kScoreFont)) {
            label->setColor(Color(0, 0, 0));
            label->setScale(OwnRankScale(rank));
            label->setPosition(146.0f, LayoutY(172.5f));
            label->setVisible(false);
            addChild(label, TAG_RANK + k, TAG_RANK + k);
        }
    }
    UpdateRanking(DataRankingManager::KIND_NORMAL);
    return true;
}

// Pending requests are dropped first, then the children, then the atlases whose frames they show.
RankingScene::~RankingScene() {
    m_ranking.reset();
    m_my_ranking.reset();
    removeAllChildren();
    for (const char* atlas : kRankingAtlases) PlayLayerUtil::RemoveAtlas(atlas);
}

void RankingScene::onEntryFinished() {
    Layer::onEntryFinished();
    m_entry_finished = true;
}

WorldRankLayer* RankingScene::getWorldRankLayer() const {
    return getChildByTag<WorldRankLayer>(TAG_LIST);
}

// Hides the old kind's children, then shows the new one's. The info board appears only together
// with a score label, and the no-record picture stands in for a missing rank label. The new kind
// isn't range-checked, so callers keep it from 0 to kRankingCount - 1.
void RankingScene::UpdateRanking(int kind) {
    if (kind == m_current_kind) return;
    auto show = [this](int tag, bool on) {
        if (Node* n = getChildByTag(tag)) n->setVisible(on);
    };
    if (m_current_kind >= 0 && m_current_kind < DataRankingManager::kRankingCount) {
        for (int base : {TAG_TITLE, TAG_SCORE, TAG_INFO, TAG_RANK}) show(base + m_current_kind, false);
    }
    show(TAG_NO_RECORD, false);
    m_current_kind = kind;
    show(TAG_TITLE + kind, true);
    if (getChildByTag(TAG_SCORE + kind)) {
        show(TAG_SCORE + kind, true);
        show(TAG_INFO + kind, true);
    }
    if (getChildByTag(TAG_RANK + kind)) {
        show(TAG_RANK + kind, true);
    } else {
        show(TAG_NO_RECORD, true);
    }
}

// State 0 waits for the entry, 1 lasts one tick and 2 takes input. States 3 and 6 start a request,
// 4 and 7 poll it, and 5 opens the list. States 2, 8 (list open) and 10 (leaving) have no work
// here and are ended by other methods, or not at all in the case of 10.
void RankingScene::updateGame(float dt) {
    switch (m_state) {
        case 0:
            if (m_entry_finished) m_state = 1;
            break;
        case 1:
            m_state = 2;
            break;
        case 3:
        case 6:
            if (Node* status = getChildByTag(TAG_STATUS)) status->setVisible(true);
            if (m_state == 3) {
                m_ranking = std::make_unique<RankingWebAPI>(
                    static_cast<DataRankingManager::Kind>(m_current_kind), false);
                m_ranking->Begin();
                m_state = 4;
            } else {
                m_my_ranking = std::make_unique<MyRankingWebAPI>(
                    static_cast<DataRankingManager::Kind>(m_current_kind), false);
                m_my_ranking->Begin();
                m_state = 7;
            }
            // Polls the new task in the same tick. The state is already 4 or 7, so the call goes
            // one level deep and no further.
            updateGame(dt);
            break;
        case 4:
            if (m_ranking) pollTask(*m_ranking, dt);
            break;
        case 7:
            if (m_my_ranking) pollTask(*m_my_ranking, dt);
            break;
        case 5:
            openList();
            break;
        default:
            break;
    }
}

// Serves both requests through their base class. While Update() returns false the task is still
// running, and the shade and the loading plate appear once there is a status text to show. When
// the task ends, with success or without, the state goes to 5, so openList() follows in both
// cases.
void RankingScene::pollTask(BaseWebAPI& task, float dt) {
    auto* status = getChildByTag<SystemText>(TAG_STATUS);
    if (!task.Update(dt)) {
        Node* shade = getChildByTag(TAG_SHADE);
        if (shade && !shade->isVisible() && !BaseWebAPI::m_status_str.empty()) {
            shade->setVisible(true);
            if (Node* loading = getChildByTag(TAG_LOADING)) loading->setVisible(true);
        }
        if (status) status->setString(BaseWebAPI::m_status_str);
        return;
    }
    // The string is static and outlives the task; left as it is, the old text could bring up the
    // shade at the start of the next request.
    BaseWebAPI::m_status_str.clear();
    if (status) {
        if (task.IsSucceeded()) {
            status->setString("通信成功しました");
        } else if (task.m_result != 3) {
            // Tells the player that the transmission failed. A result of 3 is left out, and the
            // label then keeps what it last showed.
            status->setString("通信失敗しました");
        }
    }
    // One of these two pointers owns the task, so the reset destroys it. From here on the
    // reference may only be compared by address, not used.
    if (&task == m_ranking.get()) m_ranking.reset();
    if (&task == m_my_ranking.get()) m_my_ranking.reset();
    m_state = 5;
}

void RankingScene::openList() {
    // Set first, so that the next tick doesn't open a second list.
    m_state = 8;
    // The touch handler has already put the type of list in first; the ranking kind completes the
    // request.
    m_request.second = m_current_kind;
    IntrusivePtr<WorldRankLayer> list = WorldRankLayer::create(m_request);
    if (!list) {
        m_state = 1;
        return;
    }
    const float h = PlayLayerUtil::WinSize().height;
    list->setPosition(0.0f, h);
    list->setVisible(true);
    if (ScrollView* view = list->getScrollView()) view->setScrollEnabled(false);  // still while it slides
    // The closure gets a plain pointer, because the action belongs to the list and a counted
    // reference inside it would make the list hold itself. The list exists whenever its own action
    // runs.
    WorldRankLayer* raw = list.get();
    list->runAction(Sequence::create({Move::toPoint(0.2f, Vec2(0.0f, 0.0f)), Call::create([this, raw] {
                                          // The status, shade and loading plate stay up until the
                                          // list has arrived, and only then do its touches and
                                          // scrolling come on.
                                          for (int tag : {TAG_STATUS, TAG_SHADE, TAG_LOADING})
                                              if (Node* n = getChildByTag(tag)) n->setVisible(false);
                                          raw->setListTouchEnabled(true);
                                          if (ScrollView* view = raw->getScrollView())
                                              view->setScrollEnabled(true);
                                      })}));
    addChild(list, TAG_LIST, TAG_LIST);
}

// Touches and scrolling stop before the slide. The state stays 8 until the list is out of sight,
// then 1 leads to 2 a tick later. Removal is the last step because it takes away the node that
// runs this sequence. Without a list only the state is reset.
void RankingScene::endRankingLayer() {
    WorldRankLayer* list = getWorldRankLayer();
    if (!list) {
        m_state = 1;
        return;
    }
    list->setListTouchEnabled(false);
    if (ScrollView* view = list->getScrollView()) view->setScrollEnabled(false);
    const float h = PlayLayerUtil::WinSize().height;
    list->runAction(Sequence::create({Move::toPoint(0.2f, Vec2(0.0f, h)), Visibility::hide(),
                                      Call::create([this] { m_state = 1; }), RemoveFromParent::create()}));
}

// At most one button per event: a touch that hits one ends the loop, even if that button does
// nothing, and a touch that hits none passes the turn to the next finger.
void RankingScene::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (m_state != 2) return;
    for (Touch* touch : touches) {
        auto hit = [this, touch](int tag) { return PlayLayerUtil::HitChild(this, tag, touch); };
        if (hit(TAG_BACK)) {
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            replaceScene();
        } else if (hit(TAG_TOP100)) {
            // Without an own record of the kind the list buttons do nothing.
            if (getChildByTag(TAG_SCORE + m_current_kind)) {
                PlayLayerUtil::PlayEffect("Sound/hit.wav");
                m_request.first = LIST_TOP100;
                m_state = 3;
            }
        } else if (hit(TAG_AROUND)) {
            // Without an own record of the kind the list buttons do nothing.
            if (getChildByTag(TAG_SCORE + m_current_kind)) {
                PlayLayerUtil::PlayEffect("Sound/hit.wav");
                m_request.first = LIST_AROUND;
                m_state = 6;
            }
        } else if (hit(TAG_PREVIOUS)) {
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            // The kinds form a ring from 0 to 3: previous from 0 gives 3, next from 3 gives 0. The
            // literal 3 in both lines has to follow the number of kinds.
            UpdateRanking(m_current_kind < 1 ? 3 : m_current_kind - 1);
        } else if (hit(TAG_NEXT)) {
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            UpdateRanking(m_current_kind < 3 ? m_current_kind + 1 : 0);
        } else {
            continue;
        }
        return;
    }
}

// State 10 has no step and takes no touch, so the screen stays still while the title fades in. The
// flag lets only the first call through.
void RankingScene::replaceScene() {
    if (m_leaving) return;
    m_leaving = true;
    m_state = 10;
    if (IntrusivePtr<Scene> title = TitleScene::scene())
        SceneRunner::shared().replaceScene(SceneTransition::fade(0.5f, title, Color(0, 0, 0)));
}
