/*
 * Runs the hundred-level mode on top of the shared step machine, whose score is also the index of
 * the current level. initLocal builds the screen and course, then the machine's hooks drive the
 * rest: beginLevel loads a level's danger and speed, onGrown slides its tree, onCrossed updates
 * the board and checkpoint, and bringNextTree places and scrolls to the next tree. Because most
 * methods read the level through the score, they give different results before and after a
 * crossing, so the order of the hooks matters.
 */
#include "Lv99PlayLayer.h"

#include <cstdio>

#include "BestScoreList.h"
#include "Lv99Checkpoint.h"
#include "Lv99StartLevel.h"
#include "PlayLayer.h"
#include "PlayLayerUtil.h"
#include "engine/animation/Appearance.h"
#include "engine/animation/Motion.h"
#include "engine/animation/Timing.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"

using namespace engine;
using PlayLayerUtil::LayoutY;

namespace {

const char* const kBgAtlas = "Image/bg_game/bg_game1@2x.plist";
const char* const kLevelFont = "Image/font/game_lv.fnt";
const char* const kSpeedFont = "Image/font/game.fnt";
constexpr float kSignX = 40.0f;
// Resting height of the rule signs, shared by initLocal and stageInfoHidden so that a lowered sign
// ends where it was built.
constexpr float kSignRestY = -96.0f;

// One decimal is enough for the table's multipliers: 0.1f gives "0.1" and 2 gives "2.0".
std::string SpeedText(float speed) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(speed));
    return text;
}

// Shows a node and moves it to (x, y) over the given seconds.
void RaiseTo(Node* node, float x, float y, float seconds) {
    // Callers pass getChildByTag results straight in, so a missing node is simply skipped.
    if (!node) return;
    node->setVisible(true);
    node->runAction(Move::toPoint(seconds, Vec2(x, y)));
}

// Moves a node to (x, y) over the given seconds, then hides it when asked.
void LowerTo(Node* node, float x, float y, float seconds, bool hide) {
    if (!node) return;
    if (hide) {
        // Hiding is the last step of the sequence, so the node stays in view while it moves.
        node->runAction(Sequence::create({Move::toPoint(seconds, Vec2(x, y)), Visibility::hide()}));
    } else {
        node->runAction(Move::toPoint(seconds, Vec2(x, y)));
    }
}

}  // namespace

Lv99PlayLayer::Lv99PlayLayer() : MachinePlayLayer(TagsOf<Lv99PlayLayer>()) {}

// In a destructor the virtual call resolves to this class's own version, so a subclass that loads
// another atlas has to release it itself.
Lv99PlayLayer::~Lv99PlayLayer() { releaseTextureAtlas(); }

bool Lv99PlayLayer::init(void* arg) {
    // The int behind arg is copied here, so it need not outlive the call. The start level must be
    // set before initLocal, which resets the machine and builds the board from it.
    if (!arg) return false;
    // Only 0 and the checkpoints start a game; anything else is read as the checkpoint at or below it.
    m_startLevel = Lv99StartLevel::NormaliseCheckpoint(*static_cast<const int*>(arg));
    if (!initPlay({"Sound/danger.wav", "Sound/check_point.mp3", "Sound/update_score_2.mp3"})) return false;
    initLocal();
    return true;
}

// --- BasePlayLayer ---------------------------------------------------------------

GameScene::GameSceneMode Lv99PlayLayer::GetMode() { return GameScene::GAME_SCENE_MODE_LV99; }

DataPlayerManager::DataKind Lv99PlayLayer::GetDataKind() { return DataPlayerManager::DATA_KIND_LV99; }

DataRankingManager::Kind Lv99PlayLayer::GetRankingKind() { return DataRankingManager::KIND_LV99; }

// --- Own operations --------------------------------------------------------------

int Lv99PlayLayer::getContinueCnt(bool) { return 1; }

const char* Lv99PlayLayer::getBgImgName() { return "bg_game_1.png"; }

const char* Lv99PlayLayer::getBgSkyImgName() { return "bg_game_0.png"; }

void Lv99PlayLayer::loadTextureAtlas() { PlayLayerUtil::AddAtlas(kBgAtlas); }

void Lv99PlayLayer::releaseTextureAtlas() { PlayLayerUtil::RemoveAtlas(kBgAtlas); }

float Lv99PlayLayer::getBgImgPosY() { return 467.0f; }

