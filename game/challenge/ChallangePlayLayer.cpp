/*
 * Runs one challenge match from the copied match record to the result panel. init prepares sounds,
 * actions and input, initLocal builds the screen, and createGameData fills the course and places
 * the first tree. After that updateGame steps m_state, while touches only switch it from 13 to 14
 * and from 14 or 15 to 18. The PlayMachine does the stick, walk and fall; this layer decides the
 * order of its steps. m_targetIndex ties them together: it is the tree aimed at, the number
 * crossed and the score. States 35 and 36 close the match, and IsFinishGame reports the last.
 */
#include "ChallangePlayLayer.h"

#include <cstdio>

#include "ChallangeResultLayer.h"
#include "ChallengeCourses.h"
#include "ChallengeRules.h"
#include "CommonGlobal.h"
#include "GameScene.h"
#include "KeyTouch.h"
#include "PlayLayerUtil.h"
#include "StickRule.h"
#include "PlaySeed.h"
#include "engine/animation/Motion.h"
#include "engine/base/Random.h"
#include "engine/input/InputListener.h"
#include "engine/input/InputRouter.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"
#include "engine/text/SystemText.h"

using namespace engine;
using PlayLayerUtil::TopY;

namespace {

const char* const kScoreFont = "Image/font/score.fnt";
const char* const kNameFont = "Arial-BoldMT";

// Lies outside the enum's tags 0 to 192, so a lookup by it cannot hit one of this layer's own
// nodes by mistake.
constexpr int kUnusedTag = -1000;  // tags of play-machine nodes this mode does not have

// The season of the match: its background strips (y counted down from the top of
// the 640 layout) and footer.
struct Season {
    const char* ground;
    float groundY;
    const char* sky;
    float skyY;
    const char* footer;
};

// Indexed by season number, so the rows must stay in the order 0 spring, 1 summer, 2 evening, 3
// winter, which AtlasOfSeason also counts on.
const Season kSeasons[4] = {
    {"bg_game_spring_1.png", 453.0f, "bg_game_spring_0.png", 148.5f, "footer_spring.png"},
    {"bg_game_summer_1.png", 407.0f, "bg_game_summer_0.png", 103.0f, "footer_summer.png"},
    {"bg_game_evening_1.png", 506.5f, "bg_game_evening_0.png", 244.0f, "footer_evening.png"},
    {"bg_game_winter_1.png", 461.0f, "bg_game_winter_0.png", 160.0f, "footer_winter.png"},
};

PlayMachine::_tTags MachineTags() {
    // A tag left out here keeps the struct's default, and 0 is already the sky strip, so a field
    // added to _tTags needs a line of its own.
    PlayMachine::_tTags tags{};
    tags.player = ChallangePlayLayer::TAG_PLAYER;
    tags.fallPlayer = ChallangePlayLayer::TAG_FALL_PLAYER;
    tags.growButton = ChallangePlayLayer::TAG_STICK_BUTTON;
    tags.growButtonOn = ChallangePlayLayer::TAG_STICK_BUTTON_ON;
    tags.menuButton = kUnusedTag;
    tags.menuRope = kUnusedTag;
    tags.startSign = ChallangePlayLayer::TAG_START_SIGN;
    tags.stick = ChallangePlayLayer::TAG_STICK;
    tags.lastStick = ChallangePlayLayer::TAG_LAST_STICK;
    tags.startTree = ChallangePlayLayer::TAG_START_TREE;
    tags.continueShade = kUnusedTag;
    tags.continuePanel = kUnusedTag;
    tags.continueYes = kUnusedTag;
    tags.continueNo = kUnusedTag;
    tags.newRecordSquirrel = kUnusedTag;
    tags.newRecordText = kUnusedTag;
    tags.newRecordStare = kUnusedTag;
    tags.pauseLayer = kUnusedTag;
    tags.clearLayer = kUnusedTag;
    tags.resultLayer = ChallangePlayLayer::TAG_RESULT_LAYER;
    tags.gameTagLast = ChallangePlayLayer::TAG_START_SIGN;
    return tags;
}

// A head-up display y: d measured down from the top edge of the window.
float HudY(float d) {
    // d = 72 lands on the window's top edge, so the header at d = 112.5 is placed 40.5 below it.
    // Counting from the window height keeps the display at the top when the window is taller.
    return PlayLayerUtil::WinSize().height + 72.0f - d;
}

// Season 0 gives bg_game3 and season 3 gives bg_game6.
std::string AtlasOfSeason(int season) {
    char name[64];
    std::snprintf(name, sizeof name, "Image/bg_game/bg_game%d@2x.plist", season + 3);
    return name;
}

}  // namespace

