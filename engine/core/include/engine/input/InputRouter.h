#pragma once
// Delivers touches, keys and scrolls to listeners attached to nodes. Order: the overlay's
// listeners first, then the running scene's, each from the node drawn on top down
// to the bottom (several listeners on one node: the last added first). While a
// scene transition runs no touches or scrolls are delivered; keys go to the incoming
// scene. The SceneRunner calls the dispatch operations in the input phase of a frame.
// A touch belongs to the listeners that heard it begin (down to the one that
// stopped it): its moves, end and cancel go to those only, so a listener never
// hears the end of a touch it did not see begin (a panel that opened over it, or
// one that closed under it, keeps the two apart).
//
//   attach(listener, node)   attach; node keeps it
//   detach(listener)                            detach
//   detachAll(node)                      detach all of node's
//   dispatchTouches(phase, points)                           backend points in pixels
//   dispatchKey(key, pressed)
//   dispatchScroll(point, dy)                                backend point in pixels; dy in wheel steps
//   cancelAllTouches()                                       end every live touch with Cancelled (called during a
//                                                            touch call-back: right after that delivery)
//   liveTouchCount() / isTouchLive(id)
//   forgetCollected()                                        drop the listeners kept from the last deliveries
//                                                            (the order of the listeners is collected again
//                                                            only once a tree or the listeners changed)

#include <map>
#include <memory>
#include <vector>

#include "engine/input/InputListener.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

class InputRouter {
public:
    void attach(IntrusivePtr<InputListener> listener, Node* node);
    void detach(InputListener* listener);
    void detachAll(Node* node);

    void dispatchTouches(Touch::Phase phase, const std::vector<Touch::_tPoint>& points);
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchScroll(const Vec2& point, float dy);
    void cancelAllTouches();
    void forgetCollected() { m_collected.clear(); }
    size_t liveTouchCount() const { return m_touches.size(); }
    bool isTouchLive(int id) const { return m_touches.count(id) != 0; }

private:
    void collect(Node* node, InputListener::Kind kind, std::vector<IntrusivePtr<InputListener>>& out) const;
    std::vector<IntrusivePtr<InputListener>> listeners(InputListener::Kind kind, bool touches) const;
    std::vector<IntrusivePtr<InputListener>> collectAll(InputListener::Kind kind, bool touches) const;
    struct _tLive {
        std::unique_ptr<Touch> touch;
        std::vector<IntrusivePtr<InputListener>> owners;  // heard it begin, in delivery order
    };
    void deliver(Touch::Phase phase, const std::vector<_tLive*>& touches);

    std::map<int, _tLive> m_touches;
    int m_delivering = 0;
    bool m_cancelPending = false;
    // The listeners last collected for a kind and whether for touches, kept while no tree
    // changed shape (Node::shapeVersion), no listener came or went and the running scene and
    // overlay are the same.
    struct _tCollected {
        bool valid = false;
        InputListener::Kind kind{};
        bool touches = false;
        uint64_t shapeVersion = 0;
        uint64_t attached = 0;
        const Node* running = nullptr;
        const Node* overlay = nullptr;
        std::vector<IntrusivePtr<InputListener>> listeners;
    };
    mutable std::vector<_tCollected> m_collected;
    static inline uint64_t s_attached = 0;  // attach and detach calls of every router
};

}  // namespace engine
