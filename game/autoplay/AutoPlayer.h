#pragma once
// AutoPlayer: plays any game of the shared play machine (normal, hard, danger,
// Lv99) by itself through touches only, like a person at the screen. Each frame
// it looks at the running game (the play layer, its overlays and the result
// screen, read only) and queues the touches of the next frame: it presses the grow
// button and holds it for the time the stick needs to reach the middle of the next
// tree, then releases. On the Lv99 course it plays as a player who has learnt it:
// it takes the tree's place before pressing (a hidden tree is still shown then),
// follows a sliding tree by the course's slide, and times an invisible stick by
// the seconds held and the level's growth rate. It misses on
// purpose once at a chosen tree, pauses and resumes during a chosen walk, accepts or
// declines a continue offer (watching the rewarded promotion to its end), leaves
// the clear screen, and on a failed score submission retries or goes on. It stops
// once the result panel is shown. Works the same in the window and headless.
//
//   AutoPlayer(options)         nothing runs yet
//   attach()                    run step() every frame as a step of the SceneRunner's scheduler
//   detach()                    stop (the destructor detaches too)
//   step(dt)                    one look at the game; queues at most one touch event
//   setRewardedVideo(p)         the rewarded promotion behind the continue offer, so that its close
//                               button can be pressed once its countdown has run out (may be null)
//   isFinished()                the result panel is shown
//   resultLine()                "result: mode=M score=S best=B new_record=0|1 saved=0|1"
//   onFinished                  called once when the result panel is shown
//   counters()                  what happened: offers seen, continues accepted, pauses, clears,
//                               submission errors, submission retries pressed
//   elapsed()                   seconds of game time seen

#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>

#include "AutoplayFinger.h"
#include "AutoplayOptions.h"
#include "AutoplayStep.h"
#include "PlayMachine.h"
#include "engine/base/Vec2.h"
#include "engine/input/Touch.h"

class BasePlayLayer;
class Lv99PlayLayer;
class HousePromotion;
namespace engine {
class Node;
}

class AutoPlayer {
public:
    struct _tCounters {
        int offers = 0;
        int continues = 0;
        int pauses = 0;
        int clears = 0;
        int submitErrors = 0;
        int submitRetries = 0;
    };
    struct _tResult {
        int mode = 0;
        int score = 0;
        int best = 0;
        bool newRecord = false;
        bool saved = true;  // the game's record reached the save files
    };

    explicit AutoPlayer(const AutoplayOptions& options);
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    void attach() { m_stepper.attach(); }
    void detach() { m_stepper.detach(); }
    void step(float dt);
    void setRewardedVideo(HousePromotion* promotion) { m_video = promotion; }

    bool isFinished() const { return m_finished; }
    const _tResult& result() const { return m_result; }
    std::string resultLine() const;
    const _tCounters& counters() const { return m_counters; }
    double elapsed() const { return m_elapsed; }

    std::function<void()> onFinished;

    // The stick length that puts the tip on the middle of a tree, or off it (miss).
    static float AimLength(float treeX, float width, float longest, bool miss);

private:
    struct _tGame {
        BasePlayLayer* layer;
        PlayMachine::Host* host;
        PlayMachine* machine;
    };

    bool playing(_tGame& play);  // the running stick game's layer, host and machine (not a challenge)
    void stepPlay(const _tGame& play, float dt);
    bool stepOverlays(const _tGame& play, float dt);
    void finish(const _tGame& play);

    // The play layer last seen and what it was cast to (the casts are made again for another).
    struct _tSeen {
        const engine::Node* node = nullptr;
        const std::type_info* type = nullptr;
        _tGame game{};
        Lv99PlayLayer* lv99 = nullptr;
    };

    AutoplayOptions m_options;
    _tSeen m_seen;
    HousePromotion* m_video = nullptr;
    AutoplayStep m_stepper;  // runs step() every frame while attached
    bool m_finished = false;
    double m_elapsed = 0.0;

    // A tap is a touch began in one frame and ended in the next.
    AutoplayFinger m_finger;

    // The grow button while it is held.
    bool m_holding = false;
    float m_held = 0.0f;        // seconds the stick has grown
    float m_rate = 0.0f;         // units per second the stick grows
    float m_aimX = 0.0f;         // where the tree's centre is (follows a sliding tree)
    float m_aimWidth = 0.0f;
    float m_aimVelocity = 0.0f;  // units per second while the stick grows
    bool m_aimMoving = false;
    float m_aimOffset = 0.0f;    // the tip's aim relative to the centre (0: the middle; a miss: off the tree)
    engine::Vec2 m_holdPoint;

    bool m_missDone = false;
    bool m_pauseDone = false;
    float m_pausedFor = 0.0f;
    float m_stateTime = 0.0f;   // seconds in the play layer's current state
    int m_lastState = -1;
    int m_lastResultState = -1;
    uint64_t m_resultMissedAt = 0;  // the tree version at which no result layer was there
    float m_resultStateTime = 0.0f;
    bool m_offerAnswered = false;

    _tCounters m_counters;
    _tResult m_result;
};
