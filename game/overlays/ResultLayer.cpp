/*
 * Shows the score of a finished game and leads on to the title or a retry. SetResultInfo chooses
 * the path: without a record the result group appears at once; with one, updateGame submits the
 * score, slides in the rank group, runs a parade of squirrels and then fades in the result group.
 * m_state ties it together, since updateGame, the touch handler and the callbacks inside actions
 * all move it on. init has to run before SetResultInfo, because it adds the atlases and resets the
 * state.
 */
#include "ResultLayer.h"

#include <cstdio>
#include <string>

#include "BasePlayLayer.h"
#include "BaseWebAPI.h"
#include "DB_Player.h"
#include "DataRankingManager.h"
#include "IconAd.h"
#include "InterstitialDispatcher.h"
#include "PlayLayerUtil.h"
#include "ResultRetry.h"
#include "engine/animation/Appearance.h"
#include "engine/animation/Motion.h"
#include "engine/animation/Timing.h"
#include "engine/input/InputListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"

using namespace engine;
using PlayLayerUtil::AddScoreText;
using PlayLayerUtil::AddTopSprite;
using PlayLayerUtil::TopY;

namespace {

const char* const kResultAtlas1 = "Image/result/result1@2x.plist";
const char* const kResultAtlas2 = "Image/result/result2@2x.plist";

// Both actions run on the same squirrel. Separate tags let a touch stop the parade while the hop
// goes on, and let the retreat stop just the hop.
constexpr int kParadeActionTag = 99;
constexpr int kHopActionTag = 100;
constexpr int kSquirrels = 8;

// A sprite at a top-down layout position with a repeat-forever animation over pattern % 0 ... count-1.
Sprite* AddAnimated(Node* parent, const char* frame, const char* pattern, int count, float delay, int tag,
                    float x, float y, float scale, bool reverse = false) {
    Sprite* sprite = AddTopSprite(parent, frame, tag, x, y, scale);
    if (sprite) sprite->runAction(PlayLayerUtil::Forever(pattern, count, delay, reverse));
    return sprite;
}

// Opacity is cleared as well as visibility, so that a later ShowFadingIn starts from transparent
// instead of popping up at full strength.
void HideAtOnce(Node* node) {
    if (!node) return;
    node->setVisible(false);
    node->setOpacity(0);
}

void ShowFadingIn(Node* node, float seconds) {
    if (!node) return;
    node->setVisible(true);
    node->runAction(Fade::toOpaque(seconds));
}

}  // namespace

ResultLayer::~ResultLayer() {
    // The submission and the child nodes are dropped first, so this layer's sprites are gone
    // before their atlases are released.
    m_submit.reset();
    removeAllChildren(true);
    PlayLayerUtil::RemoveAtlas(kResultAtlas1);
    PlayLayerUtil::RemoveAtlas(kResultAtlas2);
}

bool ResultLayer::init() {
    if (!Layer::init()) return false;
    schedule([this](float dt) { updateGame(dt); }, "updateGame", 0.016f);
    IntrusivePtr<TouchListener> listener = TouchListener::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, InputEvent*) { onTouchesBegan(touches); };
    SceneRunner::shared().inputRouter().attach(listener, this);

    InterstitialDispatcher::getInstance()->Load();
    PlayLayerUtil::AddAtlas(kResultAtlas1);
    PlayLayerUtil::AddAtlas(kResultAtlas2);
    m_timer = 0.0f;
    // onTouchesBegan returns at once while touch is disabled, and nothing in this class enables
    // it, so the buttons respond only after a caller does.
    setTouchEnabled(false);
    m_leaveRequested = false;
    if (IntrusivePtr<ColorLayer> dim = ColorLayer::createShade(Color(0, 0, 0, 200))) addChild(dim, TAG_DIM, TAG_DIM);
    for (const char* sound : {"Sound/update_score_2.mp3", "Sound/update_score.mp3", "Sound/clear.mp3"})
        PlayLayerUtil::PreloadEffect(sound);
    m_state = 0;
    return true;
}

// The running play layer has the first say. Without one the mode is cast straight to a Kind, which
// relies on both enums using the same values up to GAME_SCENE_MODE_LV99; later modes count as
// challenge. Inserting a mode or a kind in that range would send scores to the wrong ranking.
DataRankingManager::Kind ResultLayer::rankingKind() const {
    BasePlayLayer* play = GameScene::RunningPlayLayer();
    if (play) return play->GetRankingKind();
    return m_mode <= GameScene::GAME_SCENE_MODE_LV99 ? static_cast<DataRankingManager::Kind>(m_mode)
                                                     : DataRankingManager::KIND_CHALLENGE;
}

