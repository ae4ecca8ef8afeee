#include "PlayLayer.h"

#include <cstdio>

#include "PlayLayerUtil.h"
#include "PlayModeInfo.h"
#include "StickRule.h"
#include "engine/base/Random.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"

using namespace engine;
using PlayLayerUtil::LayoutY;

namespace {

const char* const kScoreFont = "Image/font/score.fnt";

const PlayMachine::_tTags kTags = {
    PlayLayer::TAG_PLAYER,          PlayLayer::TAG_FALL_PLAYER,      PlayLayer::TAG_GROW_BUTTON,
    PlayLayer::TAG_GROW_BUTTON_ON,  PlayLayer::TAG_MENU_BUTTON,      PlayLayer::TAG_MENU_ROPE,
    PlayLayer::TAG_START_SIGN,      PlayLayer::TAG_STICK,            PlayLayer::TAG_LAST_STICK,
    PlayLayer::TAG_START_TREE,      PlayLayer::TAG_CONTINUE_SHADE,   PlayLayer::TAG_CONTINUE_PANEL,
    PlayLayer::TAG_CONTINUE_YES,    PlayLayer::TAG_CONTINUE_NO,      PlayLayer::TAG_NEWRECORD_SQUIRREL,
    PlayLayer::TAG_NEWRECORD_TEXT,  PlayLayer::TAG_NEWRECORD_STARE,  PlayLayer::TAG_PAUSE_LAYER,
    PlayLayer::TAG_CLEAR_LAYER,     PlayLayer::TAG_RESULT_LAYER,     PlayLayer::kGameTagLast,
};

}  // namespace

PlayLayer::PlayLayer() : m_machine(*this, *this, kTags) {}

PlayLayer::~PlayLayer() {
    m_machine.releaseActions();
    removeAllChildren(true);
    PlayMachine::removeGameAtlases();
    releaseTextureAtlas();
}

bool PlayLayer::init() {
    if (!ColorLayer::init(Color(0, 0, 0, 255))) return false;

    schedule([this](float dt) { updateGame(dt); }, "updateGame");
    m_machine.installInput();

    PlayMachine::addGameAtlases();
    loadTextureAtlas();

    PlayMachine::preloadSounds({"Sound/update_score_2.mp3"});
    m_machine.buildActions();

    initLocal();
    return true;
}

// --- BasePlayLayer ---------------------------------------------------------------

GameScene::GameSceneMode PlayLayer::GetMode() { return GameScene::GAME_SCENE_MODE_NORMAL; }

DataPlayerManager::DataKind PlayLayer::GetDataKind() { return DataPlayerManager::DATA_KIND_NORMAL; }

DataRankingManager::Kind PlayLayer::GetRankingKind() { return DataRankingManager::KIND_NORMAL; }

void PlayLayer::ReturnFromClear() { m_machine.ReturnFromClear(); }

void PlayLayer::ResumeGame(bool retrying) { m_machine.ResumeGame(retrying); }

void PlayLayer::ReturnTitle() { m_machine.ReturnTitle(); }

void PlayLayer::RetryGame(float delay) { m_machine.RetryGame(delay); }

// --- What the variants change ----------------------------------------------------

int PlayLayer::getContinueCnt(bool first) {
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
    fillCourse(CourseTables::Normal());
    setTargetNext();
}

void PlayLayer::fillCourse(const CourseTables::Rows& rows) { m_course.fill(rows, Random::shared()); }

// --- Course and screen -----------------------------------------------------------

std::string PlayLayer::getTreeFrameName(int kind) {
    if (kind == TREE_KIND_END) return "tree_end.png";
    char name[32];
    std::snprintf(name, sizeof name, "tree%02d.png", kind + 1);
    return name;
}

float PlayLayer::getTreeWidth(int kind) {
    SpriteFrame* frame = SpriteFrameStore::shared().find(getTreeFrameName(kind));
    return frame ? frame->getOriginalSize().width : 0.0f;
}

