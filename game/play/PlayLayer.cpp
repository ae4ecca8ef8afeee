/*
 * Runs the fifty-tree game on top of the step machine. initLocal() builds the screen, fills the
 * course and brings on the first tree; after that the machine calls the hooks at the end as the
 * player crosses. The machine's score is the shared index: it counts the trees crossed and so also
 * names the course entry to reach next. Course entries remember the tag of their pooled sprite,
 * which is how the hooks find the nodes again.
 */
#include "PlayLayer.h"

#include <cstdio>

#include "PlayLayerUtil.h"
#include "PlayModeInfo.h"
#include "StickRule.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"

using namespace engine;
using PlayLayerUtil::LayoutY;

namespace {

const char* const kScoreFont = "Image/font/score.fnt";

}  // namespace

PlayLayer::PlayLayer() : MachinePlayLayer(TagsOf<PlayLayer>()) {}

// Inside a destructor a virtual call runs this class's own version, so this names the normal
// mode's atlas even while a variant is being destroyed.
PlayLayer::~PlayLayer() { releaseTextureAtlas(); }

bool PlayLayer::init() {
    if (!initPlay({"Sound/update_score_2.mp3"})) return false;
    initLocal();
    return true;
}

// --- BasePlayLayer ---------------------------------------------------------------

GameScene::GameSceneMode PlayLayer::GetMode() { return GameScene::GAME_SCENE_MODE_NORMAL; }

DataPlayerManager::DataKind PlayLayer::GetDataKind() { return DataPlayerManager::DATA_KIND_NORMAL; }

DataRankingManager::Kind PlayLayer::GetRankingKind() { return DataRankingManager::KIND_NORMAL; }

// --- What the variants change ----------------------------------------------------

int PlayLayer::getContinueCnt(bool first) {
    // Row 0 is named directly, not taken from GetMode(), so a variant has to override each of
    // these getters to change its value.
    const PlayModeInfo* info = PlayModeInfo::ForMode(0);
    return first ? info->continueFirst : info->continueNext;
}

const char* PlayLayer::getBgImgName() { return PlayModeInfo::ForMode(0)->bgImg; }

const char* PlayLayer::getBgSkyImgName() { return PlayModeInfo::ForMode(0)->bgSkyImg; }

float PlayLayer::getBgImgPosY() { return PlayModeInfo::ForMode(0)->bgImgPosY; }

float PlayLayer::getBgSkyImgPosY() { return PlayModeInfo::ForMode(0)->bgSkyImgPosY; }

void PlayLayer::releaseTextureAtlas() { PlayLayerUtil::RemoveAtlas(PlayModeInfo::ForMode(0)->bgAtlas); }

void PlayLayer::loadTextureAtlas() { PlayLayerUtil::AddAtlas(PlayModeInfo::ForMode(0)->bgAtlas); }

void PlayLayer::createGameData() {
    // The fill comes first because it clears the table, which would wipe a sprite tag stored by
    // setTargetNext().
    fillCourse(CourseTables::Normal());
    setTargetNext();
}

// Also draws a new seed and restarts the recorder, so it belongs once at the start of each game.
void PlayLayer::fillCourse(const CourseTables::Rows& rows) { m_course.fill(rows, newGameRandom(0)); }

// --- Course and screen -----------------------------------------------------------

std::string PlayLayer::getTreeFrameName(int kind) {
    if (kind == TreePool::TREE_KIND_END) return "tree_end.png";
    char name[32];
    // Kinds count from 0 but pictures from 1: kind 8 gives "tree09.png".
    std::snprintf(name, sizeof name, "tree%02d.png", kind + 1);
    return name;
}

float PlayLayer::getTreeWidth(int kind) {
    SpriteFrame* frame = SpriteFrameStore::shared().find(getTreeFrameName(kind));
    return frame ? frame->getOriginalSize().width : 0.0f;
}

