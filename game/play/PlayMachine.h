#pragma once
// PlayMachine: the play of every stick mode, shared by the play layers: the
// per-frame step machine on an int state (start, grow, kick, walk, landing,
// scroll, fall, continue offer, pause, clear, game end, retry), the touch
// handlers, the stick and background drawing, the new-record celebration, the
// local best list with its saving and submission mark, and the pause, clear,
// continue and result overlays. A play layer owns one, tells it its node tags,
// and answers the machine's questions and hooks (PlayMachine::Host) with what
// its mode does differently. Main thread only; the layer outlives the machine's use.
//
// Set-up (from the layer's init and initLocal)
//   PlayMachine(layer, host, tags)   nothing runs yet; the layer and host outlive the machine
//   installInput()                   the all-at-once touch listener on the layer (began, ended, cancelled);
//                                    the grow keys hold the grow button, Pause taps the menu button (KeyTouch)
//   addGameAtlases() / removeGameAtlases()   the common and the two game atlases (the common one stays)
//   preloadSounds(extra)             the play's sound effects, then the extra ones, in that order
//   buildActions()                   the retained walk, power, climbing, kick, stand, start, tilt, drop actions
//   releaseActions()                 drop them (destruction)
//   reset(score)                     a new game at that score (the level in the Lv99 mode): every play
//                                    member back to its start; state 0; the list re-read from the record
// Nodes, in the order the layer asks for them (tags from _tTags; positions in design units)
//   addPlayerAndButtons()            player, falling player, grow buttons, menu button and rope
//   addBackground(img, sky, imgY, skyY)   the two background strips and the two sky strips (tags 2, 3, 0, 1),
//                                    the sky's sun where its atlas has one (sky name with "_sun" for "_0";
//                                    it stays put while the sky drifts), and the scenery that continues
//                                    sky and background across the window, drifting with them
//   continueBeyondArea(footer, header)   scenery continuing the footer and the canopy (nodes of those
//                                    tags; 0: none) left and right of the design area
//   addSprite(frame, tag, x, y)      any sprite (z = tag); null when the frame is missing
//   addStartTree() / addSticks() / addStartSign()
//   addTreePool()                    160 hidden tree sprites, tags 5 ... 164, z 5
//   addPauseAndClear()               the hidden pause layer and clear layer
// Play
//   step(dt)                         one frame of the machine (the layer's updateGame)
//   touchesBegan(touches) / touchesEnded()
//   updateStick()                    size both sticks to their lengths
//   ScrollBg(dx)                     drift the background while the player walks
//   placeTree(tree, direct, x)       show a tree brought on screen: at x (direct) or waiting right of the screen
//   scrollCourse(prev, cur, next, nextX, afterPrevious)   the scroll after a crossing (below)
// The steps of one turn, which step() runs and a layer with a step machine of its own (the
// challenge) runs in its own states; nodes by the tags of _tTags
//   beginStartSign() / endStartSign()    show the start sign and run its action; once it has ended,
//                                    remove it and play the start sound (true; false while it runs)
//   prepareStick(keepLength, showLast)   a fresh stick at the base; unless keepLength the old length
//                                    becomes the previous one; showLast lays the last stick over the gap
//   beginGrow()                      the looping growth sound, the power animation, the held button
//   growStick(dt)                    140 units a second (times the host's speed), capped at the longest
//   stopTurnSound()                  stop the looping growth or walk sound
//   kick()                           stop the growth sound, the kick sound, the released button, the
//                                    tilt of the stick (isTiltDone() once it lies flat), the kick animation
//   beginWalk()                      the walk sound and the 1.0 s walk to the stick's end (isWalkDone())
//   endWalk(test)                    stop the sounds, stand; with test the landing test (the host's
//                                    targetSpan against the tip); true on a landing or without test
//   beginFall()                      the stick drops, the falling player drops from the walk's end
//   scrollEnded()                    the stick's move of the last scrollCourse has ended (then released)
// Overlays and the end of a game
//   pauseGame() / clearGame()        the pause menu / the clear screen (state 38 / 39)
//   ResumeGame(retrying) / ReturnTitle() / RetryGame(delay) / ReturnFromClear()   as BasePlayLayer
//   IsPauseGame() / IsFinishGame()   state 38 / state 47
//   loadData() / saveData()          the list from / to the player record of the layer's GetDataKind();
//                                    saveData is true when the file reached the disk
//   setScore()                       the score into the list; true (and the ranking marked, the game's
//                                    play record kept as the best's: BestPlayRecord) on a new best
//   resultGame()                     the result layer, sliding in
//   appearNewRecord()                the new-record squirrel
// Unseen games (a replay: nothing of the game is drawn or heard, only its outcome counts)
//   setUnseen(true)                  from then on the machine leaves out what only shows: the player's
//                                    frame animations, the drifting background, the stick's fade-in and
//                                    drop, the fall, the new-record squirrel; and it stops at the final
//                                    score (no saving, no clear or result screen, no best's record).
//                                    Every action that gates a step, every position, size, visibility
//                                    and timer the play reads runs exactly as in a seen game.
//   isUnseen()
// The play record (see PlayRecorder)
//   setRecorder(r)                   the recorder the machine starts (state 6), feeds the presses and
//                                    releases it hears, marks (pause menu, accepted continue) and
//                                    finishes (the clear, or state 26); null: none. The layer feeds the frames.
// Observation
//   state() / score() / stickLength() / longestStick() / isNewRecord() / best() / continueCountdown()
//   startDelay() / timer() / playerPos() / setState(s) / node(tag)
//
// scrollCourse: the player walks back to rest (0.2 s); prev, cur and both sticks
// shift by 21 - cur.x - cur.width / 2 over 0.2 s (cur's right edge comes to the
// stick base), the growing stick's move being the shift action state 23 waits
// for; afterPrevious (may be empty) runs when prev's move ends; next (may be
// null) slides to (nextX, 172.6).

