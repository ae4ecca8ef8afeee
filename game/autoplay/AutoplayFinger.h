#pragma once
// AutoplayFinger: the finger an autoplay player touches the screen with. Its touch
// events are queued on the SceneRunner at design points under the player's own
// touch id (delivered with the next frame's input); a tap is pressed on one step
// and released on the next. Main thread only.
//
//   AutoplayFinger(touchId)
//   touch(phase, world)    queue one touch event at a design point (world coordinates)
//   tapAt(world)           press at a design point; releaseTap() on the next step releases it there
//   tap(node)              tapAt the centre of node; false (nothing queued) for null
//   releaseTap()           release the open tap and true; false when none is open
//   WorldCentre(node)      the node's position in world coordinates

#include "engine/base/Vec2.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneRunner.h"

class AutoplayFinger {
public:
    explicit AutoplayFinger(int touchId) : m_touchId(touchId) {}

    static engine::Vec2 WorldCentre(const engine::Node* node) {
        const engine::Node* parent = node->getParent();
        return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }

    void touch(engine::Touch::Phase phase, const engine::Vec2& world) const {
        const engine::Vec2 px = engine::SceneRunner::shared().view().designToPixel(world);
        engine::SceneRunner::shared().queueTouches(phase, {{m_touchId, px.x, px.y}});
    }
    void tapAt(const engine::Vec2& world) {
        m_tapPoint = world;
        touch(engine::Touch::Phase::Began, m_tapPoint);
        m_tapOpen = true;
    }
    bool tap(const engine::Node* node) {
        if (!node) return false;
        tapAt(WorldCentre(node));
        return true;
    }
    bool releaseTap() {
        if (!m_tapOpen) return false;
        touch(engine::Touch::Phase::Ended, m_tapPoint);
        m_tapOpen = false;
        return true;
    }

private:
    int m_touchId;
    bool m_tapOpen = false;
    engine::Vec2 m_tapPoint;
};