void PlayLayer::initLocal() {
    m_machine.reset(0);
    m_pool.reset();

    const float H = PlayLayerUtil::WinSize().height;
    m_machine.addPlayerAndButtons();
    m_machine.addBackground(getBgImgName(), getBgSkyImgName(), getBgImgPosY(), getBgSkyImgPosY());
    m_machine.addSprite("footer.png", TAG_FOOTER, 160.0f, LayoutY(34.0f));
    m_machine.addSprite("game_header.png", TAG_HEADER, 160.0f, LayoutY(H + 72.0f - 112.5f));
    m_machine.addSprite("header_boaed.png", TAG_HEADER_BOARD, 160.0f, LayoutY(H + 72.0f - 160.5f));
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

    createGameData();

    m_machine.addPauseAndClear();
}

void PlayLayer::setTargetData(unsigned int index, PlayLayerTreeKind kind, float x) {
    m_course.setTargetData(index, kind, x);
}

unsigned int PlayLayer::getTargetTag(PlayLayerTreeKind kind) { return m_pool.getTargetTag(kind); }

void PlayLayer::releaseTargetTag(int tag) { m_pool.releaseTargetTag(tag); }

int PlayLayer::getTargetTagIndex(int tag) { return TreePool::getTargetTagIndex(tag); }

Node* PlayLayer::treeOfEntry(int index) const {
    if (index < 0 || index >= PlayCourse::kTreeCount) return nullptr;
    unsigned int tag = m_course.entry(index).tag;
    if (tag == 0 || tag == TreePool::kNoTag) return nullptr;
    return getChildByTag(static_cast<int>(tag));
}

void PlayLayer::setTargetNext() {
    const int i = m_machine.score();
    if (i > PlayCourse::kTreeCount - 1) return;
    const PlayCourse::_tPlayCourseData& entry = m_course.entry(i);
    unsigned int tag = getTargetTag(static_cast<PlayLayerTreeKind>(entry.kind));
    m_course.setTag(i, tag);
    m_machine.placeTree(treeOfEntry(i), i == 0, entry.x);
    if (i >= 2) releaseTargetTag(static_cast<int>(m_course.entry(i - 2).tag));
}

void PlayLayer::loadData() { m_machine.loadData(); }

void PlayLayer::saveData() { m_machine.saveData(); }

// --- Play ------------------------------------------------------------------------

void PlayLayer::updateGame(float dt) { m_machine.step(dt); }

void PlayLayer::updateStick() { m_machine.updateStick(); }

void PlayLayer::ScrollBg(float dx) { m_machine.ScrollBg(dx); }

void PlayLayer::scrollX() {
    const int score = m_machine.score();
    Node* previous = score == 1 ? getChildByTag(TAG_START_TREE) : treeOfEntry(score - 2);
    const bool more = score <= PlayCourse::kTreeCount - 1;
    m_machine.scrollCourse(previous, treeOfEntry(score - 1), more ? treeOfEntry(score) : nullptr,
                           more ? m_course.entry(score).x : 0.0f, nullptr);
}

void PlayLayer::pauseGame() { m_machine.pauseGame(); }

void PlayLayer::clearGame() { m_machine.clearGame(); }

bool PlayLayer::setScore() { return m_machine.setScore(); }

void PlayLayer::resultGame() { m_machine.resultGame(); }

void PlayLayer::appearNewRecord() { m_machine.appearNewRecord(); }

// --- The machine's questions and hooks -------------------------------------------

bool PlayLayer::targetSpan(float& centreX, float& width) {
    const int score = m_machine.score();
    const PlayCourse::_tPlayCourseData& next = m_course.entry(score);
    Node* tree = treeOfEntry(score);
    centreX = next.x;
    width = tree ? tree->getContentSize().width : getTreeWidth(next.kind);
    return true;
}

void PlayLayer::onCrossed() {
    const int score = m_machine.score();
    if (auto* label = static_cast<BitmapText*>(getChildByTag(TAG_SCORE_LABEL))) label->setString(std::to_string(score));
    if (score >= PlayCourse::kTreeCount) clearGame();
}

void PlayLayer::onBeforeNextTree() {
    if (m_machine.best() < m_machine.score()) appearNewRecord();
}

void PlayLayer::bringNextTree() {
    setTargetNext();
    scrollX();
}
