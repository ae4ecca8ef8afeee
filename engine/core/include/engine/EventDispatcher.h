#pragma once
// Delivers touches, keys and scrolls to listeners attached to nodes. Order: the overlay's
// listeners first, then the running scene's, each from the node drawn on top down
// to the bottom (several listeners on one node: the last added first). While a
// scene transition runs no touches or scrolls are delivered; keys go to the incoming
// scene. The Director calls the dispatch operations in the input phase of a frame.
//
//   addEventListenerWithSceneGraphPriority(listener, node)   attach; node keeps it
//   removeEventListener(listener)                            detach
//   removeEventListenersForTarget(node)                      detach all of node's
//   dispatchTouches(phase, points)                           backend points in pixels
//   dispatchKey(key, pressed)
//   dispatchScroll(point, dy)                                backend point in pixels; dy in wheel steps
//   cancelAllTouches()                                       end every live touch with Cancelled
//   liveTouchCount()

#include <map>
#include <memory>
#include <vector>

#include "engine/EventListener.h"
#include "engine/KeyCode.h"
#include "engine/Touch.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);

    void dispatchTouches(Touch::Phase phase, const std::vector<Touch::_tPoint>& points);
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchScroll(const Vec2& point, float dy);
    void cancelAllTouches();
    size_t liveTouchCount() const { return m_touches.size(); }

private:
    void collect(Node* node, EventListener::Kind kind, std::vector<RefPtr<EventListener>>& out) const;
    std::vector<RefPtr<EventListener>> listeners(EventListener::Kind kind, bool touches) const;
    void deliver(Touch::Phase phase, const std::vector<Touch*>& touches);

    std::map<int, std::unique_ptr<Touch>> m_touches;
};

}  // namespace engine