float Lv99PlayLayer::getBgSkyImgPosY() { return 216.0f; }

// The order matters: fill resets the entries' tags, so running it after setTargetNext would lose
// the link to the tree just placed.
void Lv99PlayLayer::createGameData() {
    m_course.fill(newGameRandom(m_startLevel));
    setTargetNext();
}

// --- Course and screen -----------------------------------------------------------

void Lv99PlayLayer::initLocal() {
    // This also runs on a retry through rebuild(), so whatever the last game left in the flags,
    // speed and pool is cleared first. The speed stays 1 until beginLevel reads the level.
    m_machine.reset(m_startLevel);
    m_danger = false;
    m_treeMoving = false;
    m_speed = 1.0f;
    m_pool.reset();

    const Size win = PlayLayerUtil::WinSize();
    const float H = win.height;
    m_machine.addPlayerAndButtons();
    m_machine.addBackground(getBgImgName(), getBgSkyImgName(), getBgImgPosY(), getBgSkyImgPosY());
    m_machine.addSprite("game_header.png", TAG_HEADER, 160.0f, LayoutY(H + 72.0f - 112.5f));
    m_machine.addSprite("footer.png", TAG_FOOTER, 160.0f, LayoutY(34.0f));
    m_machine.continueBeyondArea(TAG_FOOTER, TAG_HEADER);
    m_machine.addSprite("bg_lv99_lv.png", TAG_LEVEL_BOARD, 160.0f, LayoutY(H + 72.0f - 162.0f));
    m_machine.addStartTree();
    m_machine.addSticks();
    m_machine.addStartSign();
    // The board counts from 1: a game starting at level index 10 shows 11.
    const int shown = m_startLevel + 1;
    if (IntrusivePtr<BitmapText> label = BitmapText::create(std::to_string(shown), kLevelFont)) {
        label->setAnchorPoint(Vec2(0.0f, 0.5f));
        label->setColor(Color(255, 255, 255));
        label->setScale(1.0f);
        // updateLv replaces this x at once, except in an unseen game, where it returns early and
        // 179 stays.
        label->setPosition(179.0f, LayoutY(H + 72.0f - 173.0f));
        addChild(label, TAG_LEVEL_LABEL, TAG_LEVEL_LABEL);
        updateLv(shown);
    }
    m_machine.addTreePool();

    // Needs the tree pool from the line above to place the first tree, and must precede the speed
    // label below, which reads the filled course.
    createGameData();

    // The signs are created up front and hidden, so the rule methods only have to find them by tag
    // and move them.
    for (Sprite* hidden : {m_machine.addSprite("save.png", TAG_CHECKPOINT_SIGN, 281.0f, LayoutY(-78.0f)),
                           m_machine.addSprite("danger.png", TAG_DANGER_SIGN, 160.0f, LayoutY(H + 72.0f - 47.0f)),
                           m_machine.addSprite("lv99_feeling.png", TAG_SIGN_INVISIBLE, kSignX, LayoutY(kSignRestY)),
                           m_machine.addSprite("lv99_stealth.png", TAG_SIGN_HIDDEN, kSignX, LayoutY(kSignRestY)),
                           m_machine.addSprite("lv99_left.png", TAG_SIGN_LEFT, kSignX, LayoutY(kSignRestY)),
                           m_machine.addSprite("lv99_right.png", TAG_SIGN_RIGHT, kSignX, LayoutY(kSignRestY)),
                           m_machine.addSprite("bg_speed.png", TAG_SPEED_PLATE, 167.0f, LayoutY(45.0f))})
        if (hidden) hidden->setVisible(false);
    if (IntrusivePtr<BitmapText> speed = BitmapText::create(SpeedText(m_course.entry(m_startLevel).speed), kSpeedFont)) {
        speed->setScale(0.6333f);
        speed->setColor(Color(0, 0, 0));
        speed->setPosition(174.0f, LayoutY(46.0f));
        addChild(speed, TAG_SPEED_LABEL, TAG_SPEED_LABEL);
    }
    // The whole window, the scenery beyond the design area too, so no layout offset.
    if (IntrusivePtr<ColorLayer> flash = ColorLayer::createShade(Color(255, 0, 0, 0), win.width, win.height)) {
        flash->setPosition(0.0f, 0.0f);
        flash->setVisible(false);
        addChild(flash, TAG_DANGER_FLASH, TAG_DANGER_FLASH);
    }

    m_machine.addPauseAndClear();
}

