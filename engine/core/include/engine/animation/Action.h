#pragma once
// The base of every timed change of a node, and its two kinds: steps that take a
// fixed time and steps that happen at once.
//
// A node's runAction starts an action; each frame the scene runner advances it by
// the frame time. Time that a finishing action does not use is handed on (to the
// next part of a sequence, the next round of a repeat), so chains do not drift. An
// action may be kept and run again later: each run restarts it from the node's
// state at that moment. One action runs on one node at a time.
//
// Action
//   begin(node)               start on node (called by runAction and by composites)
//   step(dt)                  advance dt seconds; returns the unused part of dt (0 while not done)
//   isDone()                  true once it has finished (never for an endless loop)
//   stop()                    end early; the target is cleared
//   getDuration()             seconds (0 for instant actions, FOREVER for an endless loop)
//   clone()                   an unstarted copy
//   getTarget()               node it runs on, or null when not running
//   setTag(t) / getTag()      for Node::getActionByTag / stopActionByTag (default -1)
// TimedAction                 takes getDuration() seconds; subclasses implement update(t)
//   update(t)                 show the state at progress t (0..1); easing wrappers call it too
//   getElapsed()              seconds since the start, capped at the duration
// InstantAction               its first step performs execute() and hands on the whole frame time

#include <limits>

#include "engine/base/RefCounted.h"

namespace engine {

class Node;

class Action : public RefCounted {
public:
    static constexpr float FOREVER = std::numeric_limits<float>::infinity();

    virtual void begin(Node* target) {
        m_target = target;
        ++m_runs;
    }
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { m_target = nullptr; }
    virtual float getDuration() const = 0;
    virtual IntrusivePtr<Action> clone() const = 0;

    Node* getTarget() const { return m_target; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

protected:
    Node* m_target = nullptr;
    unsigned m_runs = 0;  // counts starts, so a composite notices a restart from a call-back

private:
    friend class Node;
    Node* m_owner = nullptr;  // the node whose list holds this action
    int m_tag = -1;
};

// An action that takes a fixed time. step() turns seconds into progress and reports
// the time left over once the duration is reached (a microsecond of rounding counts
// as done).
class TimedAction : public Action {
public:
    void begin(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    float getDuration() const override { return m_duration; }
    float getElapsed() const;
    virtual void update(float t) = 0;

protected:
    explicit TimedAction(float duration) : m_duration(duration < 0.0f ? 0.0f : duration) {}

    float m_duration;
    double m_elapsed = 0.0;
    bool m_started = false;
};

// An action that happens at once.
class InstantAction : public Action {
public:
    void begin(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return m_done; }
    float getDuration() const override { return 0.0f; }

protected:
    virtual void execute() = 0;

private:
    bool m_done = false;
};

}  // namespace engine