// The fields are stored before the create calls because those read them. A record starts at state
// 1, the submission, with the result group built but hidden; otherwise state 19 skips all of the
// record steps.
void ResultLayer::SetResultInfo(int score, int best, bool newRecord, GameScene::GameSceneMode mode) {
    m_score = score;
    m_best = best;
    m_newRecord = newRecord;
    m_mode = mode;
    if (newRecord) {
        m_state = 1;
        PlayLayerUtil::PreloadEffect("Sound/update_score_2.mp3");
        createUpdateScoreLayer();
        createResultLayer();
    } else {
        m_state = 19;
        createResultLayer();
        showIconAd(0.2f);
    }
}

void ResultLayer::createUpdateScoreLayer() {
    const bool lv99 = m_mode == GameScene::GAME_SCENE_MODE_LV99;

    IntrusivePtr<Layer> banner = Layer::create();
    if (banner) {
        addChild(banner, TAG_NEWRECORD_GROUP, TAG_NEWRECORD_GROUP);
        AddTopSprite(banner.get(), "bg_newrecord.png", 2, 160.0f, 242.0f);
        AddAnimated(banner.get(), "newrecord_stare_0.png", "newrecord_stare_%d.png", 4, 0.13f, 4, 268.0f, 266.0f, 0.8f);
        // The left ornament uses the same frames with a negative x scale. At 52 and 268 the pair
        // stand 108 to either side of the centre, 160.
        if (Sprite* mirrored = AddAnimated(banner.get(), "newrecord_stare_0.png", "newrecord_stare_%d.png", 4, 0.13f,
                                           5, 52.0f, 266.0f, 0.8f, true))
            mirrored->setScaleX(-0.8f);
        // In Lv99 mode this sprite stands left of the score, at 114.5 against 180; in the other
        // modes it stands right of it, at 205 against 128.
        AddTopSprite(banner.get(), lv99 ? "newrecord_1.png" : "newrecord_0.png", 8, lv99 ? 114.5f : 205.0f,
                     lv99 ? 277.5f : 278.0f);
        AddAnimated(banner.get(), "title_newrecord.png", "title_newrecord_%d.png", 5, 0.13f, 3, 161.0f, 191.0f, 1.0f);
        AddScoreText(banner.get(), std::to_string(m_score), 7, lv99 ? 180.0f : 128.0f, 269.0f, 1.0f);
    }

    AddAnimated(this, "rank_loading_0.png", "rank_loading_%d.png", 4, 0.13f, TAG_LOADING, 160.0f, 412.0f, 1.0f);
    // The error sign and its two buttons are made now but stay hidden until states 5 and 6 fade
    // them in. A button touch in state 8 hides them again, ready for another failure.
    HideAtOnce(AddTopSprite(this, "rank_load_error.png", TAG_LOAD_ERROR, 160.0f, 403.0f));
    HideAtOnce(AddTopSprite(this, "btn_road_retry.png", TAG_RETRY_LOADING, 80.0f, 524.0f));
    HideAtOnce(AddTopSprite(this, "btn_next.png", TAG_ERROR_NEXT, 240.0f, 524.0f));

    IntrusivePtr<Layer> rankUp = Layer::create();
    if (rankUp) {
        // Parked 320 to the right and hidden; state 3 shows the group and slides it to x = 0.
        rankUp->setPosition(320.0f, 0.0f);
        rankUp->setVisible(false);
        addChild(rankUp, TAG_RANKUP_GROUP, TAG_RANKUP_GROUP);
        AddTopSprite(rankUp.get(), "bg_rankup.png", 14, 160.0f, 469.0f);
        AddAnimated(rankUp.get(), "newrecord_stare_0.png", "newrecord_stare_%d.png", 4, 0.13f, 16, 269.0f, 448.0f, 0.8f);
        if (Sprite* mirrored = AddAnimated(rankUp.get(), "newrecord_stare_0.png", "newrecord_stare_%d.png", 4, 0.13f,
                                           17, 50.0f, 448.0f, 0.8f, true))
            mirrored->setScaleX(-0.8f);
        AddAnimated(rankUp.get(), "rankup_arrows0.png", "rankup_arrows%d.png", 3, 0.13f, 15, 160.0f, 491.0f, 1.0f);
        // State 2 finds this text by its tag and writes the new rank into it.
        AddScoreText(rankUp.get(), "0", TAG_NEW_RANK, 160.0f, 452.0f, 0.63f);

        const DataRankingManager::Kind kind = rankingKind();
        long rank = -1, score = 0;
        // This runs before state 1 begins the submission, so the value read is the rank from
        // before this game. When DB_Player has none, the rank kept by DataRankingManager stands
        // in, and a negative rank adds no text.
        if (!DB_Player::getInstance()->GetPlayerRanking(rank, score, kind))
            rank = static_cast<long>(DataRankingManager::getInstance()->getData(kind).m_rank);
        if (rank >= 0) {
            char text[32];
            std::snprintf(text, sizeof text, "%ld", rank);
            AddScoreText(rankUp.get(), text, TAG_OLD_RANK, 160.0f, 532.0f, 0.63f);
        }
    }

    HideAtOnce(AddTopSprite(this, "btn_next.png", TAG_RANKUP_NEXT, 160.0f, 604.0f));
}