// Changes the course data alone; a tree sprite already on screen keeps its kind and place.
void Lv99PlayLayer::setTargetData(unsigned int index, Lv99PlayLayerTreeKind kind, float x) {
    m_course.setTargetData(index, kind, x);
}

// Goes from level to sprite through the tag stored by setTargetNext. An index outside the course
// gives null, as happens for the target tree once the score is 100.
Node* Lv99PlayLayer::treeOfEntry(int index) const {
    return index >= 0 && index < Lv99Course::kLevelCount ? treeOfTag(m_course.entry(index).tag) : nullptr;
}

// Null once the last level is crossed and the score is 100, so callers test the result before
// using it.
const Lv99Course::_tLv99CourseData* Lv99PlayLayer::current() const {
    const int level = m_machine.score();
    return level >= 0 && level < Lv99Course::kLevelCount ? &m_course.entry(level) : nullptr;
}

// Does nothing once the score has passed the last index, 99.
void Lv99PlayLayer::setTargetNext() {
    const int i = m_machine.score();
    if (i > Lv99Course::kLevelCount - 1) return;
    const Lv99Course::_tLv99CourseData& entry = m_course.entry(i);
    const unsigned int tag = getTargetTag(static_cast<Lv99PlayLayerTreeKind>(entry.kind));
    // The tag has to be stored before placeTree, because treeOfEntry finds the sprite by it.
    m_course.setTag(i, tag);
    m_machine.placeTree(treeOfEntry(i), i == m_startLevel, entry.x);
}

// Runs after the score has risen, so level - 1 is the tree just reached, level - 2 the one left
// behind and level the next target. In a game started at 10, score 12 means trees 11, 10 and 12.
void Lv99PlayLayer::scrollX() {
    const int level = m_machine.score();
    Node* previous = nullptr;
    std::function<void()> free;
    // After the first crossing the tree left behind is the start tree, which has no pool tag to
    // release, so free stays empty.
    if (level - m_startLevel == 1) {
        previous = getChildByTag(TAG_START_TREE);
    } else {
        previous = treeOfEntry(level - 2);
        const int tag = level - 2 >= 0 ? static_cast<int>(m_course.entry(level - 2).tag) : -1;
        // The tag is captured by value, so the callback does not depend on this method's locals.
        free = [this, tag] { releaseTargetTag(tag); };
    }
    // At score 100 there is no next entry to read, so a null tree and x 0 are passed instead.
    const bool more = level <= Lv99Course::kLevelCount - 1;
    m_machine.scrollCourse(previous, treeOfEntry(level - 1), more ? treeOfEntry(level) : nullptr,
                           more ? m_course.entry(level).x : 0.0f, std::move(free));
}

// --- Rules and signs -------------------------------------------------------------

void Lv99PlayLayer::dangerAppear() {
    // Returning here also keeps an unseen game from playing the sound.
    if (m_machine.isUnseen()) return;
    PlayLayerUtil::PlayEffect("Sound/danger.wav");
    const float H = PlayLayerUtil::WinSize().height;
    if (Node* sign = getChildByTag(TAG_DANGER_SIGN)) RaiseTo(sign, sign->getPositionX(), LayoutY(H + 72.0f - 147.0f), 0.4f);
    if (Node* flash = getChildByTag(TAG_DANGER_FLASH)) {
        // A flash still running would otherwise change the opacity at the same time as the new
        // one.
        flash->stopAllActions();
        flash->setVisible(true);
        // Two pulses of 0.4 seconds with a 0.2 second gap, one second in all, ending transparent
        // and hidden.
        flash->runAction(Sequence::create({Fade::toOpacity(0.2f, 130), Fade::toOpacity(0.2f, 0), Wait::create(0.2f),
                                           Fade::toOpacity(0.2f, 130), Fade::toOpacity(0.2f, 0), Visibility::hide()}));
    }
}

// Takes the sign back up to the height initLocal gave it, undoing the 100 unit drop of
// dangerAppear.
void Lv99PlayLayer::lowerDangerSign() {
    if (m_machine.isUnseen()) return;
    const float H = PlayLayerUtil::WinSize().height;
    if (Node* sign = getChildByTag(TAG_DANGER_SIGN))
        LowerTo(sign, sign->getPositionX(), LayoutY(H + 72.0f - 47.0f), 0.2f, true);
}

