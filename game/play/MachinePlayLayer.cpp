/*
 * Joins a layer to its step machine: the play operations forward to m_machine, which is built with
 * this layer as its host. initPlay() prepares the frame callback, input, resources and actions,
 * and newGameRandom() starts each game's seed and record.
 */
#include "MachinePlayLayer.h"

#include "PlaySeed.h"

MachinePlayLayer::MachinePlayLayer(const PlayMachine::_tTags& tags) : m_machine(*this, *this, tags) {
    m_machine.setRecorder(&m_recorder);
}

engine::Random& MachinePlayLayer::newGameRandom(int startLevel) {
    m_gameSeed = PlaySeed::NewGameSeed(GetMode(), startLevel);  // a ranked game plays a held seed ticket
    // Generator and recorder must get the same seed, or the record would not match the trees
    // drawn.
    m_random.seed(m_gameSeed);
    m_recorder.begin(GetMode(), m_gameSeed, startLevel);
    return m_random;
}

MachinePlayLayer::~MachinePlayLayer() {
    // Members are destroyed only after this body, so the machine still exists while its actions
    // and the children go.
    m_machine.releaseActions();
    removeAllChildren(true);
    PlayMachine::removeGameAtlases();
}

bool MachinePlayLayer::initPlay(std::initializer_list<const char*> extraSounds) {
    if (!ColorLayer::init(engine::Color(0, 0, 0, 255))) return false;
    schedule([this](float dt) { updateGame(dt); }, "updateGame");
    m_machine.installInput();
    PlayMachine::addGameAtlases();
    // A virtual call that reaches the concrete layer, which is why this setup runs from init() and
    // not from a constructor.
    loadTextureAtlas();
    PlayMachine::preloadSounds(extraSounds);
    m_machine.buildActions();
    return true;
}

void MachinePlayLayer::ReturnFromClear() { m_machine.ReturnFromClear(); }

void MachinePlayLayer::ResumeGame(bool retrying) { m_machine.ResumeGame(retrying); }

void MachinePlayLayer::ReturnTitle() { m_machine.ReturnTitle(); }

void MachinePlayLayer::RetryGame(float delay) { m_machine.RetryGame(delay); }

void MachinePlayLayer::updateGame(float dt) {
    // The recorder gets the frame time before the machine steps on it.
    m_recorder.frame(dt);
    m_machine.step(dt);
}

void MachinePlayLayer::updateStick() { m_machine.updateStick(); }

void MachinePlayLayer::ScrollBg(float dx) { m_machine.ScrollBg(dx); }

void MachinePlayLayer::pauseGame() { m_machine.pauseGame(); }

void MachinePlayLayer::clearGame() { m_machine.clearGame(); }

void MachinePlayLayer::loadData() { m_machine.loadData(); }

bool MachinePlayLayer::saveData() { return m_machine.saveData(); }

bool MachinePlayLayer::setScore() { return m_machine.setScore(); }

void MachinePlayLayer::resultGame() { m_machine.resultGame(); }

void MachinePlayLayer::appearNewRecord() { m_machine.appearNewRecord(); }

engine::Node* MachinePlayLayer::treeOfTag(unsigned int tag) const {
    if (tag == 0 || tag == TreePool::kNoTag) return nullptr;
    // Held by the machine once found: a look-up by tag scans some two hundred children.
    return m_machine.node(static_cast<int>(tag));
}
