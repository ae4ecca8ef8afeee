#pragma once
// Input listeners and the event they receive. A listener is attached to a node
// (InputRouter::attach): it hears input only while that node is in the running
// scene (or in the overlay), is not paused, and the listener is enabled. Listeners
// of nodes drawn on top hear input first; a listener may stop the event so that
// listeners below it do not see it.
//
// InputEvent
//   stopPropagation() / isStopped()
//   getCurrentTarget()           node of the listener being called
// InputListener                  base of the three kinds
//   setEnabled(b) / isEnabled()
//   getNode()                    node it is attached to (null when detached)
// TouchListener                  every touch of an event at once: each call-back gets the touches
//                                that changed in this event (several fingers may change together).
//                                Only listeners of nodes whose touch is enabled hear touches
//                                (Node::setTouchEnabled).
//   TouchListener::create()
//   onTouchesBegan / onTouchesMoved / onTouchesEnded / onTouchesCancelled
// KeyListener                    key presses and releases
//   KeyListener::create()
//   onKeyPressed(key, event) / onKeyReleased(key, event)
// ScrollListener                 the scroll wheel (or a touchpad's two-finger scroll). Reaches only
//                                listeners of nodes whose touch is enabled, and none while a scene
//                                transition runs, like touches. A listener that acts on the scroll
//                                should stop the event so that the nodes below do not scroll too.
//   ScrollListener::create()
//   onScroll(location, dy, event) location: the pointer, design units; dy: wheel steps, positive
//                                 when turned away from the user (towards the top of what is
//                                 shown), fractions from precise devices

#include <functional>
#include <vector>

#include "engine/base/RefCounted.h"
#include "engine/base/Vec2.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

class InputEvent {
public:
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    Node* getCurrentTarget() const { return m_target; }
    void setCurrentTarget(Node* n) { m_target = n; }

private:
    bool m_stopped = false;
    Node* m_target = nullptr;
};

class InputListener : public RefCounted {
public:
    enum class Kind { Touch, Keyboard, Scroll };

    Kind getKind() const { return m_kind; }
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    Node* getNode() const { return m_node; }

protected:
    explicit InputListener(Kind kind) : m_kind(kind) {}

private:
    friend class InputRouter;
    friend class Node;
    Kind m_kind;
    bool m_enabled = true;
    Node* m_node = nullptr;
};

class TouchListener : public InputListener {
public:
    using Callback = std::function<void(const std::vector<Touch*>&, InputEvent*)>;

    static IntrusivePtr<TouchListener> create() { return makeIntrusive<TouchListener>(); }

    Callback onTouchesBegan;
    Callback onTouchesMoved;
    Callback onTouchesEnded;
    Callback onTouchesCancelled;

    TouchListener() : InputListener(Kind::Touch) {}
};

class KeyListener : public InputListener {
public:
    using Callback = std::function<void(KeyCode, InputEvent*)>;

    static IntrusivePtr<KeyListener> create() { return makeIntrusive<KeyListener>(); }

    Callback onKeyPressed;
    Callback onKeyReleased;

    KeyListener() : InputListener(Kind::Keyboard) {}
};

class ScrollListener : public InputListener {
public:
    using Callback = std::function<void(const Vec2&, float, InputEvent*)>;

    static IntrusivePtr<ScrollListener> create() { return makeIntrusive<ScrollListener>(); }

    Callback onScroll;

    ScrollListener() : InputListener(Kind::Scroll) {}
};

}  // namespace engine