void Lv99PlayLayer::stageInfoAppear() {
    if (m_machine.isUnseen()) return;
    const Lv99Course::_tLv99CourseData* entry = current();
    if (!entry) return;
    // n counts the signs raised so far, stacking them 25 units apart without gaps. Level index 34
    // has an invisible stick, velocity 20 and speed 1.5: its stick sign goes to 0, the right sign
    // to 25, and the plate shows "1.5".
    int n = 0;
    if (entry->invisibleStick) RaiseTo(getChildByTag(TAG_SIGN_INVISIBLE), kSignX, LayoutY(25.0f * n++), 0.4f);
    if (entry->hiddenTarget) RaiseTo(getChildByTag(TAG_SIGN_HIDDEN), kSignX, LayoutY(25.0f * n++), 0.4f);
    if (entry->velocity != 0.0f)
        RaiseTo(getChildByTag(entry->velocity > 0.0f ? TAG_SIGN_RIGHT : TAG_SIGN_LEFT), kSignX, LayoutY(25.0f * n), 0.4f);
    // Comparing floats exactly works here because the speed is copied from the table without
    // arithmetic.
    if (entry->speed != 1.0f) {
        RaiseTo(getChildByTag(TAG_SPEED_PLATE), 167.0f, LayoutY(95.0f), 0.4f);
        if (auto* label = dynamic_cast<BitmapText*>(getChildByTag(TAG_SPEED_LABEL))) {
            label->setString(SpeedText(entry->speed));
            RaiseTo(label, 174.0f, LayoutY(96.0f), 0.4f);
        }
    }
}

// Picks the signs to lower from the current level's rules, so it must run before the score rises;
// afterwards it would lower the next level's signs and leave these up. onWalkBegin calls it in
// time.
void Lv99PlayLayer::stageInfoHidden() {
    if (m_machine.isUnseen()) return;
    const Lv99Course::_tLv99CourseData* entry = current();
    if (!entry) return;
    const float restY = LayoutY(kSignRestY);
    if (entry->invisibleStick) LowerTo(getChildByTag(TAG_SIGN_INVISIBLE), kSignX, restY, 0.3f, true);
    if (entry->hiddenTarget) LowerTo(getChildByTag(TAG_SIGN_HIDDEN), kSignX, restY, 0.3f, true);
    if (entry->velocity != 0.0f)
        LowerTo(getChildByTag(entry->velocity > 0.0f ? TAG_SIGN_RIGHT : TAG_SIGN_LEFT), kSignX, restY, 0.3f, false);
    if (entry->speed != 1.0f) {
        LowerTo(getChildByTag(TAG_SPEED_PLATE), 167.0f, LayoutY(45.0f), 0.4f, true);
        LowerTo(getChildByTag(TAG_SPEED_LABEL), 174.0f, LayoutY(46.0f), 0.4f, true);
    }
}

void Lv99PlayLayer::updateLv(int n) {
    if (m_machine.isUnseen()) return;
    auto* label = dynamic_cast<BitmapText*>(getChildByTag(TAG_LEVEL_LABEL));
    if (!label) return;
    label->setString(std::to_string(n));
    // The label is anchored at its left edge, so it moves left as digits are added: 9 sits at 170,
    // 10 at 160 and 100 at 152.
    label->setPositionX(n <= 9 ? 170.0f : n <= 99 ? 160.0f : 152.0f);
}

void Lv99PlayLayer::checkpointAppear() {
    PlayLayerUtil::PlayEffect("Sound/check_point.mp3");
    if (Node* sign = getChildByTag(TAG_CHECKPOINT_SIGN)) {
        const float x = sign->getPositionX();
        sign->setVisible(true);
        // Up in 0.2 seconds, held for 0.9 and down in 0.2, after which it is hidden again.
        sign->runAction(Sequence::create({Move::toPoint(0.2f, Vec2(x, LayoutY(72.0f))), Wait::create(0.9f),
                                          Move::toPoint(0.2f, Vec2(x, LayoutY(-78.0f))), Visibility::hide()}));
    }
    if (Node* footer = getChildByTag(TAG_FOOTER)) {
        const Vec2 at = footer->getPosition();
        std::vector<IntrusivePtr<Action>> shake;
        // The offsets are taken from the starting position and do not add up; the final 0 puts the
        // footer back exactly where it was.
        for (float dx : {3.0f, -3.0f, 4.0f, -4.0f, 0.0f}) shake.push_back(Move::toPoint(0.03f, Vec2(at.x + dx, at.y)));
        footer->runAction(Sequence::create(std::move(shake)));
    }
}