void ResultLayer::createResultLayer() {
    const bool lv99 = m_mode == GameScene::GAME_SCENE_MODE_LV99;
    IntrusivePtr<Layer> group = Layer::create();
    if (!group) return;
    // Without cascading, the group's fade in state 17 would not reach the sprites and texts inside
    // it.
    group->setCascadeOpacityEnabled(true);
    if (m_newRecord) {
        group->setOpacity(0);
        group->setVisible(false);
    }
    addChild(group, TAG_RESULT_GROUP, TAG_RESULT_GROUP);
    Node* g = group.get();
    AddTopSprite(g, "bg_result.png", 31, 156.5f, 290.5f);
    AddTopSprite(g, "btn_title.png", TAG_TITLE_BUTTON, 85.0f, 458.0f, 1.25f);
    AddTopSprite(g, "btn_retry.png", TAG_RETRY_BUTTON, 235.0f, 458.0f, 1.25f);
    // Starts 90 below its resting place: SlideInStrip moves it from 648.5 to 558.5 at the same x,
    // and shows it only if the icon page has loaded.
    if (Sprite* strip = AddTopSprite(g, "bg_housead_2.png", TAG_ICON_STRIP, 160.0f, 648.5f))
        strip->setVisible(false);
    AddAnimated(g, "newrecord_stare_0.png", "newrecord_stare_%d.png", 4, 0.13f, 33, 277.0f, 268.0f, 0.8f);
    if (Sprite* mirrored =
            AddAnimated(g, "newrecord_stare_0.png", "newrecord_stare_%d.png", 4, 0.13f, 34, 43.0f, 268.0f, 0.8f, true))
        mirrored->setScaleX(-0.8f);
    AddTopSprite(g, lv99 ? "result_1.png" : "result_0.png", 35, lv99 ? 109.0f : 221.0f, 341.0f);
    AddTopSprite(g, lv99 ? "result_best_1.png" : "result_best_0.png", 37, lv99 ? 184.0f : 249.0f, 398.0f);
    AddTopSprite(g, lv99 ? "result_title_1.png" : "result_title_0.png", 32, 160.0f, 267.0f);
    AddScoreText(g, std::to_string(m_score), TAG_SCORE, lv99 ? 180.0f : 130.0f, 335.0f, 1.0f);
    AddScoreText(g, std::to_string(m_best), TAG_BEST, lv99 ? 226.0f : 196.0f, 393.0f, 2.0f / 3.0f);
}

// Needs the group that createResultLayer makes, and does nothing before that. The tag check keeps
// a second call from stacking another notice. As a child of the group, the notice stays hidden
// with it on the record path until state 17.
void ResultLayer::ShowSaveFailed() {
    Node* group = getChildByTag(TAG_RESULT_GROUP);
    if (!group || group->getChildByTag(TAG_SAVE_FAILED)) return;
    // Between the buttons and the icon strip.
    PlayLayerUtil::AddSaveFailedNotice(group, TAG_SAVE_FAILED, 520.0f);
}

bool ResultLayer::isSaveFailedShown() const {
    Node* group = getChildByTag(TAG_RESULT_GROUP);
    return group && group->getChildByTag(TAG_SAVE_FAILED);
}

// SlideInStrip checks once, at the call, whether the page has loaded, so a page that finishes
// later does not bring the strip in. It accepts null, which covers a missing group.
void ResultLayer::showIconAd(float delay) {
    Node* group = getChildByTag(TAG_RESULT_GROUP);
    IconAd::SlideInStrip(group ? group->getChildByTag(TAG_ICON_STRIP) : nullptr, delay);
}

