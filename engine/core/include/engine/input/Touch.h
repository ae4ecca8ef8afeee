#pragma once
// One finger (or the mouse) on the screen, from touch began to ended/cancelled.
// Locations are design units in world space (y up), already through the
// design-resolution fit.
//
//   getId()                       stable while the finger is down
//   getLocation()                 now
//   getPreviousLocation()         at the previous event of this touch
//   getStartLocation()            at touch began
//   getDelta()                    location - previous location
//   Touch::Phase                  Began, Moved, Ended, Cancelled
//   Touch::_tPoint                what a backend reports: id and framebuffer pixels (y down)

#include "engine/base/Vec2.h"

namespace engine {

class Touch {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct _tPoint {
        int id = 0;
        float x = 0.0f;  // framebuffer pixels from the left
        float y = 0.0f;  // framebuffer pixels from the top
    };

    Touch(int id, const Vec2& location)
        : m_id(id), m_location(location), m_previous(location), m_start(location) {}

    int getId() const { return m_id; }
    const Vec2& getLocation() const { return m_location; }
    const Vec2& getPreviousLocation() const { return m_previous; }
    const Vec2& getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }

    void moveTo(const Vec2& location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_previous;
    Vec2 m_start;
};

}  // namespace engine