ChallangePlayLayer::ChallangePlayLayer() : m_machine(*this, *this, MachineTags()) {}

// Actions and children go before the atlases, so that no node of this layer still uses an atlas
// being removed. A virtual call in a destructor stays in this class, so a subclass's
// releaseTextureAtlas does not run here.
ChallangePlayLayer::~ChallangePlayLayer() {
    m_machine.releaseActions();
    for (IntrusivePtr<Action>& anim : m_markerAnim) anim.reset();
    m_opponentDrop.reset();
    removeAllChildren(true);
    PlayMachine::removeGameAtlases();
    releaseTextureAtlas();
}

bool ChallangePlayLayer::init(void* arg) {
    if (arg == nullptr || !ColorLayer::init(Color(0, 0, 0, 255))) return false;
    m_arg = *static_cast<const _tPlayLayerArg*>(arg);
    // Must precede initLocal, which picks the atlas, strips and footer by m_season.
    m_season = ChallengeRules::Season(m_arg.m_opponentType);

    schedule([this](float dt) { updateGame(dt); }, "updateGame");
    IntrusivePtr<TouchListener> listener = TouchListener::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, InputEvent*) {
        onTouchesBegan(touches);
    };
    listener->onTouchesEnded = [this](const std::vector<Touch*>&, InputEvent*) { onTouchesEnded(); };
    // A cancelled touch counts as a release; otherwise m_touchLock would stay set and state 15
    // would go on growing the stick.
    listener->onTouchesCancelled = [this](const std::vector<Touch*>&, InputEvent*) { onTouchesEnded(); };
    SceneRunner::shared().inputRouter().attach(listener, this);
    // Space, Enter and Up hold the stick button while it waits for the stick.
    KeyTouch::AttachHold(this, [this] { return m_state == 13 ? getChildByTag(TAG_STICK_BUTTON) : nullptr; });

    PlayMachine::addGameAtlases();
    for (const char* sound : {"Sound/gameover.wav", "Sound/walk.wav", "Sound/tilt2.wav", "Sound/fall.wav",
                              "Sound/kick.wav", "Sound/next.wav", "Sound/clear.wav", "Sound/stick_loop.wav"})
        PlayLayerUtil::PreloadEffect(sound);

    m_machine.buildActions();
    // One animation per marker, since both markers can run in the same state 26.
    for (IntrusivePtr<Action>& anim : m_markerAnim)
        anim = PlayLayerUtil::FrameAnimation("game_player%d.png", 5, 0.1f);
    m_opponentDrop = Move::byOffset(0.8f, Vec2(0.0f, -960.0f));

    initLocal();
    return true;
}

// --- BasePlayLayer ---------------------------------------------------------------

void ChallangePlayLayer::RetryGame(float) {
    // This flag is what marks a retry; the way out through state 35 is the same as in ReturnTitle.
    // resume() undoes the pause made by resultGame: without it updateGame would not run, and 35
    // would never reach the 36 that IsFinishGame tests for. The delay is ignored.
    CommonGlobal::getInstance()->m_next_match = 1;
    resume();
    m_state = 35;
}

void ChallangePlayLayer::ReturnTitle() {
    resume();
    PlayLayerUtil::StopAllEffects();
    m_state = 35;
}

// --- The season ------------------------------------------------------------------

const char* ChallangePlayLayer::getBgImgName() {
    return kSeasons[ChallengeRules::Season(m_season)].ground;
}

const char* ChallangePlayLayer::getBgSkyImgName() {
    return kSeasons[ChallengeRules::Season(m_season)].sky;
}

float ChallangePlayLayer::getBgImgPosY() {
    return kSeasons[ChallengeRules::Season(m_season)].groundY;
}

