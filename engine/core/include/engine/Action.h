#pragma once
// Base of every timed change of a node. The node's runAction starts it; each frame
// the Director advances it by the frame time. Time that a finishing action does
// not use is handed on (to the next part of a sequence, the next round of a
// repeat), so chains do not drift. An action may be kept (retained) and run again
// later: each run restarts it from the node's state at that moment. One action
// runs on one node at a time.
//
//   startWithTarget(node)     begin on node (called by runAction and by composites)
//   step(dt)                  advance dt seconds; returns the unused part of dt (0 while not done)
//   isDone()                  true once it has finished (never for repeat-forever)
//   stop()                    end early; the target is cleared
//   getDuration()             seconds (0 for instant actions, infinity for repeat-forever)
//   clone()                   an unstarted copy
//   getTarget()               node it runs on, or null when not running
//   setTag(t) / getTag()      for Node::getActionByTag / stopActionByTag (default -1)

#include <limits>

#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr float FOREVER = std::numeric_limits<float>::infinity();

    virtual void startWithTarget(Node* target) {
        m_target = target;
        ++m_runs;
    }
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { m_target = nullptr; }
    virtual float getDuration() const = 0;
    virtual RefPtr<Action> clone() const = 0;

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

}  // namespace engine
