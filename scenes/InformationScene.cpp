/*
 * Announces rank changes as a run of pages, then moves on to the title or the ranking screen. init
 * asks isExistInformation about the rankings and builds the nodes of all pages at once;
 * updateInformation afterwards only switches which page is visible and starts new squirrels.
 * updateGame and onTouchesBegan take turns through m_phase: the frame step plays the page's sound
 * and opens it for touches, and a tap on the next button saves the rank and turns the page.
 * CommonGlobal's m_info_return_title decides both the news rule and the exit, so it must be set
 * before the layer's init runs.
 */
#include "InformationScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "BannerAdDispatcher.h"
#include "CommonGlobal.h"
#include "DB_Player.h"
#include "ExitAdDispatcher.h"
#include "PlayLayerUtil.h"
#include "RankingScene.h"
#include "TitleScene.h"
#include "engine/animation/Motion.h"
#include "engine/animation/Timing.h"
#include "engine/input/InputListener.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneTransition.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"

using namespace engine;

namespace {

const char* const kChange1 = "Image/change/change1@2x.plist";
const char* const kChange2 = "Image/change/change2@2x.plist";
const char* const kScoreFont = "Image/font/score.fnt";
const char* const kClear = "Sound/clear.mp3";
const char* const kFall = "Sound/fall.wav";

std::string Number(int64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    return text;
}

}  // namespace

IntrusivePtr<Scene> InformationScene::scene() {
    IntrusivePtr<Scene> scene = Scene::create();
    if (!scene) return scene;
    if (IntrusivePtr<InformationScene> layer = engine::create<InformationScene>()) scene->addChild(layer);
    return scene;
}

// Stops at the first ranking with news, so the rankings after it are not examined, or silently
// recorded, by this call.
bool InformationScene::IsExistInformation(bool all) {
    for (int k = 0; k < DataRankingManager::kRankingCount; ++k) {
        if (isExistInformation(all, static_cast<DataRankingManager::Kind>(k))) return true;
    }
    return false;
}

// Not a pure question: a false answer may also store the current rank. With all false, a stored 10
// against a current 7 is news, while a stored 7 against a current 10 is overwritten with 10 and
// gives false. With all true both are news. A true answer writes nothing, so asking again gives
// the same result until the page is acknowledged.
bool InformationScene::isExistInformation(bool all, DataRankingManager::Kind kind) {
    long rank = 0, score = 0;
    if (!DB_Player::getInstance()->GetPlayerRanking(rank, score, kind)) return false;
    DataRankingManager* manager = DataRankingManager::getInstance();
    DataRanking& record = manager->getData(kind);
    const int64_t last = record.m_rank;
    // A negative stored rank fails this test, so the first rank obtained becomes the starting
    // point instead of news. An equal rank returns false here and leaves the stored score as it
    // was.
    if (last >= 0 && (last >= rank || all)) return last != rank;
    // Nothing announced yet, or a worse rank that is not news: recorded silently.
    record.m_rank = rank;
    record.m_rankScore = score;
    manager->Save(kind);
    return false;
}