float ChallangePlayLayer::getBgSkyImgPosY() {
    return kSeasons[ChallengeRules::Season(m_season)].skyY;
}

void ChallangePlayLayer::loadTextureAtlas() {
    PlayLayerUtil::AddAtlas(AtlasOfSeason(ChallengeRules::Season(m_season)));
}

void ChallangePlayLayer::releaseTextureAtlas() {
    PlayLayerUtil::RemoveAtlas(AtlasOfSeason(ChallengeRules::Season(m_season)));
}

// --- Screen and course -----------------------------------------------------------

void ChallangePlayLayer::initLocal() {
    // Passed through Season here because the footer below indexes kSeasons with m_season directly,
    // while the getters convert it on each call.
    m_season = ChallengeRules::Season(m_season);
    // The season's strips and footer are looked up by frame name, so their atlas is loaded first.
    loadTextureAtlas();
    m_targetIndex = 0;
    m_machine.reset(0);  // stick lengths 0, the player at its stand (10, 452)
    m_touchLock = false;
    m_pool.reset();
    m_timer = 0.0f;
    m_state = 0;

    const Vec2 stand(StickRule::kPlayerX, TopY(452.0f));
    m_machine.addSprite("player.png", TAG_PLAYER, stand.x, stand.y);
    if (Sprite* fall = m_machine.addSprite("fall.png", TAG_FALL_PLAYER, stand.x, stand.y))
        fall->setVisible(false);
    m_machine.addSprite("btn_nobasu.png", TAG_STICK_BUTTON, 167.0f, TopY(589.5f));
    if (Sprite* on = m_machine.addSprite("btn_nobasu_on.png", TAG_STICK_BUTTON_ON, 167.0f, TopY(589.5f)))
        on->setVisible(false);
    m_machine.addBackground(getBgImgName(), getBgSkyImgName(), getBgImgPosY(), getBgSkyImgPosY());
    m_machine.addSprite(kSeasons[m_season].footer, TAG_FOOTER, 160.0f, TopY(606.0f));
    m_machine.addSprite("game_header.png", TAG_HEADER, 160.0f, HudY(112.5f));
    m_machine.continueBeyondArea(TAG_FOOTER, TAG_HEADER);
    m_machine.addSprite("game_vs.png", TAG_VS, 160.0f, HudY(180.0f));
    m_machine.addStartTree();
    m_machine.addSticks();
    m_machine.addStartSign();
    // Sits exactly on the opponent's panel (109 + 140 = 249). Tag 175 puts it over panel 173 but
    // under counter 177 and name 180. Its visibility also records that the opponent is out, which
    // state 26 relies on.
    if (Sprite* out = m_machine.addSprite("game_playerinfo2.png", TAG_OPPONENT_OUT, 249.0f, HudY(172.0f)))
        out->setVisible(false);
    // i = 0 is the player, 1 the opponent. Adding i to a player tag gives the opponent's, so each
    // such pair in the enum must stay consecutive. X is 109 and then 249, which puts the markers
    // at 63 and 203.
    for (int i = 0; i < 2; ++i) {
        const float X = 109.0f + 140.0f * static_cast<float>(i);
        m_machine.addSprite("game_playerinfo1.png", TAG_INFO_PLAYER + i, X, HudY(172.0f));
        m_machine.addSprite("game_player0.png", TAG_MARKER_PLAYER + i, X - 46.0f, HudY(189.0f));
        if (IntrusivePtr<BitmapText> counter = BitmapText::create("0", kScoreFont)) {
            counter->setScale(0.75f);
            counter->setColor(Color(0, 0, 0));
            counter->setPosition(X - 11.0f, HudY(190.0f));
            addChild(counter, TAG_COUNTER_PLAYER + i, TAG_COUNTER_PLAYER + i);
        }
        const std::string& name = i == 0 ? m_arg.m_playerName : m_arg.m_opponentName;
        if (IntrusivePtr<SystemText> label = SystemText::create(name, kNameFont, 14.0f)) {
            label->setColor(Color(0, 0, 0));
            label->setPosition(X, HudY(162.0f));
            addChild(label, TAG_NAME_PLAYER + i, TAG_NAME_PLAYER + i);
        }
    }
    m_machine.addTreePool();
    // Comes last because it places the first tree, and treeOfEntry can only find nodes that have
    // already been added.
    createGameData();
}