#include <functional>
#include <initializer_list>
#include <vector>

#include "BestScoreList.h"
#include "ContinueCountdown.h"
#include "PlayRecord.h"
#include "engine/animation/Action.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

class BasePlayLayer;
class PlayRecorder;
namespace engine {
class Sprite;
}

class PlayMachine {
public:
    // The tags of the nodes the machine drives (tag doubles as z-order).
    struct _tTags {
        int player;
        int fallPlayer;
        int growButton;
        int growButtonOn;
        int menuButton;
        int menuRope;
        int startSign;
        int stick;
        int lastStick;
        int startTree;
        int continueShade;
        int continuePanel;
        int continueYes;
        int continueNo;
        int newRecordSquirrel;
        int newRecordText;
        int newRecordStare;
        int pauseLayer;
        int clearLayer;
        int resultLayer;
        int gameTagLast;  // children 0 ... gameTagLast are paused with the game
    };

    // What a mode answers and adds. The hooks run at the named step of the machine.
    class Host {
    public:
        virtual int courseLength() = 0;                          // trees to cross (50, or 100 levels)
        virtual engine::Node* targetTree() = 0;                  // the tree to reach (entry score), or null
        virtual bool targetSpan(float& centreX, float& width) = 0;  // the landing test's tree; false: none
        virtual int continueCount(bool first) = 0;               // trees before the first / each later offer
        virtual bool hiddenTarget() { return false; }
        virtual bool invisibleStick() { return false; }
        virtual float stickSpeed() { return 1.0f; }              // growth multiplier
        virtual void onStartShown() {}                           // state 6, after the start sign shows
        virtual void onGrowBegin() {}                            // state 10, first
        virtual void onGrown(float dt) { (void)dt; }             // state 11, after the stick grew
        virtual void onWalkBegin() {}                            // state 18, first
        virtual void onCrossed() = 0;                            // state 21, after score += 1 (→ 22 set)
        virtual void onBeforeNextTree() {}                       // state 22, first
        virtual void bringNextTree() = 0;                        // state 22: next tree and scroll
        virtual void onNextTreeReady() {}                        // state 23, once the scroll ended (→ 8 set)
        virtual void onClimbBack() {}                            // state 36, first
        virtual void onRetry() {}                                // state 48, before the rebuild
        virtual void rebuild() = 0;                              // state 48: the layer's initLocal()
        virtual PlayMachine& machine() = 0;

    protected:
        ~Host() = default;
    };

    PlayMachine(BasePlayLayer& layer, Host& host, const _tTags& tags);
    PlayMachine(const PlayMachine&) = delete;
    PlayMachine& operator=(const PlayMachine&) = delete;

    void installInput();
    void setRecorder(PlayRecorder* recorder) { m_recorder = recorder; }
    void setUnseen(bool unseen) { m_unseen = unseen; }
    bool isUnseen() const { return m_unseen; }
    static void addGameAtlases();
    static void removeGameAtlases();
    static void preloadSounds(std::initializer_list<const char*> extra);
    void buildActions();
    void releaseActions();
    void reset(int score);

    void addPlayerAndButtons();
    void addBackground(const char* img, const char* sky, float imgPosY, float skyPosY);
    void continueBeyondArea(int footerTag, int headerTag);
    engine::Sprite* addSprite(const char* frame, int tag, float x, float y);
    void addStartTree();
    void addSticks();
    void addStartSign();
    void addTreePool();
    void addPauseAndClear();

    void step(float dt);
    void touchesBegan(const std::vector<engine::Touch*>& touches);
    void touchesEnded();
    void updateStick();
    void ScrollBg(float dx);
    void placeTree(engine::Node* tree, bool direct, float x);
    void scrollCourse(engine::Node* prev, engine::Node* cur, engine::Node* next, float nextX,
                      std::function<void()> afterPrevious);

