#pragma once
// What a listener receives alongside the touches or the key; a listener may stop
// the event so that listeners below it do not see it.
//
//   stopPropagation() / isStopped()
//   getCurrentTarget()        node of the listener being called

namespace engine {

class Node;

class Event {
public:
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    Node* getCurrentTarget() const { return m_target; }
    void setCurrentTarget(Node* n) { m_target = n; }

private:
    bool m_stopped = false;
    Node* m_target = nullptr;
};

}  // namespace engine