bool InformationScene::init() {
    if (!Layer::init()) return false;
    PlayLayerUtil::AddAtlas(kChange1);
    PlayLayerUtil::AddAtlas(kChange2);
    PlayLayerUtil::AddAtlas("Image/common/common1@2x.plist");
    PlayLayerUtil::PreloadEffect(kClear);
    PlayLayerUtil::PreloadEffect(kFall);
    schedule([this](float dt) { updateGame(dt); }, "InformationScene::updateGame", 0.016f);
    IntrusivePtr<TouchListener> touches = TouchListener::create();
    IntrusivePtr<KeyListener> keys = KeyListener::create();
    if (!touches || !keys) return false;
    touches->onTouchesBegan = [this](const std::vector<Touch*>& list, InputEvent*) { onTouchesBegan(list); };
    keys->onKeyPressed = [](KeyCode key, InputEvent*) {
        if (key == KeyCode::Back) ExitAdDispatcher::getInstance()->Display();
    };
    SceneRunner::shared().inputRouter().attach(touches, this);
    SceneRunner::shared().inputRouter().attach(keys, this);

    const Size win = PlayLayerUtil::WinSize();
    const float wc = win.width * 0.5f, hc = win.height * 0.5f;
    const struct {
        int tag;
        const char* frame;
        float y;
    } backgrounds[] = {{TAG_BG_TOP, "bg_ranking_0.png", 392.5f}, {TAG_BG_BOTTOM, "bg_ranking_1.png", 118.0f}};
    for (const auto& b : backgrounds) {
        if (IntrusivePtr<Sprite> s = Sprite::fromFrameName(b.frame)) {
            s->setScale(1.25f);
            s->setPosition(160.0f, PlayLayerUtil::LayoutY(b.y));
            addChild(s, b.tag, b.tag);
        }
    }
    PlayLayerUtil::AddBackdropSides(this, "bg_ranking", -2.0f, 712.5f);

    m_page_count = 0;
    m_current_page = 0;
    m_phase = 0;
    m_leaving = false;
    const bool all = CommonGlobal::getInstance()->m_info_return_title != 0;
    // The second condition keeps m_page_count within m_pages and within the tag range each page
    // group has.
    for (int k = 0; k < DataRankingManager::kRankingCount && m_page_count < kMaxPages; ++k) {
        const auto kind = static_cast<DataRankingManager::Kind>(k);
        long rank = 0, score = 0;
        // The ranking is read a second time because isExistInformation does not hand out the rank
        // and score it compared.
        if (!isExistInformation(all, kind) || !DB_Player::getInstance()->GetPlayerRanking(rank, score, kind))
            continue;
        // This is still the previously announced rank, since a true answer above means that
        // nothing was recorded.
        const int64_t last = DataRankingManager::getInstance()->getData(kind).m_rank;
        _tPage page;
        // A smaller number is a better rank, so going from 120 to 85 counts as an improvement.
        page.improved = last > rank;
        page.rank = rank;
        page.score = score;
        page.kind = kind;
        buildPage(m_page_count, page, last);
        m_pages[m_page_count] = page;
        ++m_page_count;
    }

    // The stars of an improvement, paused and hidden until a page shows them.
    const struct {
        int tag;
        float x;
        bool mirrored;
    } stars[] = {{TAG_STAR_LEFT, 50.0f, true}, {TAG_STAR_RIGHT, 269.0f, false}};
    for (const auto& st : stars) {
        if (IntrusivePtr<Sprite> s = Sprite::fromFrameName("newrecord_stare_0.png")) {
            s->setScale(0.8f);
            if (st.mirrored) s->setScaleX(-0.8f);
            s->setPosition(st.x, hc + 8.0f);
            if (IntrusivePtr<Action> twinkle = PlayLayerUtil::Forever("newrecord_stare_%d.png", 4, 0.13f))
                s->runAction(twinkle);
            s->setVisible(false);
            addChild(s, st.tag, st.tag);
            s->pause();
        }
    }
    if (IntrusivePtr<Sprite> next = Sprite::fromFrameName("btn_next.png")) {
        next->setPosition(wc, hc - 173.0f);
        addChild(next, TAG_NEXT, TAG_NEXT);
    }
    // With no pages this leaves the stars hidden and adds no squirrels; the first updateGame then
    // leaves the screen.
    updateInformation();
    m_phase = 0;
    return true;
}