void PlayLayer::initLocal() {
    // Both resets come before the screen is built, since createGameData() below reads the score
    // and takes a sprite from the pool.
    m_machine.reset(0);
    m_pool.reset();

    const float H = PlayLayerUtil::WinSize().height;
    m_machine.addPlayerAndButtons();
    m_machine.addBackground(getBgImgName(), getBgSkyImgName(), getBgImgPosY(), getBgSkyImgPosY());
    m_machine.addSprite("footer.png", TAG_FOOTER, 160.0f, LayoutY(34.0f));
    // With a height of 640 the header centre is 640 + 72 - 112.5 = 599.5 before the layout offset.
    m_machine.addSprite("game_header.png", TAG_HEADER, 160.0f, LayoutY(H + 72.0f - 112.5f));
    m_machine.addSprite("header_boaed.png", TAG_HEADER_BOARD, 160.0f, LayoutY(H + 72.0f - 160.5f));
    m_machine.continueBeyondArea(TAG_FOOTER, TAG_HEADER);
    m_machine.addStartTree();
    m_machine.addSticks();
    m_machine.addStartSign();
    if (IntrusivePtr<BitmapText> label = BitmapText::create("0", kScoreFont)) {
        label->setScale(0.53333336f);
        label->setColor(Color(0, 0, 0));
        label->setPosition(147.0f, LayoutY(H + 72.0f - 170.5f));
        addChild(label, TAG_SCORE_LABEL, TAG_SCORE_LABEL);
    }
    m_machine.addTreePool();

    // Needs the tree pool added above: setTargetNext() looks up a pooled sprite by tag and places
    // it.
    createGameData();

    m_machine.addPauseAndClear();
}

void PlayLayer::setTargetData(unsigned int index, PlayLayerTreeKind kind, float x) {
    m_course.setTargetData(index, kind, x);
}

Node* PlayLayer::treeOfEntry(int index) const {
    return index >= 0 && index < PlayCourse::kTreeCount ? treeOfTag(m_course.entry(index).tag) : nullptr;
}

void PlayLayer::setTargetNext() {
    const int i = m_machine.score();
    if (i > PlayCourse::kTreeCount - 1) return;
    const PlayCourse::_tPlayCourseData& entry = m_course.entry(i);
    unsigned int tag = getTargetTag(static_cast<PlayLayerTreeKind>(entry.kind));
    m_course.setTag(i, tag);
    m_machine.placeTree(treeOfEntry(i), i == 0, entry.x);
    // At score 3, entry 3 has just taken a sprite and entry 1's is freed, leaving entry 2, where
    // the player stands. Releasing after taking keeps the new tree from getting the sprite that is
    // about to scroll away. The freed tag stays in its entry, so scrollX() can still find that
    // node.
    if (i >= 2) releaseTargetTag(static_cast<int>(m_course.entry(i - 2).tag));
}

// --- Play ------------------------------------------------------------------------

void PlayLayer::scrollX() {
    const int score = m_machine.score();
    // The first tree left behind is the start tree, which is no course entry. At score 1 that is
    // the previous tree, entry 0 the current and entry 1 the next; at score 50 the next is null.
    Node* previous = score == 1 ? getChildByTag(TAG_START_TREE) : treeOfEntry(score - 2);
    const bool more = score <= PlayCourse::kTreeCount - 1;
    m_machine.scrollCourse(previous, treeOfEntry(score - 1), more ? treeOfEntry(score) : nullptr,
                           more ? m_course.entry(score).x : 0.0f, nullptr);
}

// --- The machine's questions and hooks -------------------------------------------

bool PlayLayer::targetSpan(float& centreX, float& width) {
    const int score = m_machine.score();
    // The score must be below 50 here, as entry() does no range check.
    const PlayCourse::_tPlayCourseData& next = m_course.entry(score);
    Node* tree = treeOfEntry(score);
    // The centre comes from the course and not from the node's position; the width falls back to
    // the picture's when the entry has no sprite.
    centreX = next.x;
    width = tree ? tree->getContentSize().width : getTreeWidth(next.kind);
    return true;
}

void PlayLayer::onCrossed() {
    const int score = m_machine.score();
    if (!m_machine.isUnseen()) {
        if (auto* label = static_cast<BitmapText*>(getChildByTag(TAG_SCORE_LABEL)))
            label->setString(std::to_string(score));
    }
    if (score >= PlayCourse::kTreeCount) clearGame();
}

void PlayLayer::onBeforeNextTree() {
    // Equalling the best is no record: with a best of 12, a score of 12 passes by and 13 triggers
    // it.
    if (m_machine.best() < m_machine.score()) appearNewRecord();
}

void PlayLayer::bringNextTree() {
    // The order matters: scrollX() finds the next tree by the tag that setTargetNext() has just
    // stored.
    setTargetNext();
    scrollX();
}
