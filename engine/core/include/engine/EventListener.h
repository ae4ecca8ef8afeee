#pragma once
// Base of the input listeners. A listener is attached to a node (scene-graph
// priority): it hears events only while that node is in the running scene (or in
// the overlay), is not paused, and the listener is enabled. Listeners of nodes
// drawn on top hear events first.
//
//   setEnabled(b) / isEnabled()
//   getNode()                 node it is attached to (null when detached)

#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Kind { Touch, Keyboard, Scroll };

    Kind getKind() const { return m_kind; }
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    Node* getNode() const { return m_node; }

protected:
    explicit EventListener(Kind kind) : m_kind(kind) {}

private:
    friend class EventDispatcher;
    friend class Node;
    Kind m_kind;
    bool m_enabled = true;
    Node* m_node = nullptr;
};

}  // namespace engine
