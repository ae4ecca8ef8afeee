#pragma once
// ChallengeAutoPlayer: plays a challenge match by itself through touches only, as
// AutoPlayer does for the other modes. On the announcement it taps start once the
// button shows; in the match it holds the stick button for the time the stick
// needs to reach the middle of the next tree (or misses on purpose at a chosen
// tree); on the challenge result it taps the next button of a win and watches the
// star count; it stops once the title and retry buttons are offered.
//
//   ChallengeAutoPlayer(options)   nothing runs yet
//   attach() / detach()            run step() every frame as a step of the SceneRunner's scheduler
//   step(dt)                       one look at the screen; queues at most one touch event
//   isFinished()                   the result's buttons are offered
//   result() / resultLine()        "result: mode=13 score=S best=B new_record=0 opponent=O
//                                  outcome=win|loss|draw points=P saved=0|1": S the trees crossed, B the best
//                                  score of the matches this player has played (the challenge keeps no
//                                  best list, so no new record), O the opponent's score, P the
//                                  player's challenge points after the match (as saved)
//   matches()                      matches seen to their result
//   playOn()                       play the next match too (after a retry): not finished any more
//   onFinished                     called once when finished

#include <functional>
#include <string>

#include "AutoplayFinger.h"
#include "AutoplayOptions.h"
#include "AutoplayStep.h"
#include "engine/base/Vec2.h"
#include "engine/input/Touch.h"

namespace engine {
class Node;
}
class ChallangePlayLayer;

class ChallengeAutoPlayer {
public:
    struct _tResult {
        int score = 0;
        int best = 0;
        int opponent = 0;
        std::string outcome;  // "win", "loss" or "draw"
        int points = 0;
        bool saved = true;  // the points of a win reached the save file
    };

    explicit ChallengeAutoPlayer(const AutoplayOptions& options);
    ChallengeAutoPlayer(const ChallengeAutoPlayer&) = delete;
    ChallengeAutoPlayer& operator=(const ChallengeAutoPlayer&) = delete;

    void attach() { m_stepper.attach(); }
    void detach() { m_stepper.detach(); }
    void step(float dt);
    bool isFinished() const { return m_finished; }
    const _tResult& result() const { return m_result; }
    std::string resultLine() const;
    int matches() const { return m_matches; }
    void playOn();

    std::function<void()> onFinished;

private:
    void stepPlay(ChallangePlayLayer* play, float dt);
    void finish(ChallangePlayLayer* play);

    AutoplayOptions m_options;
    AutoplayStep m_stepper;  // runs step() every frame while attached
    bool m_finished = false;
    int m_matches = 0;

    AutoplayFinger m_finger;  // a tap: began in one step, ended in the next
    bool m_holding = false;
    float m_held = 0.0f;        // seconds the stick has grown
    float m_holdTarget = 0.0f;  // seconds it must grow
    engine::Vec2 m_holdPoint;
    bool m_missDone = false;
    float m_resultTime = 0.0f;  // seconds the result has waited in its current state
    int m_lastResultState = -1;

    _tResult m_result;
};