void ChallangePlayLayer::createGameData() {
    // Given a seed, the generator repeats the announcement's sequence: DrawOpponent is called only
    // to use up the same draws, and its result is dropped. Removing the call, or passing other
    // points, could shift the sequence and so change the course for that seed. Without a seed
    // there are no earlier draws to repeat.
    m_random.seed(m_arg.m_hasSeed ? m_arg.m_seed : PlaySeed::NewGameSeed());
    if (m_arg.m_hasSeed) ChallengeRules::DrawOpponent(m_arg.m_opponentPoint, m_random);  // the announcement's draws
    m_course.fill(ChallengeCourses::ForSeason(m_season), m_random);
    setTargetNext();
}

void ChallangePlayLayer::setTargetData(unsigned int index, int kind, float x) {
    m_course.setTargetData(index, kind, x);
}

unsigned int ChallangePlayLayer::getTargetTag(int kind) {
    return m_pool.getTargetTag(kind);
}

void ChallangePlayLayer::releaseTargetTag(int tag) {
    m_pool.releaseTargetTag(tag);
}

int ChallangePlayLayer::getTargetTagIndex(int tag) {
    return TreePool::getTargetTagIndex(tag);
}

// Finds the tree lent to a course entry; null for an index outside 0 to 49 or an entry without a
// tag. The test for 0 matters because getChildByTag(0) would return the sky strip.
Node* ChallangePlayLayer::treeOfEntry(int index) const {
    if (index < 0 || index >= PlayCourse::kTreeCount) return nullptr;
    const unsigned int tag = m_course.entry(index).tag;
    if (tag == 0 || tag == TreePool::kNoTag) return nullptr;
    return getChildByTag(static_cast<int>(tag));
}

void ChallangePlayLayer::setTargetNext() {
    const int t = static_cast<int>(m_targetIndex);
    if (t >= PlayCourse::kTreeCount) return;
    const PlayCourse::_tPlayCourseData& entry = m_course.entry(t);
    m_course.setTag(static_cast<unsigned int>(t), getTargetTag(entry.kind));
    m_machine.placeTree(treeOfEntry(t), t == 0, entry.x);
    // Released only after the new tag is taken, so the new tree cannot be the node still on
    // screen: at t = 5, entry 5 gets its tag before entry 3 gives its own back. The course entry
    // keeps the old tag, which lets scrollX still find that tree.
    if (t >= 2) releaseTargetTag(static_cast<int>(m_course.entry(t - 2).tag));
}

void ChallangePlayLayer::scrollX() {
    const int t = static_cast<int>(m_targetIndex);
    // After the first crossing the tree left behind is the start tree, which has no course entry.
    // With t = 1 the machine gets the start tree, tree 0 and tree 1; with t = 5 it gets trees 3, 4
    // and 5.
    Node* previous = t == 1 ? getChildByTag(TAG_START_TREE) : treeOfEntry(t - 2);
    const bool more = t < PlayCourse::kTreeCount;
    m_machine.scrollCourse(previous, treeOfEntry(t - 1), more ? treeOfEntry(t) : nullptr,
                           more ? m_course.entry(t).x : 0.0f, nullptr);
}

void ChallangePlayLayer::bringNextTree() {
    setTargetNext();
    scrollX();
}

void ChallangePlayLayer::ScrollBg(float dx) {
    m_machine.ScrollBg(dx);
}

void ChallangePlayLayer::updateStick() {
    m_machine.updateStick();
}

// Gives the centre and width for the landing test in isDrop. Returns false and leaves both outputs
// alone when the entry has no tree, for example once the target index is 50.
bool ChallangePlayLayer::targetSpan(float& centreX, float& width) {
    const int t = static_cast<int>(m_targetIndex);
    Node* tree = treeOfEntry(t);
    if (!tree) return false;
    centreX = m_course.entry(t).x;
    width = tree->getContentSize().width;
    return true;
}