void ResultLayer::replaceScene() {
    if (!m_leaveRequested) m_leaveRequested = true;
}

void ResultLayer::startParade() {
    for (int i = 0; i < kSquirrels; ++i) {
        // The row runs from x = 23 for the first squirrel to 23 + 39 * 7 = 296 for the eighth.
        const float x = 23.0f + 39.0f * static_cast<float>(i);
        Sprite* squirrel = AddTopSprite(this, "game_risu_0.png", TAG_SQUIRREL_FIRST + i, x, 680.5f);
        if (!squirrel) continue;
        const Vec2 landed(x, TopY(610.5f));
        // Odd squirrels wait 0.1 s more before hopping. One hop up and down takes 0.2 s, so
        // neighbours are half a hop apart.
        IntrusivePtr<Action> parade = Sequence::create({
            Move::toPoint(0.1f, landed),
            Wait::create(i % 2 == 1 ? 0.1f : 0.0f),
            Call::create([squirrel, landed] {
                // The endless hop and frame animation are started as actions of their own. Placed
                // inside the parade sequence, a loop would never finish and the state changes
                // after it would never run.
                IntrusivePtr<Action> hop = Loop::create(Sequence::create(
                    {Move::toPoint(0.1f, Vec2(landed.x, landed.y + 3.0f)), Move::toPoint(0.1f, landed)}));
                hop->setTag(kHopActionTag);
                squirrel->runAction(hop);
                squirrel->runAction(PlayLayerUtil::Forever("game_risu_%d.png", 4, 0.04f));
            }),
            Call::create([this, i] {
                // Only the first squirrel moves the state, so each change happens once: 11 about
                // 0.1 s after the start, and 13 some 3.5 s later unless a touch ends the parade
                // sooner.
                if (i == 0) m_state = 11;
            }),
            Wait::create(3.5f),
            Call::create([this, i] {
                if (i == 0) m_state = 13;
            }),
        });
        parade->setTag(kParadeActionTag);
        squirrel->runAction(parade);
    }
}

void ResultLayer::startRetreat() {
    for (int i = 0; i < kSquirrels; ++i) {
        Node* squirrel = getChildByTag(TAG_SQUIRREL_FIRST + i);
        if (!squirrel) continue;
        const float x = 23.0f + 39.0f * static_cast<float>(i);
        // The hop has to stop before the move down, since both set the squirrel's position.
        squirrel->runAction(Sequence::create({
            Call::create([squirrel] { squirrel->stopActionByTag(kHopActionTag); }),
            Call::create([this, i] {
                // Again only the first squirrel acts. The fade runs on the button, so it does not
                // depend on the squirrel, which is removed about 0.3 s later. State 15 follows the
                // fade, or comes at once when there is no button, so the flow does not stall.
                if (i != 0) return;
                if (Node* next = getChildByTag(TAG_RANKUP_NEXT)) {
                    next->setVisible(true);
                    next->runAction(Sequence::create({Fade::toOpaque(0.3f), Call::create([this] { m_state = 15; })}));
                } else {
                    m_state = 15;
                }
            }),
            Move::toPoint(0.1f, Vec2(x, TopY(680.5f))),
            Wait::create(0.2f),
            RemoveFromParent::create(),
        }));
    }
}