    void beginStartSign();
    bool endStartSign();
    void prepareStick(bool keepLength, bool showLast);
    void beginGrow();
    void growStick(float dt);
    void stopTurnSound();
    void kick();
    bool isTiltDone() const;
    void beginWalk();
    bool isWalkDone() const;
    bool endWalk(bool test);
    void beginFall();
    bool scrollEnded();

    void pauseGame();
    void clearGame();
    void ResumeGame(bool retrying);
    void ReturnTitle();
    void RetryGame(float delay);
    void ReturnFromClear();
    bool IsPauseGame() const { return m_state == 38; }
    bool IsFinishGame() const { return m_state == 47; }
    void loadData();
    bool saveData();
    bool setScore();
    void resultGame();
    void appearNewRecord();

    int state() const { return m_state; }
    void setState(int state) { m_state = state; }
    int score() const { return m_score; }
    float stickLength() const { return m_stickLength; }
    float longestStick() const { return m_longestStick; }
    bool isNewRecord() const { return m_newRecord; }
    bool isSaved() const { return m_saved; }
    int best() const { return m_best.best(); }
    int continueCountdown() const { return m_continue.remaining(); }
    float startDelay() const { return m_startDelay; }
    float timer() const { return m_timer; }
    engine::Vec2 playerPos() const { return m_playerPos; }
    engine::Node* node(int tag) const {
        if (tag >= 0 && tag < kHeldTags && !m_held.empty()) {
            const engine::IntrusivePtr<engine::Node>& held = m_held[static_cast<size_t>(tag)];
            if (held && held->getParent() == m_layerNode && held->getTag() == tag) return held.get();
        }
        return lookUp(tag);
    }
    const _tTags& tags() const { return m_tags; }

private:
    engine::Node* lookUp(int tag) const;
    bool hitsChild(int tag, const engine::Touch* touch) const;
    void setGameChildrenPaused(bool paused);
    PlayRecord::EventKind pressKind(const std::vector<engine::Touch*>& touches) const;
    void buildContinueOffer();
    void hideContinueOffer();

    BasePlayLayer& m_layer;
    Host& m_host;
    struct _tSceneryColors {
        engine::Color skyTop;
        engine::Color soil;
        engine::Color canopy;
    };
    static constexpr float kBackdropPeriod = 319.0f;  // the two copies of a backdrop stand 319 apart
    _tSceneryColors sceneryColors(const char* sky);
    void keepSkyAboveScenery();
    _tSceneryColors m_sceneryColors{engine::Color(0x78, 0xc6, 0xe4), engine::Color(0x7a, 0x4b, 0x2a),
                                    engine::Color(0x3f, 0x7f, 0x3a)};
    engine::Color m_footerSoil = engine::Color(0x7a, 0x4b, 0x2a);
    _tTags m_tags;

    int m_state = 0;
    int m_savedState = 0;
    float m_timer = 0.0f;  // seconds
    int m_score = 0;
    ContinueCountdown m_continue;
    float m_stickLength = 0.0f;      // design units
    float m_prevStickLength = 0.0f;  // design units
    float m_longestStick = 0.0f;     // design units: the height of the stick picture
    engine::Rect m_stickRect;        // the stick picture's texture rectangle
    engine::Vec2 m_playerPos{10.0f, 188.0f};
    unsigned int m_soundId = 0;
    bool m_touchHeld = false;
    bool m_resumed = false;
    float m_startDelay = 0.0f;  // seconds
    bool m_newRecord = false;
    bool m_saved = true;  // the last game end reached the save files
    BestScoreList m_best;
    PlayRecorder* m_recorder = nullptr;
    bool m_unseen = false;

    // Retained for the life of the layer and run again each turn.
    engine::IntrusivePtr<engine::Action> m_walkAnim;
    engine::IntrusivePtr<engine::Action> m_powerAnim;
    engine::IntrusivePtr<engine::Action> m_climbingAnim;
    engine::IntrusivePtr<engine::Action> m_kickAnim;
    engine::IntrusivePtr<engine::Action> m_standAnim;
    engine::IntrusivePtr<engine::Action> m_startAction;
    engine::IntrusivePtr<engine::Action> m_tiltAction;
    engine::IntrusivePtr<engine::Action> m_dropAction;
    // The running walk, scroll and climb moves; released when finished.
    engine::IntrusivePtr<engine::Action> m_walkAction;
    engine::IntrusivePtr<engine::Action> m_shiftAction;
    engine::IntrusivePtr<engine::Action> m_climbAction;
    // The layer's children the machine reaches every frame, held once found, by tag
    // (a lookup by tag scans some two hundred children); a held node that has left
    // the layer, or changed its tag, is looked up again. Tags from 0 to kHeldTags - 1.
    static constexpr int kHeldTags = 256;
    const engine::Node* m_layerNode;  // m_layer
    mutable std::vector<engine::IntrusivePtr<engine::Node>> m_held;
};