bool ChallangePlayLayer::isDrop(float x) {
    float centreX = 0.0f, width = 0.0f;
    // Having no target tree counts as a miss, so isLanding is never asked about the zero defaults.
    return !targetSpan(centreX, width) || !StickRule::isLanding(x, centreX, width);
}

// --- Touches ---------------------------------------------------------------------

void ChallangePlayLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (m_state != 13 || m_touchLock) return;
    // Set even if the touch misses the button, so further touches are ignored until one ends or is
    // cancelled.
    m_touchLock = true;
    for (Touch* touch : touches) {
        if (PlayLayerUtil::HitChild(this, TAG_STICK_BUTTON, touch)) {
            m_state = 14;
            break;
        }
    }
}

void ChallangePlayLayer::onTouchesEnded() {
    m_touchLock = false;
    // State 14 is included for a touch that ends before the next frame: updateGame then goes
    // straight to 18, and beginGrow and growStick are skipped.
    if (m_state == 14 || m_state == 15) {
        m_state = 18;
        m_machine.stopTurnSound();
        PlayLayerUtil::StopAllEffects();
    }
}

// --- The step machine ------------------------------------------------------------

void ChallangePlayLayer::setCounter(int tag, int value) {
    // The cast gives null when the tag has no BitmapText, and the update is then skipped.
    if (auto* counter = dynamic_cast<BitmapText*>(getChildByTag(tag)))
        counter->setString(std::to_string(value));
}

void ChallangePlayLayer::dropOpponentMarker() {
    if (Node* marker = getChildByTag(TAG_MARKER_OPPONENT)) marker->runAction(m_opponentDrop);
}