void ResultLayer::updateGame(float dt) {
    if (!isVisible()) return;
    bool goOn = true;
    // goOn runs the following state in the same call: 1 into 2, 5 into 6, 21 into 22 and 23 into
    // 24. Other changes take effect on the next update.
    while (goOn) {
        goOn = false;
        // Some states have no case because something else ends them: an action's callback for 4,
        // 10, 14 and 18, a touch for 8, 16 and 20, and either of the two for 12. State 25 is the
        // end of the retry path.
        switch (m_state) {
            case 1: {
                PlayLayerUtil::PlayEffect("Sound/update_score_2.mp3");
                m_state = 2;
                m_timer = 0.0f;
                // Each attempt gets a new task, as the retry button in state 8 leads back to state
                // 1.
                m_submit = std::make_unique<SubmitScoreWebAPI>(rankingKind(), true);
                m_submit->Begin();
                goOn = true;
                break;
            }
            case 2: {
                m_timer += dt;
                const bool finished = m_submit ? m_submit->Update(dt) : true;
                // Both conditions must hold, so a quick answer still leaves the loading animation
                // up for just over 0.5 s. Until then Update goes on being called on a task that
                // has already finished.
                if (!finished || m_timer <= 0.5f) break;
                PlayLayerUtil::PreloadEffect("Sound/update_score.mp3");
                // Copied out first, because the reset below destroys the task that holds them.
                const int request = m_submit ? m_submit->m_request : 0;
                const int result = m_submit ? m_submit->m_result : 0;
                m_submit.reset();
                BaseWebAPI::m_status_str.clear();  // the task is done: no status text left for the next screen
                // Result 1 of a request that was made fills in the new rank and goes on to the
                // rank group. Result 3 goes there too but leaves the text alone, and anything else
                // takes the error path through state 5.
                if (request != 0 && result == 1) {
                    m_state = 3;
                    long rank = 0, score = 0;
                    if (DB_Player::getInstance()->GetPlayerRanking(rank, score, rankingKind())) {
                        Node* group = getChildByTag(TAG_RANKUP_GROUP);
                        // The cast relies on AddScoreText having put a BitmapText under
                        // TAG_NEW_RANK.
                        if (auto* label = group ? static_cast<BitmapText*>(group->getChildByTag(TAG_NEW_RANK)) : nullptr) {
                            char text[32];
                            std::snprintf(text, sizeof text, "%ld", rank);
                            label->setString(text);
                        }
                    }
                } else if (result == 3) {
                    m_state = 3;
                } else {
                    m_state = 5;
                }
                break;
            }
            case 3: {
                // The state changes before the action starts, so later updates do not start the
                // slide again. The callback sets state 9 after 0.2 + 0.1 = 0.3 s.
                m_state = 4;
                PlayLayerUtil::PlayEffect("Sound/update_score.mp3");
                if (Node* loading = getChildByTag(TAG_LOADING)) loading->runAction(Fade::toTransparent(0.1f));
                if (Node* group = getChildByTag(TAG_RANKUP_GROUP)) {
                    group->setVisible(true);
                    group->runAction(Sequence::create({Move::toPoint(0.2f, Vec2(0.0f, 0.0f)), Wait::create(0.1f),
                                                       Call::create([this] { m_state = 9; })}));
                } else {
                    m_state = 9;
                }
                break;
            }
            case 5:
                m_timer = 0.0f;
                m_state = 6;
                if (Node* loading = getChildByTag(TAG_LOADING)) loading->runAction(Fade::toTransparent(0.1f));
                ShowFadingIn(getChildByTag(TAG_LOAD_ERROR), 0.1f);
                goOn = true;
                break;
            case 6:
                m_timer += dt;
                if (m_timer > 0.5f) {
                    m_state = 7;
                    Node* next = getChildByTag(TAG_ERROR_NEXT);
                    ShowFadingIn(next, 0.3f);
                    // Each retry adds one to the count. From 0, the first two failures offer a
                    // retry and the third does not, which makes three submissions in all; the next
                    // button then moves to the centre.
                    if (m_retryCount > 1) {
                        if (next) next->setPositionX(160.0f);
                    } else {
                        ShowFadingIn(getChildByTag(TAG_RETRY_LOADING), 0.3f);
                    }
                }
                break;
            case 7:
                m_state = 8;
                break;
            case 9:
                m_state = 10;
                PlayLayerUtil::PlayEffect("Sound/clear.mp3");
                startParade();
                break;
            case 11:
                m_state = 12;
                break;
            case 13:
                m_state = 14;
                startRetreat();
                break;
            case 15:
                m_state = 16;
                break;
            case 17: {
                m_state = 18;
                if (Node* group = getChildByTag(TAG_RESULT_GROUP)) {
                    group->setVisible(true);
                    // State 19 comes only after the fade, so the title and retry buttons do not
                    // react while the group is still appearing.
                    group->runAction(Sequence::create({Fade::toOpaque(0.18f), Call::create([this] {
                                                           m_state = 19;
                                                           showIconAd(0.0f);
                                                       })}));
                }
                // On the error path the rank group and its button were never shown, but they exist
                // all the same and are removed here too.
                for (int tag : {TAG_RANKUP_GROUP, TAG_NEWRECORD_GROUP, TAG_RANKUP_NEXT}) removeChildByTag(tag, true);
                break;
            }
            case 19:
                m_state = 20;
                break;
            case 21:
                m_state = 22;
                goOn = true;
                break;
            case 22:
                // Begin decides whether an ad comes first: true leads to Display in state 23,
                // false goes straight to the end state.
                m_state = ResultRetry::Begin() ? 23 : 25;
                break;
            case 23:
                m_state = 24;
                InterstitialDispatcher::getInstance()->Display();
                goOn = true;
                break;
            case 24:
                // Asked again on each update until it returns true; state 25 then keeps it from
                // being called once more.
                if (ResultRetry::RetryWhenAdClosed()) m_state = 25;
                break;
            default:
                break;
        }
    }
}

void ResultLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (!isTouchEnabled()) return;
    switch (m_state) {
        case 8:
            for (Touch* touch : touches) {
                Node* retry = getChildByTag(TAG_RETRY_LOADING);
                bool hit = false;
                // The visibility test keeps the retry button from taking touches when it stayed
                // hidden because the retries are used up.
                if (retry && retry->isVisible() && PlayLayerUtil::HitChild(this, TAG_RETRY_LOADING, touch)) {
                    PlayLayerUtil::PlayEffect("Sound/hit.wav");
                    m_state = 1;
                    m_retryCount += 1;
                    // State 5 faded this sprite out without hiding it, so restoring the opacity is
                    // enough to bring it back.
                    if (Node* loading = getChildByTag(TAG_LOADING)) loading->setOpacity(255);
                    hit = true;
                } else if (PlayLayerUtil::HitChild(this, TAG_ERROR_NEXT, touch)) {
                    PlayLayerUtil::PlayEffect("Sound/hit.wav");
                    m_state = 17;
                    hit = true;
                }
                if (hit) {
                    for (int tag : {TAG_ERROR_NEXT, TAG_RETRY_LOADING, TAG_LOAD_ERROR}) {
                        if (Node* n = getChildByTag(tag)) {
                            // A touch can arrive during the 0.3 s fade-in, which would otherwise
                            // go on raising the opacity after HideAtOnce has cleared it.
                            n->stopAllActions();
                            HideAtOnce(n);
                        }
                    }
                    break;
                }
            }
            break;
        case 12:
            // There is no hit test: a touch anywhere cuts the 3.5 s wait short.
            m_state = 13;
            // Stopping the parade drops its pending call that sets state 13. Left running, that
            // call would pull the state back later and start a second retreat. The hop has its own
            // tag and goes on until startRetreat ends it.
            for (int i = 0; i < kSquirrels; ++i)
                if (Node* squirrel = getChildByTag(TAG_SQUIRREL_FIRST + i)) squirrel->stopActionByTag(kParadeActionTag);
            break;
        case 16:
            for (Touch* touch : touches) {
                if (!PlayLayerUtil::HitChild(this, TAG_RANKUP_NEXT, touch)) continue;
                PlayLayerUtil::PlayEffect("Sound/hit.wav");
                m_state = 17;
                const DataRankingManager::Kind kind = rankingKind();
                long rank = 0, score = 0;
                // The new rank goes into the record only now, when the player moves on;
                // createUpdateScoreLayer falls back on this record for the old rank. If DB_Player
                // has no ranking, the record is saved with the values it had.
                DataRanking& record = DataRankingManager::getInstance()->getData(kind);
                if (DB_Player::getInstance()->GetPlayerRanking(rank, score, kind)) {
                    record.m_rank = rank;
                    record.m_rankScore = score;
                }
                DataRankingManager::getInstance()->Save(kind);
                break;
            }
            break;
        case 20: {
            Node* group = getChildByTag(TAG_RESULT_GROUP);
            for (Touch* touch : touches) {
                bool hit = false;
                if (PlayLayerUtil::HitChild(group, TAG_TITLE_BUTTON, touch)) {
                    if (BasePlayLayer* play = GameScene::RunningPlayLayer()) play->ReturnTitle();
                    PlayLayerUtil::PlayEffect("Sound/hit.wav");
                    hit = true;
                } else if (PlayLayerUtil::HitChild(group, TAG_RETRY_BUTTON, touch)) {
                    PlayLayerUtil::StopAllEffects();
                    // Leaving state 20 means further touches are ignored, so the retry begins
                    // once; updateGame carries it out from state 21.
                    m_state = 21;
                    hit = true;
                }
                if (hit) {
                    // The slide-in may still be waiting or moving, and its last step shows the web
                    // view. It is stopped first, so the view stays hidden after the next call.
                    if (Node* strip = group ? group->getChildByTag(TAG_ICON_STRIP) : nullptr) strip->stopAllActions();
                    IconAd::SetVisible(false);
                    break;
                }
            }
            break;
        }
        default:
            break;
    }
}