// Adds the nodes of page p under group base + p, which is how updateInformation finds them again.
// The bases from TAG_PANEL to TAG_LOWER are 5 apart and p stays below 4, so groups cannot collide:
// page 3 uses 11, 16, 21, 26 and 31.
void InformationScene::buildPage(int p, const _tPage& page, int64_t last) {
    const Size win = PlayLayerUtil::WinSize();
    const float wc = win.width * 0.5f, hc = win.height * 0.5f;
    // A null node is skipped and comes back as null, so a picture that could not be made just
    // stays absent; callers must test the result before using it.
    auto add = [this](IntrusivePtr<Node> node, int tag, float x, float y, bool shown) {
        if (!node) return static_cast<Node*>(nullptr);
        node->setPosition(x, y);
        node->setVisible(shown);
        addChild(node, tag, tag);
        return node.get();
    };
    if (Node* panel =
            add(Sprite::fromFrameName(page.improved ? "bg_ranking_change1.png" : "bg_ranking_change2.png"),
                TAG_PANEL + p, wc, hc, true))
        panel->setScale(1.25f);
    char frame[40];
    // The picture names count from 1 while the kinds count from 0, so kind 0 uses
    // change_gamemode1.png.
    std::snprintf(frame, sizeof frame, "change_gamemode%d.png", static_cast<int>(page.kind) + 1);
    add(Sprite::fromFrameName(frame), TAG_MODE + p, wc, hc + 55.0f, false);
    const char* pattern = page.improved ? "rankup_arrows%d.png" : "rankdown_arrows%d.png";
    if (Node* arrows =
            add(Sprite::fromFrameName(page.improved ? "rankup_arrows0.png" : "rankdown_arrows0.png"),
                TAG_ARROWS + p, wc, hc - 40.0f, false)) {
        if (IntrusivePtr<Action> a = PlayLayerUtil::Forever(pattern, 3, 0.13f)) arrows->runAction(a);
    }
    // The better rank always stands on top: 120 to 85 and 85 to 120 both show 85 above 120, and
    // the panel and arrows carry the direction.
    const struct {
        int tag;
        int64_t value;
        float y;
    } numbers[] = {{TAG_UPPER + p, std::min<int64_t>(last, page.rank), hc + 3.0f},
                   {TAG_LOWER + p, std::max<int64_t>(last, page.rank), hc - 84.0f}};
    for (const auto& n : numbers) {
        IntrusivePtr<BitmapText> label = BitmapText::create(Number(n.value), kScoreFont);
        if (!label) continue;
        label->setScale(0.683f);
        label->setColor(Color(0, 0, 0));
        add(label, n.tag, wc, n.y, false);
    }
}

// The children go first, so that the sprites have let go of their frames before the two atlases
// are dropped.
InformationScene::~InformationScene() {
    removeAllChildren();
    PlayLayerUtil::RemoveAtlas(kChange1);
    PlayLayerUtil::RemoveAtlas(kChange2);
}

void InformationScene::onEntryFinished() {
    Layer::onEntryFinished();
    BannerAdDispatcher::getInstance()->SetVisible(1);
}

// Relies on m_current_page and m_page_count only, so it serves both the first page and each page
// turn. Page nodes are kept and toggled, but squirrels are rebuilt because their action sequence
// removes them at its end.
void InformationScene::updateInformation() {
    for (int p = 0; p < kMaxPages; ++p) {
        for (int base : {TAG_PANEL, TAG_ARROWS, TAG_UPPER, TAG_LOWER, TAG_MODE}) {
            if (Node* n = getChildByTag(base + p)) n->setVisible(p == m_current_page);
        }
    }
    // The count is checked first because m_current_page is 0 even when there are no pages.
    const bool improved = m_current_page < m_page_count && m_pages[m_current_page].improved;
    for (int tag : {TAG_STAR_LEFT, TAG_STAR_RIGHT}) {
        Node* star = getChildByTag(tag);
        if (!star) continue;
        star->pause();
        star->setVisible(false);
        if (improved) {
            star->resume();
            star->setVisible(true);
        }
    }
    // A quick tap can turn the page while the old squirrels still dance; removing them keeps each
    // squirrel tag to a single node.
    for (int i = 0; i < 5; ++i) removeChildByTag(TAG_SQUIRREL + i);
    if (m_current_page >= m_page_count) return;

    const float hc = PlayLayerUtil::WinSize().height * 0.5f;
    for (int i = 0; i < 5; ++i) {
        IntrusivePtr<Sprite> squirrel =
            Sprite::fromFrameName(improved ? "game_risu_0.png" : "rankdown_risu0.png");
        if (!squirrel) continue;
        const float x = 81.5f + 39.0f * static_cast<float>(i);
        const bool odd = (i % 2) == 1;
        squirrel->setPosition(x, hc + 68.0f);
        squirrel->setScale(1.0f);
        // The callbacks capture a plain pointer: they belong to actions run by this same squirrel,
        // and an owning pointer would let the two keep each other alive.
        Sprite* raw = squirrel.get();
        // The dance is built when the callback fires, not here, because the bob needs the position
        // reached after the rise. Read now, it would be the starting height, 80 lower.
        IntrusivePtr<Action> dance = Call::create([raw, improved] {
            if (improved) {
                const Vec2 at = raw->getPosition();
                IntrusivePtr<Action> bob = Loop::create(Sequence::create(
                    {Move::toPoint(0.1f, Vec2(at.x, at.y + 3.0f)), Move::toPoint(0.1f, at)}));
                bob->setTag(kBobAction);
                raw->runAction(bob);
                if (IntrusivePtr<Action> frames = PlayLayerUtil::Forever("game_risu_%d.png", 4, 0.04f))
                    raw->runAction(frames);
            } else if (IntrusivePtr<Action> frames = PlayLayerUtil::Forever("rankdown_risu%d.png", 4, 0.2f)) {
                raw->runAction(frames);
            }
        });
        // The even squirrels dance 0.1 s longer to make up for the odd ones' later start, so all
        // five go down together: for an improvement 0.1 + 0.1 + 3.5 and 0.1 + 0.0 + 3.6 both give
        // 3.7 s.
        const float danceTime = (improved ? 3.5f : 1.7f) + (odd ? 0.0f : 0.1f);
        // The endless bob has to be stopped before the way down, or both would move the squirrel
        // at once. On a worse rank no bob was started.
        squirrel->runAction(Sequence::create({
            Move::toPoint(0.1f, Vec2(x, hc + 148.0f)),
            Wait::create(odd ? 0.1f : 0.0f),
            dance,
            Wait::create(danceTime),
            Call::create([raw] { raw->stopActionByTag(kBobAction); }),
            Move::toPoint(0.1f, Vec2(x, hc + 68.0f)),
            Wait::create(0.2f),
            RemoveFromParent::create(),
        }));
        addChild(squirrel, TAG_SQUIRREL + i, TAG_SQUIRREL + i);
    }
}

