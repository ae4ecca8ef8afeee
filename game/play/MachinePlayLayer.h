#pragma once
// MachinePlayLayer: what every play layer of the shared play machine has in
// common: it owns the PlayMachine, answers the BasePlayLayer operations through
// it, offers the play operations every mode names (updateGame, pauseGame,
// setScore ...), and sets the machine up at creation and tears it down at
// destruction. PlayLayer (and its hard and danger variants) and Lv99PlayLayer
// derive from it; each gives its tags, course and hooks (PlayMachine::Host).
// Main thread only.
//
// BasePlayLayer operations
//   ReturnFromClear()           fade the clear screen out, then end the game (state 26)
//   IsFinishGame() / IsPauseGame()   state 47 / state 38
//   ResumeGame(retrying)        close the pause menu; false: back to the saved state; true: stop sounds only
//   ReturnTitle()               resume, stop sounds, state 46 (then 47: the game scene leaves)
//   RetryGame(delay)            ResumeGame(true), state 48 (the next frame rebuilds the game), start delay
// Play (the machine's)
//   updateGame(dt)              one frame of the machine (scheduled every frame)
//   updateStick() / ScrollBg(dx) / pauseGame() / clearGame()
//   loadData() / saveData() / setScore() / resultGame() / appearNewRecord()
//   machine()                   the machine (PlayMachine::Host)
// The game's randomness and its record
//   newGameRandom(startLevel)   a new game: a fresh seed (PlaySeed) for the layer's own generator, and
//                               the recorder begun for it; the generator every play draw of this game
//                               comes from (the course)
//   gameSeed() / recorder()     the running game's seed / its play record so far
// The tree sprite pool (tags 5 ... 164)
//   getTargetTag(kind)          take the first free sprite of a kind; its tag, or -1 (all bits) when none is free
//   releaseTargetTag(tag)       free a tag's sprite; a tag outside the pool is ignored
//   getTargetTagIndex(tag)      tag - 5 for a pool tag, else -1
// Tags every mode gives the same nodes: 0-3 background and sky strips, 4 start tree,
// 167 growing stick, 168 last stick, 169 falling player, 170 player, 171 header.
// For the layers
//   MachinePlayLayer(tags)      the machine with the layer's node tags
//   TagsOf<Layer>()             a layer's tags for the machine, from its enumerators of the same names
//                               (TAG_GROW_BUTTON, TAG_CONTINUE_YES, ... and kGameTagLast)
//   treeOfTag(tag)              the pool sprite of a tag, or null (0 or -1: none)
//   m_pool                      the pool (reset by each layer's initLocal)
//   initPlay(extraSounds)       creation: an opaque black colour layer, updateGame every frame, the touch
//                               listener, the common and game atlases, then loadTextureAtlas(), the
//                               sounds (the play's, then extraSounds) and the retained actions; false
//                               when the colour layer cannot be initialised
//   loadTextureAtlas() / releaseTextureAtlas()   the mode's background atlas (each layer's own)
//   ~MachinePlayLayer()         the actions released, every child removed, the game atlases dropped
//                               (each layer drops its background atlas in its own destructor)

#include <initializer_list>

#include "BasePlayLayer.h"
#include "PlayMachine.h"
#include "PlayRecorder.h"
#include "TreePool.h"
#include "engine/base/Random.h"

class MachinePlayLayer : public BasePlayLayer, public PlayMachine::Host {
public:
    enum {
        TAG_BG_SKY_0 = 0,
        TAG_BG_SKY_1 = 1,
        TAG_BG_0 = 2,
        TAG_BG_1 = 3,
        TAG_START_TREE = 4,
        TAG_STICK = 167,
        TAG_LAST_STICK = 168,
        TAG_FALL_PLAYER = 169,
        TAG_PLAYER = 170,
        TAG_HEADER = 171,
    };

    void ReturnFromClear() override;
    bool IsFinishGame() override { return m_machine.IsFinishGame(); }
    void ResumeGame(bool retrying) override;
    bool IsPauseGame() override { return m_machine.IsPauseGame(); }
    void ReturnTitle() override;
    void RetryGame(float delay) override;

    void updateGame(float dt);
    void updateStick();
    void ScrollBg(float dx);
    void pauseGame();
    void clearGame();
    void loadData();
    bool saveData();
    bool setScore();
    void resultGame();
    void appearNewRecord();
    PlayMachine& machine() override { return m_machine; }
    uint32_t gameSeed() const { return m_gameSeed; }
    const PlayRecorder& recorder() const { return m_recorder; }

    unsigned int getTargetTag(TreePool::TreeKind kind) { return m_pool.getTargetTag(kind); }
    void releaseTargetTag(int tag) { m_pool.releaseTargetTag(tag); }
    int getTargetTagIndex(int tag) { return TreePool::getTargetTagIndex(tag); }

    virtual void loadTextureAtlas() = 0;
    virtual void releaseTextureAtlas() = 0;

protected:
    explicit MachinePlayLayer(const PlayMachine::_tTags& tags);
    template <class Layer>
    static PlayMachine::_tTags TagsOf() {
        return {TAG_PLAYER,
                TAG_FALL_PLAYER,
                Layer::TAG_GROW_BUTTON,
                Layer::TAG_GROW_BUTTON_ON,
                Layer::TAG_MENU_BUTTON,
                Layer::TAG_MENU_ROPE,
                Layer::TAG_START_SIGN,
                TAG_STICK,
                TAG_LAST_STICK,
                TAG_START_TREE,
                Layer::TAG_CONTINUE_SHADE,
                Layer::TAG_CONTINUE_PANEL,
                Layer::TAG_CONTINUE_YES,
                Layer::TAG_CONTINUE_NO,
                Layer::TAG_NEWRECORD_SQUIRREL,
                Layer::TAG_NEWRECORD_TEXT,
                Layer::TAG_NEWRECORD_STARE,
                Layer::TAG_PAUSE_LAYER,
                Layer::TAG_CLEAR_LAYER,
                Layer::TAG_RESULT_LAYER,
                Layer::kGameTagLast};
    }
    ~MachinePlayLayer() override;
    bool initPlay(std::initializer_list<const char*> extraSounds);
    engine::Node* treeOfTag(unsigned int tag) const;
    engine::Random& newGameRandom(int startLevel);

    PlayRecorder m_recorder;  // before the machine, which holds it
    PlayMachine m_machine;
    TreePool m_pool;

private:
    engine::Random m_random;
    uint32_t m_gameSeed = 0;
};