// Plays one frame of the match. goOn repeats the loop within the frame for states that need no
// wait; otherwise the next state runs a frame later. opponent and index are read once before the
// loop, so a state that changes m_targetIndex must end the frame.
void ChallangePlayLayer::updateGame(float dt) {
    const int opponent = m_arg.m_opponentScore;
    const int index = static_cast<int>(m_targetIndex);
    bool goOn = true;
    while (goOn) {
        goOn = false;
        switch (m_state) {
            case 0:
                if (GameScene::IsRunningEntryFinished()) {
                    m_timer = 0.0f;
                    m_state = 1;
                    goOn = true;
                }
                break;
            case 1:
                m_timer += dt;
                if (m_timer > 0.5f) m_state = 4;
                break;
            case 4:
                m_playCount += 1;
                m_state = 10;  // 5 only passes through
                goOn = true;
                break;
            case 10:
                m_machine.beginStartSign();
                m_state = 11;
                goOn = true;
                break;
            case 11:
                if (m_machine.endStartSign()) m_state = 12;
                break;
            case 12:
                m_state = 13;
                setCounter(TAG_COUNTER_PLAYER, index);
                // The opponent's counter follows the player's up to its drawn score and then
                // stays: with a score of 7 it still shows 7 when the player goes on to 8.
                if (opponent >= index) setCounter(TAG_COUNTER_OPPONENT, index);
                m_machine.prepareStick(false, index != 0);
                break;
            case 13:
                break;
            case 14:
                m_machine.beginGrow();
                m_timer = 0.0f;
                m_state = 15;
                goOn = true;
                break;
            case 15:
                m_machine.growStick(dt);
                m_timer += dt;
                break;
            case 18:
                m_state = 19;
                m_machine.kick();
                break;
            case 19:
                if (m_machine.isTiltDone()) m_state = 22;
                break;
            case 22:
                m_state = 23;
                m_machine.beginWalk();
                m_timer = 0.0f;
                break;
            case 23:
                // Drifts by a fixed 4 units per frame whatever dt is, including the frame in which
                // the walk ends.
                m_machine.ScrollBg(-4.0f);
                if (!m_machine.isWalkDone()) break;
                // endWalk decides the turn: true leads to the crossing in 24, false to the fall in
                // 28. The argument is true for targets 0 to 49.
                m_state = m_machine.endWalk(index <= PlayCourse::kTreeCount - 1) ? 24 : 28;
                break;
            case 24:
                m_state = 25;
                goOn = true;
                break;
            case 25:
                m_machine.stopTurnSound();
                // goOn stays false here because index still holds the old value, and state 26
                // compares it with the opponent's score. With a score of 3 and the fourth tree
                // just crossed, 26 must see 4 to drop the marker.
                m_targetIndex += 1;
                m_state = 26;
                // True once the 50th tree is crossed. resultGame then writes state 32 over the 26
                // above, so no further tree is placed.
                if (m_targetIndex > static_cast<unsigned int>(PlayCourse::kTreeCount - 1)) resultGame();
                break;
            case 26: {
                PlayLayerUtil::PlayEffect("Sound/next.wav");
                m_state = 27;
                m_timer = 0.0f;
                // Must come before scrollX, which moves the tree placed here along with the
                // others.
                setTargetNext();
                scrollX();
                if (Node* marker = getChildByTag(TAG_MARKER_PLAYER)) marker->runAction(m_markerAnim[0]);
                if (opponent < index) {
                    Node* out = getChildByTag(TAG_OPPONENT_OUT);
                    // The overlay doubles as a flag: once it is visible, later crossings do not
                    // drop the marker or play the sound again.
                    if (out && !out->isVisible()) {
                        PlayLayerUtil::PlayEffect("Sound/fall.wav");
                        dropOpponentMarker();
                        out->setVisible(true);
                    }
                } else if (Node* marker = getChildByTag(TAG_MARKER_OPPONENT)) {
                    marker->runAction(m_markerAnim[1]);
                }
                break;
            }
            case 27:
                m_timer += dt;
                if (m_machine.scrollEnded()) m_state = 12;
                break;
            case 28:
                m_state = 29;
                m_timer = -dt;  // this frame's increment in state 29 makes it 0
                m_machine.beginFall();
                // Equal numbers mean the opponent's run ends at this same tree, so both drop
                // together. With a lower score the marker already dropped in state 26.
                if (opponent == index) dropOpponentMarker();
                goOn = true;
                break;
            case 29:
                m_timer += dt;
                if (m_timer > 0.5f) {
                    PlayLayerUtil::PlayEffect("Sound/gameover.wav");
                    m_state = 30;
                }
                break;
            case 30:
                m_timer = 0.0f;
                resultGame();
                // Overwrites the 32 set by resultGame. The layer is paused, so it rests here until
                // RetryGame or ReturnTitle sets 35.
                m_state = 31;
                break;
            case 31:
                m_timer += dt;
                break;
            case 33:
                m_state = 34;
                break;
            case 34:
                m_state = 35;
                break;
            case 35:
                PlayLayerUtil::StopMusic();
                m_state = 36;
                break;
            default:
                break;
        }
    }
}

// --- The end of the match --------------------------------------------------------

ChallangeResultLayer* ChallangePlayLayer::getResultLayer() const {
    return dynamic_cast<ChallangeResultLayer*>(getChildByTag(TAG_RESULT_LAYER));
}

// Called after a fall and after the last tree. pause() halts updateGame, which is why both ways
// out call resume(). The panel starts 640 above its place and slides to 0 in 0.3 s.
void ChallangePlayLayer::resultGame() {
    m_state = 32;
    pause();
    IntrusivePtr<ChallangeResultLayer> result = engine::create<ChallangeResultLayer>();
    if (!result) return;
    result->setPosition(0.0f, 640.0f);
    result->setVisible(true);
    addChild(result, TAG_RESULT_LAYER, TAG_RESULT_LAYER);
    ChallangeResultLayer::_tArg arg;
    arg.m_playerName = m_arg.m_playerName;
    arg.m_playerPoint = m_arg.m_playerPoint;
    // Trees crossed: a fall leaves the count as it was, and a full course gives 50.
    arg.m_playerScore = static_cast<int>(m_targetIndex);
    arg.m_opponentName = m_arg.m_opponentName;
    arg.m_opponentPoint = m_arg.m_opponentPoint;
    arg.m_opponentScore = m_arg.m_opponentScore;
    // arg is a local, so this pointer is valid only until resultGame returns.
    result->UpdateResult(&arg);
    result->runAction(Move::toPoint(0.3f, Vec2(0.0f, 0.0f)));
}