// Plays the page's sound once, as phase 0 turns into 1 in the same step. Without pages it calls
// replaceScene on each step, where m_leaving lets only the first call through.
void InformationScene::updateGame(float) {
    if (m_page_count == 0) {
        replaceScene();
        return;
    }
    if (m_phase == 0) {
        PlayLayerUtil::StopAllEffects();
        const bool improved = m_pages[m_current_page].improved;
        PlayLayerUtil::PreloadEffect(improved ? kClear : kFall);
        PlayLayerUtil::PlayEffect(improved ? kClear : kFall);
        m_phase = 1;
    }
}

void InformationScene::onTouchesBegan(const std::vector<Touch*>& touches) {
    // Between a page turn and the next frame step the phase is 0, so a tap in that gap cannot skip
    // a page whose sound has not started.
    if (!isVisible() || m_phase != 1) return;
    for (Touch* touch : touches) {
        if (!PlayLayerUtil::HitChild(this, TAG_NEXT, touch)) continue;
        const _tPage& page = m_pages[m_current_page];
        DataRankingManager* manager = DataRankingManager::getInstance();
        DataRanking& record = manager->getData(page.kind);
        // Saved page by page: leaving the screen midway keeps the ranks already acknowledged and
        // does not mark the remaining pages as announced.
        record.m_rank = page.rank;
        record.m_rankScore = page.score;
        manager->Save(page.kind);
        ++m_current_page;
        if (m_current_page < m_page_count) {
            m_phase = 0;
            updateInformation();
        } else {
            // The page's sound is stopped before the tap sound starts; the other way round the tap
            // would be cut off too.
            PlayLayerUtil::StopAllEffects();
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            replaceScene();
            m_phase = 2;
        }
        // One hit ends the loop, so two fingers on the button in the same event acknowledge one
        // page only.
        return;
    }
}

void InformationScene::replaceScene() {
    if (m_leaving) return;
    m_leaving = true;
    CommonGlobal* global = CommonGlobal::getInstance();
    IntrusivePtr<Scene> next;
    if (global->m_info_return_title != 0) {
        // The flag is used up here, so a later visit goes to the ranking screen unless the flag is
        // set again.
        global->m_info_return_title = 0;
        next = TitleScene::scene();
    } else {
        next = RankingScene::scene();
    }
    if (next) SceneRunner::shared().replaceScene(SceneTransition::fade(0.5f, next, Color(0, 0, 0)));
}