// --- Scoring ---------------------------------------------------------------------

int Lv99PlayLayer::compLv99(const void* a, const void* b) { return comp(a, b); }

// --- The machine's questions and hooks -------------------------------------------

bool Lv99PlayLayer::targetSpan(float& centreX, float& width) {
    // Beyond the last level this returns false and leaves both outputs unset.
    const Lv99Course::_tLv99CourseData* entry = current();
    if (!entry) return false;
    // The tree may have slid: its sprite's place counts.
    if (Node* tree = treeOfEntry(m_machine.score())) {
        centreX = tree->getPositionX();
        width = tree->getContentSize().width;
    } else {
        // Without a sprite the course's x and the width for the tree's kind stand in, which
        // ignores any slide.
        centreX = entry->x;
        width = PlayLayer::getTreeWidth(entry->kind);
    }
    return true;
}

bool Lv99PlayLayer::hiddenTarget() {
    const Lv99Course::_tLv99CourseData* entry = current();
    return entry && entry->hiddenTarget;
}

bool Lv99PlayLayer::invisibleStick() {
    const Lv99Course::_tLv99CourseData* entry = current();
    return entry && entry->invisibleStick;
}

// Copies the level's danger and speed into members instead of reading them on demand.
// bringNextTree relies on this: it runs when the score already points to the next level, yet
// m_danger still describes the one just crossed.
void Lv99PlayLayer::beginLevel() {
    const Lv99Course::_tLv99CourseData* entry = current();
    m_danger = entry && entry->danger;
    m_speed = entry ? entry->speed : 1.0f;
    if (m_danger) dangerAppear();
}

// On the first level the alert and the signs come together; on later ones bringNextTree raises the
// signs and onNextTreeReady gives the alert.
void Lv99PlayLayer::onStartShown() {
    beginLevel();
    stageInfoAppear();
}

void Lv99PlayLayer::onGrown(float dt) {
    if (!m_treeMoving) return;
    const Lv99Course::_tLv99CourseData* entry = current();
    Node* tree = targetTree();
    if (!entry || !tree) return;
    // Slide clears m_treeMoving when the tree meets the band edge, so it stays there until
    // onGrowBegin sets the flag again. At velocity 20, a frame of 0.05 seconds moves the tree by 1
    // unit.
    tree->setPositionX(
        Lv99Course::Slide(tree->getPositionX(), tree->getContentSize().width, entry->velocity * dt, m_treeMoving));
}

void Lv99PlayLayer::onCrossed() {
    const int level = m_machine.score();
    // The score has already risen, so level - 1 is the level just crossed. Crossing index 99
    // arrives here as 100 and clears the game before the checkpoint test, although 100 is a
    // multiple of ten.
    if (level - 1 >= Lv99Course::kLevelCount - 1) {
        clearGame();
        return;
    }
    updateLv(level + 1);
    // An unseen game (a replay) raises no checkpoint: the save records are the player's.
    if (m_machine.isUnseen()) return;
    // Raise also saves the record, and the short circuit keeps it to multiples of ten. A crossing
    // that raises the checkpoint skips the new-record test; one at a checkpoint already stored
    // falls through to it.
    if (level % 10 == 0 && Lv99Checkpoint::Raise(level)) {
        checkpointAppear();
    } else if (m_machine.best() < level) {
        appearNewRecord();
    }
}

void Lv99PlayLayer::bringNextTree() {
    // Must come before scrollX, which looks up the next tree by the tag stored here.
    setTargetNext();
    scrollX();
    if (m_danger) lowerDangerSign();  // the danger of the level just crossed
    // The score already points to the next level, so these are the new level's signs.
    stageInfoAppear();
}

void Lv99PlayLayer::onNextTreeReady() { beginLevel(); }

// Must run while the machine still holds the finished game's score, since initLocal resets it to
// the level chosen here. A game started at 10 that reached 37 starts again at 30.
void Lv99PlayLayer::onRetry() { m_startLevel = Lv99StartLevel::RetryLevel(m_machine.score(), m_startLevel); }
